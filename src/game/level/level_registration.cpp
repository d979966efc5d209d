/*
 * Registers the level controller's scene fields and fills in the level part of the end-of-run
 * report. Registration ties each field name to a LevelHandler member once, before scenes need it.
 * Reporting reads live state instead: the controller and the bike through their static pointers,
 * the ride log, the ride recorder and the store through the engine. Whatever is absent at that
 * moment leaves its entries out of the report.
 */
#include "level/level_registration.h"

#include <cstdio>
#include <string>

#include "bike/rbike.h"
#include "core/stored_keys.h"
#include "engine/store/store.h"
#include "level/helpmanager.h"
#include "level/level_handler.h"
#include "level/ride_log.h"
#include "level/ride_recorder.h"

namespace game {

// Each string is the name under which scene data supplies the member, so the odd spellings are
// part of the data format. Renaming a member only needs its pointer changed here; changing a
// string also needs the scene files changed.
void registerLevelHandler(engine::ComponentRegistry& registry) {
    registry.add<LevelHandler>("LevelHandler")
        .field("lvlNum", &LevelHandler::lvlNum)
        .field("Aivehicle", &LevelHandler::Aivehicle)
        .field("AllLevels", &LevelHandler::AllLevels)
        .field("themimage", &LevelHandler::themimage)
        .field("AllVehicles", &LevelHandler::AllVehicles)
        .field("mCam", &LevelHandler::mCam)
        .field("FinalCam", &LevelHandler::FinalCam)
        .field("Controls", &LevelHandler::Controls)
        .field("IngameUi", &LevelHandler::IngameUi)
        .field("LCobj", &LevelHandler::LCobj)
        .field("SkipObj", &LevelHandler::SkipObj)
        .field("Lfobj", &LevelHandler::Lfobj)
        .field("finalpage", &LevelHandler::finalpage)
        .field("helpObj", &LevelHandler::helpObj)
        .field("lvlNumtxt", &LevelHandler::lvlNumtxt)
        .field("LfCoinsTxt", &LevelHandler::LfCoinsTxt)
        .field("LcParticlesObj", &LevelHandler::LcParticlesObj)
        .field("LcCoinsTxt", &LevelHandler::LcCoinsTxt)
        .field("Lcstagestxt", &LevelHandler::Lcstagestxt)
        .field("Star_obj", &LevelHandler::Star_obj)
        .field("Star_particles", &LevelHandler::Star_particles)
        .field("lcbtn", &LevelHandler::lcbtn)
        .field("lfbtn", &LevelHandler::lfbtn)
        .field("_source", &LevelHandler::_source)
        .field("starting", &LevelHandler::starting)
        .field("rolling", &LevelHandler::rolling)
        .field("idle", &LevelHandler::idle)
        .field("vehiclesound", &LevelHandler::vehiclesound)
        .field("needReverseControls", &LevelHandler::needReverseControls)
        .field("vehiclsndnum", &LevelHandler::vehiclsndnum)
        .field("mtxet", &LevelHandler::mtxet)
        .field("watch1btn", &LevelHandler::watch1btn)
        .field("watch2btn", &LevelHandler::watch2btn)
        .field("MusicImage", &LevelHandler::MusicImage)
        .field("SoundImage", &LevelHandler::SoundImage)
        .field("VibrationImage", &LevelHandler::VibrationImage)
        .field("MuscSp", &LevelHandler::MuscSp);
}

// Runs when the report is collected, so it sees the final state of the run. Nothing here changes
// the game.
void reportLevel(engine::Engine& engine, engine::Report& report) {
    if (LevelHandler* level = LevelHandler::mee.get()) {
        report.set("level", level->lvlNum);
        report.set("vehicle", level->vehicleNumber());
        // The flags are static and read separately from the controller. Complete is tested first,
        // so it wins if both are set, and neither set means the ride was still going.
        report.set("outcome", LevelHandler::IsComplete ? "complete"
                              : LevelHandler::IsFail   ? "fail"
                                                       : "riding");
        if (RBike* bike = RBike::obj.get())
            report.set("x", static_cast<double>(bike->object().transform().position().x));
        if (const RideLog* ride = engine.find<RideLog>()) {
            report.set("rideFrames", ride->rideFrames());
            char hash[20];
            // Zero padding gives sixteen hex digits, so equal hashes compare equal as plain text.
            // With the terminator that is 17 of the 20 bytes.
            std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(ride->poseHash()));
            report.set("poseHash", std::string(hash));
        }
        // The time entries appear only while the recorder is riding, and bestSeconds only when a
        // best ride is stored, so readers must accept a report without them.
        if (const RideRecorder* recorder = engine.find<RideRecorder>(); recorder && recorder->riding()) {
            report.set("rideSeconds", recorder->rideSeconds());
            if (std::optional<double> best = recorder->storedBest()) report.set("bestSeconds", *best);
        }
    }
    // Outside the controller block on purpose: progress and coins are reported even when the run
    // ends with no level loaded.
    if (engine::Store* store = engine.find<engine::Store>()) {
        report.set("leveldata", store->getInt(game::keys::leveldata));
        report.set("coinsdata", store->getInt(game::keys::coinsdata));
    }
}

}  // namespace game

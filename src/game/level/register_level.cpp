/*
 * Connects the level code to the engine in two steps: one makes the level behaviours known by name
 * so that scenes can create and fill them, the other adds the ride subsystems and the reporter
 * that reads them. The subsystems are found later through the engine, by the report and by the
 * ghost among others.
 */
#include "level/register_level.h"

#include "level/confetti_fall.h"
#include "level/helpmanager.h"
#include "level/level_data.h"
#include "level/level_registration.h"
#include "level/page_keys.h"
#include "level/ride_ghost.h"
#include "level/ride_log.h"
#include "level/ride_recorder.h"
#include "level/ride_timer.h"
#include "menu/tween_objects.h"

namespace game {

// Names on the left are what scene files use, so they must stay in step with the data even if a
// member is renamed.
void registerLevelComponents(engine::ComponentRegistry& registry) {
    registry.add<helpmanager>("helpmanager")
        .field("AllHelps", &helpmanager::AllHelps)
        .field("RideHint", &helpmanager::RideHint);
    registerLevelHandler(registry);
    registry.add<ConfettiFall>("ConfettiFall")
        .field("fallSpeed", &ConfettiFall::fallSpeed)
        .field("swayWidth", &ConfettiFall::swayWidth)
        .field("spinSpeed", &ConfettiFall::spinSpeed)
        .field("flipSpeed", &ConfettiFall::flipSpeed)
        .field("count", &ConfettiFall::count)
        .field("top", &ConfettiFall::top)
        .field("bottom", &ConfettiFall::bottom);
    // The two lists are paired by index, keys[i] tapping buttons[i]; entries beyond the shorter
    // list are ignored.
    registry.add<PageKeys>("PageKeys").field("keys", &PageKeys::keys).field("buttons", &PageKeys::buttons);
    registry.add<LevelData>("LevelData")
        .field("EnvironObject", &LevelData::EnvironObject)
        .field("EnviYpos", &LevelData::EnviYpos)
        .field("fogColor", &LevelData::fogColor)
        .field("CameraColor", &LevelData::CameraColor)
        .field("themeNum", &LevelData::themeNum);
    registry.add<RideTimer>("RideTimer")
        .field("clock", &RideTimer::clock)
        .field("clockPanel", &RideTimer::clockPanel)
        .field("completeTime", &RideTimer::completeTime)
        .field("newBestCue", &RideTimer::newBestCue);
    registry.add<RideGhost>("RideGhost")
        .field("switchLabel", &RideGhost::switchLabel)
        .field("tint", &RideGhost::tint);
}

}  // namespace game

namespace game {

void installLevelReport(engine::Engine& engine) {
    // Added after the physics subsystems, whose steps it watches.
    engine.emplace<RideLog>();
    engine.emplace<RideRecorder>(engine);
    // The lambda holds the engine by reference and looks everything up when called, so it reports
    // the values at the end of the run, not those at installation.
    engine.addReporter([&engine](engine::Report& report) { reportLevel(engine, report); });
}

}  // namespace game

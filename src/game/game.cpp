/*
 * Connects the game to the engine and answers the executable's questions about levels and recorded
 * rides. install() fills the component registry and adds the bike meshes and the level report; the
 * other functions read or store single facts and keep no state here.
 */
#include "game.h"

#include <fstream>

#include "bike/bike_meshes.h"
#include "bike/register_bike.h"
#include "cameras/register_cameras.h"
#include "controls/register_controls.h"
#include "core/stored_keys.h"
#include "effects/register_effects.h"
#include "engine/store/store.h"
#include "garage/register_garage.h"
#include "level/level_handler.h"
#include "level/register_level.h"
#include "level/ride_file.h"
#include "menu/register_menu.h"
#include "objects/register_objects.h"
#include "screen/register_screen.h"
#include "services/register_services.h"

namespace game {

void install(engine::Engine& engine) {
    engine::ComponentRegistry& r = engine.registry();
    registerBikeComponents(r);
    installBikeMeshes(engine.assets());
    registerControlsComponents(r);
    registerLevelComponents(r);
    registerCameraComponents(r);
    registerObjectComponents(r);
    registerMenuComponents(r);
    registerServiceComponents(r);
    registerScreenComponents(r);
    registerEffectComponents(r);
    registerGarageComponents(r);
    installLevelReport(engine);
}

const std::string& levelScene() {
    return scenes::IngameScene;
}

// Only writes the number and loads no scene; without a Store nothing is written.
void storeLevel(engine::Engine& engine, int level) {
    if (auto* store = engine.find<engine::Store>()) store->setInt(keys::leveldata, level);
}

bool levelStarted() {
    return static_cast<bool>(LevelHandler::mee);
}

// Checks go from cheap to costly: kind and size of the file, then its first line if asked, then
// the full load. A missing file passes the first check and is left to the later steps.
std::optional<RecordedRide> recordedRide(const std::filesystem::path& file, bool onlyIfRide) {
    // A ride is a plain file no larger than an input script may be: a device or a pipe would be
    // read for ever, and the input script loader says what is wrong with such a file.
    constexpr std::uintmax_t kMaxRideBytes = 1 << 20;
    // With an error code the file queries do not throw; a failed file_size returns the largest
    // value, which is over the limit and so refused.
    std::error_code error;
    if (std::filesystem::exists(file, error) && (!std::filesystem::is_regular_file(file, error) ||
                                                 std::filesystem::file_size(file, error) > kMaxRideBytes))
        return std::nullopt;
    // For callers that may hold another kind of file: one whose first line does not begin with "#
    // level " is turned down before RideFile sees it.
    if (onlyIfRide) {
        std::ifstream in(file);
        std::string first;
        if (!std::getline(in, first) || !first.starts_with("# level ")) return std::nullopt;
    }
    std::optional<RideFile> ride = RideFile::load(file);
    if (!ride) return std::nullopt;
    return RecordedRide{ride->level, std::move(ride->frames)};
}

// The end flags are static and say nothing about whether a level is there, hence the check of the
// controller first.
bool levelEnded() {
    return LevelHandler::mee && (LevelHandler::IsComplete || LevelHandler::IsFail);
}

}  // namespace game

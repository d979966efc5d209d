#include "game.h"

#include "bike/register_bike.h"
#include "cameras/register_cameras.h"
#include "controls/register_controls.h"
#include "core/stored_keys.h"
#include "engine/store/store.h"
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
    registerControlsComponents(r);
    registerLevelComponents(r);
    registerCameraComponents(r);
    registerObjectComponents(r);
    registerMenuComponents(r);
    registerServiceComponents(r);
    registerScreenComponents(r);
    installLevelReport(engine);
}

const std::string& levelScene() {
    return scenes::IngameScene;
}

void storeLevel(engine::Engine& engine, int level) {
    if (auto* store = engine.find<engine::Store>()) store->setInt(keys::leveldata, level);
}

bool levelStarted() { return static_cast<bool>(LevelHandler::mee); }

std::optional<int> recordedRideLevel(const std::filesystem::path& file) {
    std::optional<RideFile> ride = RideFile::load(file);
    return ride ? std::optional<int>(ride->level) : std::nullopt;
}

bool levelEnded() {
    return LevelHandler::mee && (LevelHandler::IsComplete || LevelHandler::IsFail);
}

}  // namespace game

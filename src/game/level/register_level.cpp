#include "level/register_level.h"

#include "level/helpmanager.h"
#include "level/level_data.h"
#include "level/level_registration.h"
#include "level/ride_log.h"
#include "menu/tween_objects.h"

namespace game {

void registerLevelComponents(engine::ComponentRegistry& registry) {
    registry.add<helpmanager>("helpmanager").field("AllHelps", &helpmanager::AllHelps);
    registerLevelHandler(registry);
    registry.add<LevelData>("LevelData")
        .field("EnvironObject", &LevelData::EnvironObject)
        .field("EnviYpos", &LevelData::EnviYpos)
        .field("fogColor", &LevelData::fogColor)
        .field("CameraColor", &LevelData::CameraColor)
        .field("themeNum", &LevelData::themeNum);
}

}  // namespace game

namespace game {

void installLevelReport(engine::Engine& engine) {
    // Added after the physics subsystems, whose steps it watches.
    engine.emplace<RideLog>();
    engine.addReporter([&engine](engine::Report& report) { reportLevel(engine, report); });
}

}  // namespace game

#include "level/register_level.h"

#include "level/helpmanager.h"
#include "menu/tween_objects.h"

namespace game {

void registerLevelComponents(engine::ComponentRegistry& registry) {
    registry.add<helpmanager>("helpmanager").field("AllHelps", &helpmanager::AllHelps);
}

}  // namespace game

namespace game {

void installLevelReport(engine::Engine& /*engine*/) {}

}  // namespace game

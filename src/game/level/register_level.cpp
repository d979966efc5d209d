#include "level/register_level.h"

namespace game {

void registerLevelComponents(engine::ComponentRegistry& /*registry*/) {}

}  // namespace game

namespace game {

void installLevelReport(engine::Engine& /*engine*/) {}

}  // namespace game

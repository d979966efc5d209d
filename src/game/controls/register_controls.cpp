#include "controls/register_controls.h"

namespace game {

void registerControlsComponents(engine::ComponentRegistry& /*registry*/) {}

}  // namespace game

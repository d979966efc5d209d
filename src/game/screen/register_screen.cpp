#include "screen/register_screen.h"

namespace game {

void registerScreenComponents(engine::ComponentRegistry& /*registry*/) {}

}  // namespace game

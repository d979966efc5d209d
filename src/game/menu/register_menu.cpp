#include "menu/register_menu.h"

namespace game {

void registerMenuComponents(engine::ComponentRegistry& /*registry*/) {}

}  // namespace game

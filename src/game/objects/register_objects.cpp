#include "objects/register_objects.h"

namespace game {

void registerObjectComponents(engine::ComponentRegistry& /*registry*/) {}

}  // namespace game

#include "services/register_services.h"

namespace game {

void registerServiceComponents(engine::ComponentRegistry& /*registry*/) {}

}  // namespace game

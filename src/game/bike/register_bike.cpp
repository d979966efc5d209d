#include "bike/register_bike.h"

namespace game {

void registerBikeComponents(engine::ComponentRegistry& /*registry*/) {}

}  // namespace game

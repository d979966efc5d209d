#include "cameras/register_cameras.h"

namespace game {

void registerCameraComponents(engine::ComponentRegistry& /*registry*/) {}

}  // namespace game

#pragma once

#include "engine/core/core.h"

namespace game {

/// Registers the cameras behaviours with their scene-file fields.
void registerCameraComponents(engine::ComponentRegistry& registry);

}  // namespace game

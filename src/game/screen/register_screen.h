#pragma once

#include "engine/core/core.h"

namespace game {

/// Registers the screen behaviours with their scene-file fields.
void registerScreenComponents(engine::ComponentRegistry& registry);

}  // namespace game

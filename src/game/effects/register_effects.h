#pragma once

#include "engine/core/core.h"

namespace game {

/// Registers the ride's effect behaviours with their scene-file fields.
void registerEffectComponents(engine::ComponentRegistry& registry);

}  // namespace game

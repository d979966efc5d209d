#pragma once

#include "engine/core/core.h"

namespace game {

/// Registers the bike behaviours with their scene-file fields.
void registerBikeComponents(engine::ComponentRegistry& registry);

}  // namespace game

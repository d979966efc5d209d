#pragma once

#include "engine/core/core.h"

namespace game {

/// Registers the controls behaviours with their scene-file fields.
void registerControlsComponents(engine::ComponentRegistry& registry);

}  // namespace game

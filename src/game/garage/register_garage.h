#pragma once

#include "engine/core/core.h"

namespace game {

/// Registers the garage's behaviours with their scene-file fields.
void registerGarageComponents(engine::ComponentRegistry& registry);

}  // namespace game

#pragma once

#include "engine/core/core.h"

namespace game {

/// Registers the objects behaviours with their scene-file fields.
void registerObjectComponents(engine::ComponentRegistry& registry);

}  // namespace game

#pragma once

#include "engine/core/core.h"

namespace game {

/// Registers the services behaviours with their scene-file fields.
void registerServiceComponents(engine::ComponentRegistry& registry);

}  // namespace game

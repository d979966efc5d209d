#pragma once

#include "engine/core/core.h"

namespace game {

/// Registers the menu behaviours with their scene-file fields.
void registerMenuComponents(engine::ComponentRegistry& registry);

}  // namespace game

#pragma once
// What the executable needs from the game: its component types and its report fields.

#include "engine/core/core.h"

namespace game {

/// Registers every behaviour of the game with its scene-file fields, and adds the game's fields
/// to the end-of-run report.
void install(engine::Engine& engine);

}  // namespace game

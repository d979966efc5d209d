#pragma once

#include "engine/core/core.h"

namespace game {

/// Registers LevelHandler with every scene field of the in-game scene's level controller.
void registerLevelHandler(engine::ComponentRegistry& registry);

/// Writes the level fields of the end-of-run report: "level", "vehicle", "outcome", "x" and the ride's
/// "rideFrames" and "poseHash" while a level controller exists, "leveldata" and "coinsdata" from the
/// store always.
void reportLevel(engine::Engine& engine, engine::Report& report);

}  // namespace game

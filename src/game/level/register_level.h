#pragma once

#include "engine/core/core.h"

namespace game {

/// Registers the level behaviours with their scene-file fields.
void registerLevelComponents(engine::ComponentRegistry& registry);

}  // namespace game

namespace game {

/// Adds "level", "vehicle", "outcome", "x", "rideFrames", "poseHash", "leveldata" and "coinsdata" to
/// the end-of-run report.
void installLevelReport(engine::Engine& engine);

}  // namespace game

#pragma once
// What the executable needs from the game: its component types, its report fields and the few
// facts of a level run. The executable includes no other game header.

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/core.h"
#include "engine/input/input_script.h"

namespace game {

/// Registers every behaviour of the game with its scene-file fields, and adds the game's fields
/// to the end-of-run report.
void install(engine::Engine& engine);

/// Levels are numbered 1 to kLevelCount.
inline constexpr int kLevelCount = 50;

/// The scene every level is ridden in.
const std::string& levelScene();
/// Stores `level` as the one the next level scene starts with (a value above 50 starts level 1).
void storeLevel(engine::Engine& engine, int level);
/// True once a level controller has started a level in the active scene.
bool levelStarted();
/// True once the level being played is complete or failed.
bool levelEnded();
/// The ride's buttons as input scripts and recorded rides name them ("gas", "brake", "left",
/// "right"); defined with the ride recorder.
const engine::ScriptButtons& rideButtons();
/// The level a recorded ride file was ridden on; none (with a logged line) when the file cannot be
/// read or names none.
std::optional<int> recordedRideLevel(const std::filesystem::path& file);

}  // namespace game

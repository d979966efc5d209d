#pragma once
// The game's sounds and music, made in code at start-up (the repository holds no recordings).

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/asset.h"

namespace engine {

/// The names of the synthesised clips, in the order they are made: "engine_start",
/// "engine_idle", "engine_rolling", "engine_loop_1" … "engine_loop_6", "music_menu",
/// "music_level", "click_1", "click_2", "crash_1", "crash_2", "finish_line", "star_1" …
/// "star_3", "blast", "level_complete", "level_fail".
const std::vector<std::string>& synthesisedClipNames();

/// True for the clips made to loop (the engine loops and the music): their last sample runs
/// on into their first without a jump.
bool isLoopingClip(const std::string& name);

/// Makes every synthesised clip. The same binary makes the same samples every time.
std::vector<std::shared_ptr<AudioClip>> synthesiseClips();

/// Makes the clips and adds them to `assets` under their names.
void registerSynthesisedClips(AssetLibrary& assets);

}  // namespace engine

#pragma once

#include <filesystem>

#include "engine/core/core.h"

/// A designer's picture of the level being played: the whole track side-on in one image, cut in
/// strips of 200 m stacked from top to bottom, with its props, start and finish named, so a level
/// can be judged at a glance without riding it. Needs an offscreen render; everything else of the
/// scene (the interface, the bike, the game's cameras) is switched off for it.
class LevelOverview {
public:
    /// World units across one strip, and pixels per world unit.
    static constexpr float kStripLength = 200;
    static constexpr float kPixelsPerUnit = 12;

    /// Writes the PNG of level `number` (whose root "LevelNN" must be active). False, after a
    /// logged error, when the level is not there or the picture cannot be written.
    static bool save(engine::Engine& engine, int number, const std::filesystem::path& file);
};

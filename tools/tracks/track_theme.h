#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/core.h"

namespace game {

/// The look of a level: what its LevelData sets (fog, camera background, theme picture number)
/// and the colours of its scenery. Its ground wears the pictures named after the theme
/// (textures/terrain_pictures.h).
struct TrackTheme {
    std::string name;
    int themeNum = 0;  ///< index of the theme picture on the level controller
    engine::Color fog;
    engine::Color camera;
    engine::Color hills;
    engine::Color trees;
};

/// Every theme a level file may name, in theme-number order.
const std::vector<TrackTheme>& trackThemes();
/// The theme of that name, or null.
const TrackTheme* findTrackTheme(std::string_view name);

}  // namespace game

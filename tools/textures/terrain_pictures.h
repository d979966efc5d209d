#pragma once
// What the track's pictures cover, in world units: make_textures paints them to these sizes and
// the track builder lays them out with the same figures.

#include <string>

namespace textures {

inline constexpr float kTile = 6;          ///< across every picture, along the track
inline constexpr float kFaceDepth = 9;     ///< down a ground face picture, from the riding surface
inline constexpr float kTopDepth = 6;      ///< a top picture, front edge to back
inline constexpr float kDeckDepth = 0.4f;  ///< down the planks' face picture

/// The names of a theme's pictures ("terrain_meadow_face", "terrain_meadow_top"); the decks of
/// bridges wear the theme "planks".
inline std::string facePicture(const std::string& theme) {
    return "terrain_" + theme + "_face";
}
inline std::string topPicture(const std::string& theme) {
    return "terrain_" + theme + "_top";
}

}  // namespace textures

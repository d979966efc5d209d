/*
 * Holds the fixed table of level looks and finds one by name with a linear scan over that same
 * table.
 */
#include "tracks/track_theme.h"

namespace game {

const std::vector<TrackTheme>& trackThemes() {
    // Built once, on the first call. Initialisers are positional, so the four colours must stay in
    // the struct's order: fog, camera, hills, trees.
    static const std::vector<TrackTheme> themes = {
        {"meadow",
         0,
         {0.74f, 0.85f, 0.93f, 1},
         {0.55f, 0.75f, 0.95f, 1},
         {0.3f, 0.55f, 0.3f, 1},
         {0.18f, 0.45f, 0.2f, 1}},
        {"desert",
         1,
         {0.95f, 0.85f, 0.65f, 1},
         {0.95f, 0.75f, 0.45f, 1},
         {0.85f, 0.65f, 0.4f, 1},
         {0.45f, 0.55f, 0.25f, 1}},
        {"snow",
         2,
         {0.9f, 0.93f, 0.97f, 1},
         {0.72f, 0.8f, 0.92f, 1},
         {0.78f, 0.83f, 0.9f, 1},
         {0.2f, 0.38f, 0.3f, 1}},
        {"dusk",
         3,
         {0.85f, 0.55f, 0.5f, 1},
         {0.6f, 0.35f, 0.45f, 1},
         {0.45f, 0.3f, 0.4f, 1},
         {0.25f, 0.18f, 0.25f, 1}},
        {"night",
         4,
         {0.12f, 0.15f, 0.28f, 1},
         {0.05f, 0.07f, 0.18f, 1},
         {0.15f, 0.18f, 0.3f, 1},
         {0.1f, 0.2f, 0.2f, 1}},
    };
    return themes;
}

// The match is exact and case-sensitive: "dusk" yields the entry with themeNum 3, "Dusk" yields
// null. The pointer refers into the static table, so callers must not delete it.
const TrackTheme* findTrackTheme(std::string_view name) {
    for (const TrackTheme& theme : trackThemes())
        if (theme.name == name) return &theme;
    return nullptr;
}

}  // namespace game

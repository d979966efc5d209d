#pragma once

#include "core/shared_instances.h"
#include "engine/core/core.h"

/// The theme of one level, on the level's root object: fog and camera colours, the theme picture
/// and the height of the scenery.
class LevelData : public engine::Behaviour, public game::LevelDataShared {
public:
    LevelData();

    /// The level data that started last: the active level's, since only its root runs.

    engine::Ref<engine::Object> EnvironObject;  ///< the level's scenery; none keeps the scene's theme
    int EnviYpos = -1;                          ///< local height for the scenery; -1 leaves it
    engine::Color fogColor;
    engine::Color CameraColor;  ///< the level camera's background
    int themeNum = 0;           ///< index into the level controller's theme pictures

    void start() override;
};

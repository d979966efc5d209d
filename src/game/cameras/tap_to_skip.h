#pragma once

#include "engine/core/core.h"

/// Skips the level intro when the pointer goes down on a 3D collider of this object. Once the ride
/// has started the object takes itself out of the way, so its collider no longer catches presses
/// meant for the level's own objects.
class TapToSkip : public engine::Behaviour {
public:
    void onPointerDown() override;
    void update() override;
};

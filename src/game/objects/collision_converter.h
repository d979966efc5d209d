#pragma once

#include "engine/core/core.h"

/// Switches a level piece from its 2D colliders to its 3D ones when the crash reaches it.
class CollisionConverter : public engine::Behaviour {
public:
    CollisionConverter();
    void ConvertCollisionTo3D();
};

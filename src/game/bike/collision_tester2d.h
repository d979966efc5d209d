#pragma once

#include "engine/core/core.h"
#include "engine/physics2d/physics2d.h"

/// Sits on the wheels ("coll_front_wheel", "coll_rear_wheel"): in scenes whose name contains
/// "Game_" the front wheel may not turn until the ride has started.
class CollisionTester2D : public engine::Behaviour {
public:
    void onCollisionStay2D(const engine::Collision2D& collision) override;
};

#pragma once

#include "engine/core/core.h"

/// Turns a decoration or obstacle for ever, in its own axes, once a start delay has passed; or
/// keeps it facing `LookObj`.
class Rotator : public engine::Behaviour {
public:
    float rotationSpeed = 0;              ///< speed factor: `Axis` × rotationSpeed × 50 degrees per second
    engine::Ref<engine::Object> LookObj;  ///< when set, the object faces it every frame (world up)
    bool gameDepended = false;            ///< true: the rotator does nothing at all
    engine::Vec3 Axis{};                  ///< Euler-angle direction of the turn, in the object's own axes
    float beginDelay = 0;                 ///< seconds of game time before the turning starts
    float delay = 0;                      ///< seconds since the rotator started
    bool _enabled = false;                ///< the start delay has passed

    /// Facing `LookObj` runs also during the start delay and overrides the turn.
    void update() override;
};

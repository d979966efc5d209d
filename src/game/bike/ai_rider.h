#pragma once

#include "engine/core/core.h"
#include "engine/physics2d/physics2d.h"

/// The opponent of level 12: rides the track by itself, ahead of the player's bike. It sets off
/// when the ride starts or the player first opens the throttle, whichever comes first, pushes
/// along its own axis up to a cruising speed and keeps itself parallel to the ground under it.
/// Its cruising speed is a little above what the player's bike reaches, so the player chases it
/// without running into it (touching it ends the player's ride). It is not a bike the player
/// drives and never becomes the current bike.
class AiRider : public engine::Behaviour {
public:
    float speed = 14;   ///< cruising speed along x, units per second
    float drive = 700;  ///< push along its axis below the cruising speed, newtons
    /// Where it appears relative to the current bike once that has started, world units.
    engine::Vec2 startOffset{8, 0.5f};
    float probeLength = 3;  ///< how far below its body it looks for the ground, world units

    void awake() override;
    void fixedUpdate() override;

private:
    bool placed_ = false;
    bool riding_ = false;
};

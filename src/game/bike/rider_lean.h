#pragma once

#include "engine/core/core.h"

/// The rider's body English, drawn only: the torso and head swing about the hips toward where
/// the rider tips the bike (forward over the bars to bring the nose down, back to lift it), and
/// each arm reaches from its moved shoulder to its grip, which stays put. While riding, the
/// rider's bodies are out of the physics; rest() puts every part back exactly as it stood, for
/// the ragdoll to start from, so rides and crashes are the same with the lean as without it.
class RiderLean {
public:
    /// Takes the rest pose of the parts under `rider`: "Torso" (its hinge's anchor is the hips),
    /// "Head", "ArmL" and "ArmR". Missing parts are left alone.
    void capture(engine::Object& rider);
    /// Eases toward `target` (−1 fully back, 1 fully forward, in the rider's own frame) over
    /// `seconds` and poses the parts.
    void step(float target, float seconds);
    /// Every part back to its rest pose, bit for bit.
    void rest();
    /// The lean shown, −1 to 1.
    float lean() const { return lean_; }

private:
    struct Rest {
        engine::Ref<engine::Object> object;
        engine::Vec3 position, scale;
        engine::Quat rotation;
    };
    void put(const Rest& part, engine::Vec3 position, engine::Quat rotation, engine::Vec3 scale) const;

    Rest torso_, head_, arms_[2];
    engine::Vec3 hips_;  // the torso's pivot, in the rider's frame
    float lean_ = 0;
};

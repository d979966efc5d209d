#pragma once

#include <cstdint>

#include "engine/core/core.h"

/// Keeps the fingerprint of the ride in the loaded scene for the end-of-run report: how many
/// frames from the level's first frame until it was complete or failed, and a hash of the bike's
/// poses (body, wheels, 3D wreck, the ragdoll's hips) after every physics step until the run
/// ends. Two runs report the same hash only if they rode the same ride bit for bit; the golden
/// ride table of the tests holds these values. Watches only: it changes nothing it looks at.
class RideLog : public engine::Subsystem {
public:
    /// Every scene load starts a new ride: each attempt reloads the in-game scene.
    void sceneLoaded(engine::Scene&) override;
    /// Added after the physics subsystems, so it sees the poses each step has just made.
    void fixedStep(float seconds) override;
    /// Once per frame: counts the level's frames until it ends.
    void render() override;

    /// Frames from the level's first frame through the one in which it ended (or the last one).
    std::int64_t rideFrames() const { return frames_; }
    std::uint64_t poseHash() const { return hash_.value(); }

private:
    /// The ragdoll's hips, looked up by name again only after the hierarchy changed.
    const engine::Object* hips(const engine::Object* rider);

    std::int64_t frames_ = 0;
    bool ended_ = false;
    engine::PoseHash hash_;
    const engine::Object* hipsRider_ = nullptr;
    std::uint64_t hipsHierarchy_ = 0;
    engine::Ref<engine::Object> hips_;
};

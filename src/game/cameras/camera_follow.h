#pragma once

#include <vector>

#include "core/shared_instances.h"
#include "engine/core/core.h"
#include "engine/ui/ui.h"

class WheelVehicle;

/// The chase camera, with the orbit around the bike at the finish. Runs in the physics step.
/// While `follow` is on it trails `target` at `offset` (in the target's own axes), never below
/// the target nor below a floor height. When `spinaround` is set it hangs itself on the pivot
/// `parenObj` at the target, swings its first child (the finish camera) in to 5.3 units and
/// orbits the target while looking at it.
class CameraFollow : public engine::Behaviour, public game::CameraFollowShared {
public:
    CameraFollow();

    /// The lowest height the chasing camera goes to, world units.
    static constexpr float kFloor = 0.5f;

    bool follow = false;                               ///< chase following is on
    engine::Ref<engine::Object> target;                ///< the chased object
    std::vector<engine::Ref<engine::Object>> targets;  ///< candidate car-kit vehicles
    engine::Vec3 offset{};                             ///< wanted offset from the target, its own axes
    float lerpPositionMultiplier = 1;                  ///< per second of physics time
    float lerpRotationMultiplier = 1;                  ///< per second of physics time
    engine::Ref<engine::Text> speedometer;             ///< shows the vehicle's speed; optional
    engine::Ref<WheelVehicle> vehicle;                 ///< the car-kit vehicle of the target
    engine::Vec3 Axis{};                               ///< Euler direction of the orbit, pivot axes
    engine::Ref<engine::Object> parenObj;              ///< the pivot of the finish orbit
    bool spinaround = false;                           ///< starts the finish orbit
    bool Ronce = false;                                ///< the orbit has been set up

    bool Follow() const { return follow; }
    void Follow(bool on) { follow = on; }

    /// Makes entry `i` (modulo the number of entries) of `targets` the target and its car-kit
    /// vehicle the player's; every other candidate vehicle is handed the handbrake.
    void SetTargetIndex(int i);

    void awake() override;
    void fixedUpdate() override;

private:
    void orbit(float dt);
    void chase(float dt);
    void showSpeed();
};

namespace game {

/// The speedometer text for a speed in km/h: "Speed:" and the whole km/h (truncated) and " Kph".
std::string speedText(float kmh);
/// Normalised linear interpolation the short way round; `t` in [0, 1].
engine::Quat nlerp(engine::Quat from, engine::Quat to, float t);

}  // namespace game

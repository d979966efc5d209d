#pragma once

#include "engine/core/core.h"
#include "engine/physics2d/physics2d.h"

/// Sits on the vehicle parts whose contact ends the ride (the rider's head and body): a collision
/// throws the rider off, wrecks the current bike and runs the crash slow motion; water and
/// hazard triggers fail the level. It always acts on the current bike, not on its own vehicle.
class RCollisionTester : public engine::Behaviour {
public:
    RCollisionTester();

    bool IsAi = false;  ///< the part belongs to an opponent vehicle

    static constexpr float kSlowTimeScale = 0.3f;
    static constexpr float kSlowSeconds = 0.2f;     ///< game time spent in slow motion
    static constexpr float kCameraOffDelay = 2.0f;  ///< game seconds after normal speed returns

    void onCollisionEnter2D(const engine::Collision2D& collision) override;
    void onTriggerEnter2D(engine::Collider2D& other) override;
    void onTriggerStay2D(engine::Collider2D& other) override;

    /// Slow motion: time scale 0.3, back to 1 after 0.2 s of game time.
    void makeslow();
    void makefast();
    /// Freezes the follow camera (the current bike's crash has settled).
    void camoff();
    /// Kept for the opponent's scene wiring; does nothing.
    void resetOponent();
};

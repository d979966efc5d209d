#pragma once

#include <memory>

#include "effects/effect_source.h"

class LineDust;
namespace engine {
struct RaycastHit2D;
}

/// Dust thrown up behind the rear wheel while it rolls or spins on the ground, tinted by the
/// ground it runs on; more the faster the wheel goes. Stops in the air, in a crash and at the
/// finish.
class WheelDust : public EffectSource {
public:
    float puffsPerSpeed = 2.5f;  ///< puffs per second for each unit per second of wheel speed
    float maxPuffs = 32;         ///< puffs per second at most
    float minSpeed = 1.2f;       ///< units per second below which the wheel raises none
    /// How far below the wheel's rim the ground may be for it to count as touching, world units.
    float contactSlack = 0.08f;

    void update() override;

private:
    /// Colours the burst after the ground the wheel at world depth `z` runs on.
    void tint(engine::ParticleBurst& burst, const engine::RaycastHit2D& hit, float z);
    std::shared_ptr<const LineDust> line_;  // the tint of the line ridden last
};

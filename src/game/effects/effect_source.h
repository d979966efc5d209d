#pragma once

#include "engine/core/core.h"
#include "engine/render/render.h"

class RBike;

/// Base of the ride's effects: each draws into the particle system on its own object and only
/// reads what the ride already knows (the current bike, the level's end flags), so the ride goes
/// exactly as it would without them. Emission follows game time: none while the game is paused.
class EffectSource : public engine::Behaviour {
public:
    void start() override;

protected:
    /// The particle system on this object; null (logged at start-up) when there is none.
    engine::ParticleSystem* particles() const { return particles_.get(); }
    /// The bike being ridden, while the ride is on (not crashed, failed or finished); else null.
    static RBike* ridingBike();
    /// How many particles are due this frame at `perSecond`; the fraction is carried over.
    int due(float perSecond);
    /// Drops the carried fraction (the effect stopped), so the next start does not come in a burst.
    void rest() { carry_ = 0; }

private:
    engine::Ref<engine::ParticleSystem> particles_;
    float carry_ = 0;
};

/*
 * Common ground of the ride's effects: it looks up the particle system once, tells whether a ride
 * is on, and turns rates into whole particles.
 */
#include "effects/effect_source.h"

#include <cmath>

#include "bike/rbike.h"

void EffectSource::start() {
    particles_ = object().getComponent<engine::ParticleSystem>();
    if (!particles_)
        engine::log::error("Effect on '" + object().path() + "' has no ParticleSystem to draw into");
}

RBike* EffectSource::ridingBike() {
    RBike* bike = RBike::obj.get();
    if (!bike || bike->holded != 0 || game::LevelHandlerShared::IsFail ||
        game::LevelHandlerShared::IsComplete)
        return nullptr;
    return bike;
}

// At 150 per second and 0.016 s frames, 2.4 are due: 2 are returned and 0.4 carried, so the third
// frame returns 3.
int EffectSource::due(float perSecond) {
    carry_ += std::max(perSecond, 0.0f) * time().deltaTime();
    const float whole = std::floor(carry_);
    carry_ -= whole;
    return static_cast<int>(whole);
}

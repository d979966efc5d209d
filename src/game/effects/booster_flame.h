#pragma once

#include "effects/effect_source.h"

/// A flame from the exhaust while a booster pushes the current bike, with a little smoke behind.
class BoosterFlame : public EffectSource {
public:
    float flamesPerSecond = 150;
    /// The exhaust's end, from the back wheel's centre: along the bike (towards the front wheel) and
    /// up from it, world units.
    engine::Vec2 exhaust{-0.3f, 0.3f};

    void update() override;
};

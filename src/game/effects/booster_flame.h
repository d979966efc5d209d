#pragma once

#include "effects/effect_source.h"

/// A flame from the exhaust while a booster pushes the current bike, with a little smoke behind.
class BoosterFlame : public EffectSource {
public:
    float flamesPerSecond = 150;
    /// The silencer's end in the bike body's frame, where the drawn bike has it (bike_meshes.h).
    engine::Vec3 exhaust{-0.83f, 0.89f, -0.145f};

    void update() override;
};

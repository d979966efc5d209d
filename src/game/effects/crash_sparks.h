#pragma once

#include "effects/effect_source.h"
#include "effects/water_pools.h"

/// The crash of the current bike: sparks off the metal, bits of the bike tumbling to the ground
/// and a puff of dirt, where the ride ended. A bike that ends in water splashes instead (see
/// WaterSplash), and a finish is no crash.
class CrashSparks : public EffectSource {
public:
    int sparks = 34;
    int debris = 12;
    engine::Color debrisColour{0.16f, 0.16f, 0.18f, 1};

    void update() override;

private:
    void crash(const RBike& bike);

    engine::Ref<RBike> riding_;  ///< the bike that was being ridden last frame
    WaterPools pools_;
};

#pragma once

#include <vector>

#include "effects/effect_source.h"
#include "effects/water_pools.h"

/// A splash where a part of the current vehicle (a wheel, the bike, the wreck, the rider) comes
/// down through the surface of the level's water: drops thrown up and out, and foam spreading on
/// the surface, bigger the faster it falls in.
class WaterSplash : public EffectSource {
public:
    int drops = 26;       ///< drops of a splash at `fullSpeed`
    float fullSpeed = 6;  ///< units per second down through the surface for a full splash
    engine::Color water{0.78f, 0.9f, 1, 0.9f};

    void update() override;

private:
    struct Watched {
        engine::Ref<engine::Object> part;
        float reach = 0;    ///< how far the part reaches below its centre (a wheel's radius)
        engine::Vec3 last;  ///< its lowest point last frame
        bool wet = false;   ///< below the surface last frame
    };
    void watch(RBike& bike);
    void splash(engine::Vec3 at, float downSpeed);

    engine::Ref<RBike> bike_;
    std::vector<Watched> watched_;
    WaterPools pools_;
};

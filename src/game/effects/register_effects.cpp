/*
 * Ties the names of the four ride effects, and of the fields that scenes may tune, to the C++
 * classes and members behind them. The strings are what scene files refer to, so changing one here
 * means changing the scenes that use it.
 */
#include "effects/register_effects.h"

#include "effects/booster_flame.h"
#include "effects/crash_sparks.h"
#include "effects/water_splash.h"
#include "effects/wheel_dust.h"

namespace game {

void registerEffectComponents(engine::ComponentRegistry& registry) {
    registry.add<WheelDust>("WheelDust")
        .field("puffsPerSpeed", &WheelDust::puffsPerSpeed)
        .field("maxPuffs", &WheelDust::maxPuffs)
        .field("minSpeed", &WheelDust::minSpeed)
        .field("contactSlack", &WheelDust::contactSlack);
    // The watched parts and the pools are not registered, as WaterSplash works them out during the
    // ride.
    registry.add<WaterSplash>("WaterSplash")
        .field("drops", &WaterSplash::drops)
        .field("fullSpeed", &WaterSplash::fullSpeed)
        .field("water", &WaterSplash::water);
    registry.add<CrashSparks>("CrashSparks")
        .field("sparks", &CrashSparks::sparks)
        .field("debris", &CrashSparks::debris)
        .field("debrisColour", &CrashSparks::debrisColour);
    registry.add<BoosterFlame>("BoosterFlame")
        .field("flamesPerSecond", &BoosterFlame::flamesPerSecond)
        .field("exhaust", &BoosterFlame::exhaust);
}

}  // namespace game

/*
 * Follows the lowest points of the vehicle's parts from frame to frame and emits drops and foam
 * where one crosses a pool's surface downwards. A new bike first has its parts listed by watch();
 * update() then compares each part's present point with its last one and hands the crossing and
 * its speed to splash(). The last point and the wet flag must be renewed each time a part is
 * checked, or the next crossing would be misjudged.
 */
#include "effects/water_splash.h"

#include <algorithm>

#include "bike/rbike.h"

namespace {
// A part counts as out of the water again this far above the surface, so one that bobs at the
// surface splashes once.
constexpr float kDryAbove = 0.15f;
constexpr float kMinStrength = 0.3f;

engine::Vec3 lowest(const engine::Object& part, float reach) {
    return part.transform().position() - engine::Vec3{0, reach, 0};
}

float radius(const engine::Rigidbody2D& wheel) {
    const auto* circle = wheel.object().getComponent<engine::CircleCollider2D>();
    return circle ? circle->radius() : 0;
}
}  // namespace

void WaterSplash::watch(RBike& bike) {
    bike_ = &bike;
    watched_.clear();
    // The last point starts at the part's present place, so a part first seen under water does not
    // splash.
    const auto add = [&](engine::Object* part, float reach) {
        if (part) watched_.push_back({part, reach, lowest(*part, reach), false});
    };
    for (const engine::Ref<engine::Rigidbody2D>& wheel : {bike.frontwheel, bike.backwheel, bike.back2wheel})
        if (wheel) add(&wheel->object(), radius(*wheel));
    add(&bike.object(), 0);
    add(bike.bike3d_col.get(), 0);
    add(bike.Hipp.get(), 0);
}

void WaterSplash::update() {
    // Takes the bike directly, not through ridingBike(), so parts still splash after the ride has
    // failed.
    RBike* bike = RBike::obj.get();
    if (!bike || !particles() || pools_.pools().empty()) return;
    if (bike_ != bike) watch(*bike);
    const float dt = time().deltaTime();
    // Without elapsed time there is no speed to divide out, and the stored points stay as they
    // were.
    if (dt <= 0) return;
    for (Watched& w : watched_) {
        if (!w.part) continue;
        const engine::Vec3 now = lowest(*w.part, w.reach);
        const WaterPool* pool = pools_.under(now.x);
        // A splash needs the last point above the surface and the present one at or below it, yet
        // still above the pool's bottom.
        if (pool && !w.wet && now.y <= pool->top && w.last.y > pool->top && now.y > pool->bottom)
            splash({now.x, pool->top, now.z}, (w.last.y - now.y) / dt);
        // With the surface at 2, a dry part turns wet at 2 or lower, and a wet one stays wet up to
        // 2.15.
        w.wet = pool && now.y <= pool->top + (w.wet ? kDryAbove : 0);
        w.last = now;
    }
}

void WaterSplash::splash(engine::Vec3 at, float downSpeed) {
    // Falling at 3 with fullSpeed 6 gives strength 0.5 and 13 of 26 drops; at 12 the strength
    // stops at 1.5, for 39.
    const float strength = std::clamp(downSpeed / fullSpeed, kMinStrength, 1.5f);
    engine::Color clear = water;
    clear.a = 0;

    engine::ParticleBurst burst;
    burst.count = std::max(4, static_cast<int>(static_cast<float>(drops) * strength));
    burst.position = at;
    burst.positionSpread = {0.35f, 0.02f, 0.3f};
    burst.velocity = {0, 3.5f * strength + 1.5f, 0};
    burst.velocitySpread = {2.2f * strength + 0.6f, 1.6f * strength, 0.6f};
    burst.lifetime = 0.8f;
    burst.lifetimeSpread = 0.25f;
    burst.startSize = 0.2f;
    burst.endSize = 0.12f;
    burst.sizeSpread = 0.4f;
    burst.startColour = water;
    burst.endColour = clear;
    burst.gravity = 9.8f;
    burst.drag = 0.4f;
    burst.floor = at.y - 0.05f;
    burst.shape = engine::ParticleShape::Puff;
    particles()->emit(burst);

    // Foam: white puffs that spread along the surface and thin out.
    burst.count = std::max(3, static_cast<int>(8 * strength));
    // The burst is reused: only its position and floor carry over from the drops.
    burst.positionSpread = {0.3f, 0.03f, 0.3f};
    burst.velocity = {0, 0.25f, 0};
    burst.velocitySpread = {1.4f * strength + 0.3f, 0.2f, 0.3f};
    burst.lifetime = 1.1f;
    burst.lifetimeSpread = 0.3f;
    burst.startSize = 0.35f;
    burst.endSize = 1.1f * strength + 0.3f;
    burst.sizeSpread = 0.3f;
    burst.startColour = {0.95f, 0.98f, 1, 0.7f};
    burst.endColour = {0.9f, 0.95f, 1, 0};
    burst.gravity = 0;
    burst.drag = 2.5f;
    burst.shape = engine::ParticleShape::Puff;
    particles()->emit(burst);
}

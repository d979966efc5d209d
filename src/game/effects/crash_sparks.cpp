#include "effects/crash_sparks.h"

#include "bike/rbike.h"

namespace {
constexpr float kGravity = 9.8f;
// Without a ground probe under the bike the bits come to rest this far below it.
constexpr float kRestBelow = 0.6f;
}  // namespace

void CrashSparks::update() {
    RBike* bike = ridingBike();
    const RBike* was = riding_.get();
    riding_ = bike;
    if (!was || bike || game::LevelHandlerShared::IsComplete || !particles()) return;
    crash(*was);
}

void CrashSparks::crash(const RBike& bike) {
    const engine::Vec3 at = bike.transform().position();
    if (pools_.holding({at.x, at.y})) return;
    const float ground = bike.rayHit_back ? bike.rayHit_back->point.y : at.y - kRestBelow;
    // Metal scrapes where the bike meets the ground; in front of it, so the bike hides none.
    const engine::Vec3 scrape{at.x, std::min(at.y, ground + 0.3f), at.z - 0.4f};

    engine::ParticleBurst burst;
    burst.count = sparks;
    burst.position = scrape;
    burst.positionSpread = {0.4f, 0.2f, 0.2f};
    burst.velocity = {0, 4, 0};
    burst.velocitySpread = {5.5f, 3, 1};
    burst.lifetime = 0.55f;
    burst.lifetimeSpread = 0.25f;
    // Hot yellow cooling to orange; they burn out by shrinking more than by fading, so they stay
    // bright over a dark ground.
    burst.startSize = 0.16f;
    burst.endSize = 0.03f;
    burst.startColour = {1, 0.93f, 0.5f, 1};
    burst.endColour = {1, 0.35f, 0.02f, 0.6f};
    burst.gravity = kGravity;
    burst.drag = 1.2f;
    burst.floor = ground;
    burst.shape = engine::ParticleShape::Spark;
    particles()->emit(burst);

    burst.count = debris;
    burst.velocity = {0, 3.5f, 0};
    burst.velocitySpread = {3, 1.8f, 0.8f};
    burst.lifetime = 1.8f;
    burst.lifetimeSpread = 0.4f;
    burst.startSize = 0.16f;
    burst.endSize = 0.12f;
    burst.sizeSpread = 0.45f;
    burst.startColour = debrisColour;
    burst.endColour = {debrisColour.r, debrisColour.g, debrisColour.b, 0};
    burst.drag = 0.6f;
    burst.spin = 720;
    burst.shape = engine::ParticleShape::Chip;
    particles()->emit(burst);

    // Dirt thrown up where it hit, settling slowly.
    burst.count = 9;
    burst.position = {at.x, ground + 0.15f, at.z};
    burst.positionSpread = {0.5f, 0.1f, 0.3f};
    burst.velocity = {0, 1, 0};
    burst.velocitySpread = {1.6f, 0.6f, 0.3f};
    burst.lifetime = 1.3f;
    burst.lifetimeSpread = 0.3f;
    burst.startSize = 0.4f;
    burst.endSize = 1.4f;
    burst.sizeSpread = 0.3f;
    burst.startColour = {0.55f, 0.5f, 0.42f, 0.55f};
    burst.endColour = {0.6f, 0.56f, 0.5f, 0};
    burst.gravity = -0.1f;
    burst.drag = 2.5f;
    burst.spin = 0;
    burst.floor = -std::numeric_limits<float>::infinity();
    burst.shape = engine::ParticleShape::Puff;
    particles()->emit(burst);
}

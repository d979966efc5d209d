#include "effects/wheel_dust.h"

#include <cmath>

#include "bike/rbike.h"

namespace {

// Dust is the ground's own colour, paled and dried out.
const engine::Color kDustTint{0.86f, 0.8f, 0.68f, 1};
constexpr float kDustPaling = 0.55f;
constexpr float kDustAlpha = 0.6f;

engine::Color groundColour(const engine::RaycastHit2D& hit) {
    const engine::Collider2D* collider = hit.collider.get();
    const engine::Object* piece = collider ? collider->object().parent() : nullptr;
    const auto* mesh = piece ? piece->getComponent<engine::MeshRenderer>() : nullptr;
    return mesh ? mesh->color : kDustTint;
}

}  // namespace

void WheelDust::update() {
    RBike* bike = ridingBike();
    engine::ParticleSystem* dust = particles();
    if (!bike || !dust || !bike->backwheel || !bike->rayHit_back) return rest();
    const engine::RaycastHit2D& ground = *bike->rayHit_back;
    const float radius = bike->wheelradius;
    if (ground.distance > radius + contactSlack) return rest();

    const engine::Vec2 velocity = bike->backwheel->velocity();
    const float rolling = velocity.length();
    const float spinning = std::abs(bike->backwheel->angularVelocity()) * engine::kDegToRad * radius;
    const float speed = std::max(rolling, spinning);
    if (speed < minSpeed) return rest();
    const int count = due(std::min(puffsPerSpeed * speed, maxPuffs));
    if (count == 0) return;

    // Thrown back along the ground, away from where the bike is going, and up off it.
    const float ahead = velocity.x >= 0 ? 1.0f : -1.0f;
    const engine::Vec2 back{-ground.normal.y * ahead, ground.normal.x * ahead};
    const float throwSpeed = std::min(0.8f + 0.18f * speed, 3.5f);
    engine::Color colour = engine::Color::lerp(groundColour(ground), kDustTint, kDustPaling);
    colour.a = kDustAlpha;
    engine::Color faded = colour;
    faded.a = 0;

    engine::ParticleBurst burst;
    burst.count = count;
    // Under the wheel where it is now: the probe's hit is from before this step's move.
    const engine::Vec3 wheel = bike->backwheel->transform().position();
    burst.position = {wheel.x - ground.normal.x * radius, wheel.y - ground.normal.y * radius + 0.05f,
                      wheel.z};
    burst.positionSpread = {0.12f, 0.04f, 0.25f};
    burst.velocity = {back.x * throwSpeed + ground.normal.x * 0.7f,
                      back.y * throwSpeed + ground.normal.y * 0.7f, 0};
    burst.velocitySpread = {0.5f, 0.45f, 0.3f};
    burst.lifetime = 0.8f;
    burst.lifetimeSpread = 0.25f;
    burst.startSize = 0.4f;
    burst.endSize = 1.15f;
    burst.sizeSpread = 0.3f;
    burst.startColour = colour;
    burst.endColour = faded;
    burst.gravity = -0.15f;
    burst.drag = 2.2f;
    dust->emit(burst);
}

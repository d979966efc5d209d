#include "effects/booster_flame.h"

#include "bike/rbike.h"

namespace {
constexpr float kNearer = 0.3f;  // world units towards the camera
}  // namespace

void BoosterFlame::update() {
    RBike* bike = ridingBike();
    if (!bike || !bike->Isbooster || !bike->body || !particles()) return rest();
    const int count = due(flamesPerSecond);
    if (count == 0) return;

    const engine::Vec2 along = bike->BikeDirection;
    const engine::Vec2 v = bike->body->velocity();
    // Out of the silencer, a little nearer the camera, so the flame is not hidden inside the bike.
    engine::Vec3 at = bike->transform().transformPoint(exhaust);
    at.z -= kNearer;

    engine::ParticleBurst burst;
    burst.count = count;
    burst.position = at;
    burst.positionSpread = {0.04f, 0.04f, 0.05f};
    // Out of the exhaust backwards, carried along with the bike, so the jet stays on it.
    burst.velocity = {0.85f * v.x - 4.5f * along.x, 0.85f * v.y - 4.5f * along.y, 0};
    burst.velocitySpread = {0.5f, 0.5f, 0.2f};
    burst.lifetime = 0.24f;
    burst.lifetimeSpread = 0.06f;
    burst.startSize = 0.55f;
    burst.endSize = 0.12f;
    burst.sizeSpread = 0.25f;
    burst.startColour = {1, 0.95f, 0.6f, 1};
    burst.endColour = {1, 0.22f, 0.03f, 0};
    burst.gravity = -2;
    particles()->emit(burst);

    // Smoke, left behind where the bike has been; a little farther from the camera than the flame,
    // so its grey never shows through the flame's bright core.
    burst.count = (count + 3) / 4;
    burst.position.z += 0.15f;
    burst.velocity = {0.3f * v.x - 2 * along.x, 0.3f * v.y - 2 * along.y, 0};
    burst.lifetime = 0.7f;
    burst.lifetimeSpread = 0.2f;
    burst.startSize = 0.3f;
    burst.endSize = 1;
    burst.startColour = {0.4f, 0.37f, 0.35f, 0.35f};
    burst.endColour = {0.55f, 0.55f, 0.55f, 0};
    burst.gravity = -0.6f;
    burst.drag = 2.5f;
    particles()->emit(burst);
}

#include "effects/wheel_dust.h"

#include <algorithm>
#include <cmath>

#include "bike/rbike.h"

namespace {

// Dust takes the colour of the line the wheel runs on; this for ground that shows none.
const engine::Color kDryEarth{0.62f, 0.52f, 0.4f, 1};
// Dust is paler than the ground it rises from, so it reads over it.
const engine::Color kDustPale{0.96f, 0.94f, 0.9f, 1};
constexpr float kDustPaling = 0.6f;
constexpr float kDustAlpha = 0.6f;

engine::Color pale(engine::Color ground) {
    return engine::Color::lerp(ground, kDustPale, kDustPaling);
}

/// The row of the ground's top picture under a wheel at world depth `z`.
int lineRow(const engine::TerrainRenderer& ground, float z) {
    const float front = ground.transform().position().z - 0.5f * ground.depth;
    const float across = ground.depth > 0 ? std::clamp((z - front) / ground.depth, 0.0f, 1.0f) : 0.5f;
    return static_cast<int>(std::lround((1 - across) * static_cast<float>(ground.top->height() - 1)));
}

/// The ground drawn in pictures that the hit collider belongs to; null for one that shows none.
const engine::TerrainRenderer* pictured(const engine::Object* piece) {
    const auto* terrain = piece ? piece->getComponent<engine::TerrainRenderer>() : nullptr;
    if (terrain && terrain->enabled() && terrain->top && terrain->top->width() > 0 &&
        terrain->top->height() > 0)
        return terrain;
    return nullptr;
}

/// The colour of ground that shows no picture: its mesh's, or dry earth.
engine::Color plainColour(const engine::Object* piece) {
    const auto* mesh = piece ? piece->getComponent<engine::MeshRenderer>() : nullptr;
    return mesh && mesh->enabled() ? mesh->color : kDryEarth;
}

}  // namespace

/// Dust off a line of a ground drawn in pictures: the row of the top picture at the wheel's depth
/// (its last row is the front edge), averaged and paled, read only when the dust is drawn.
class LineDust : public engine::ParticleTint {
public:
    LineDust(std::shared_ptr<const engine::Texture> top, int row) : top_(std::move(top)), row_(row) {}
    bool reads(const engine::Texture& top, int row) const { return top_.get() == &top && row_ == row; }

private:
    engine::Color workOut() const override {
        engine::Color sum{0, 0, 0, 0};
        for (int x = 0; x < top_->width(); ++x) {
            const engine::Color c = top_->pixel(x, row_);
            sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, 1};
        }
        const float n = static_cast<float>(top_->width());
        return pale({sum.r / n, sum.g / n, sum.b / n, 1});
    }
    std::shared_ptr<const engine::Texture> top_;
    int row_;
};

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
    const engine::Vec3 wheel = bike->backwheel->transform().position();
    engine::ParticleBurst burst;
    tint(burst, ground, wheel.z);
    burst.count = count;
    // Under the wheel where it is now: the probe's hit is from before this step's move.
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
    burst.gravity = -0.15f;
    burst.drag = 2.2f;
    dust->emit(burst);
}

void WheelDust::tint(engine::ParticleBurst& burst, const engine::RaycastHit2D& hit, float z) {
    const engine::Collider2D* collider = hit.collider.get();
    const engine::Object* piece = collider ? collider->object().parent() : nullptr;
    burst.startColour = {1, 1, 1, kDustAlpha};
    burst.endColour = {1, 1, 1, 0};
    const engine::TerrainRenderer* terrain = pictured(piece);
    if (!terrain) {
        const engine::Color plain = pale(plainColour(piece));
        burst.startColour = {plain.r, plain.g, plain.b, kDustAlpha};
        burst.endColour = {plain.r, plain.g, plain.b, 0};
        return;
    }
    // Ridden along one line, the bursts of a piece share one tint, worked out once.
    const int row = lineRow(*terrain, z);
    if (!line_ || !line_->reads(*terrain->top, row)) line_ = std::make_shared<LineDust>(terrain->top, row);
    burst.tint = line_;
}

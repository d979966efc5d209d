/*
 * Draws short-lived particles from a fixed ring of slots without stepping them each frame. emit()
 * stores how each particle starts, and stateAt() works out its position, size and colour directly
 * from its age. submit() gathers the living ones through states() into drawn_ and hands each to
 * the world pass as a billboard. Since the stored particles do not change between bursts, asking
 * twice at the same time gives the same answer.
 */
#include "engine/render/particles.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component.h"
#include "engine/core/time.h"
#include "engine/render/texture.h"
#include "engine/render/world_pass.h"

namespace engine {

namespace {
constexpr int kPuffPixels = 32;
// A spark is drawn as long as the way it goes in this time, so a fast one reads as a streak.
constexpr float kStreakSeconds = 0.03f;
constexpr float kSparkWidth = 0.3f;  // of its size

/// A white dot whose alpha falls smoothly from the centre to nothing at the rim.
std::shared_ptr<Texture> makePuff() {
    auto puff = std::make_shared<Texture>("particle puff", kPuffPixels, kPuffPixels);
    const float half = kPuffPixels * 0.5f;
    for (int y = 0; y < kPuffPixels; ++y)
        for (int x = 0; x < kPuffPixels; ++x) {
            // The half pixel measures from the pixel's centre, so the dot is symmetric: column 0
            // gives (0.5 - 16) / 16 = -0.97 and column 31 gives 0.97.
            const float dx = (static_cast<float>(x) + 0.5f - half) / half;
            const float dy = (static_cast<float>(y) + 0.5f - half) / half;
            // The clamp makes the corners, which lie beyond the rim, fully clear. Halfway out the
            // fall is 0.75 and the alpha 0.75 * 0.87 = 0.65.
            const float fall = clamp01(1 - (dx * dx + dy * dy));
            puff->setPixel(x, y, {1, 1, 1, fall * std::sqrt(fall)});
        }
    return puff;
}

Vec3 spread(Vec3 halfExtents, float rx, float ry, float rz) {
    return {halfExtents.x * rx, halfExtents.y * ry, halfExtents.z * rz};
}
}  // namespace

Color ParticleTint::colour() const {
    // Worked out at the first request and then kept, so particles that share a tint share one
    // calculation.
    if (!known_) {
        colour_ = workOut();
        known_ = true;
    }
    return colour_;
}

float ParticleSystem::random() {
    if (!seeded_) {
        // A state of zero would stay zero for ever under xorshift, so a zero seed is replaced by a
        // constant. The seed is read only at the first draw.
        state_ = seed ? static_cast<std::uint32_t>(seed) : 0x9e3779b9u;
        seeded_ = true;
    }
    // xorshift32: cheap, and its own, so effects never move a draw the game makes elsewhere.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The top 24 bits fit a float exactly; divided by 2^23 they run from 0 to just under 2, so the
    // result lies from -1 up to but not including 1.
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
}

double ParticleSystem::now() const {
    return time().preciseTime();
}

// The ring gets its size at the first burst, so a later change of capacity does not resize it.
// When it is full, new particles overwrite the oldest, even ones still alive.
void ParticleSystem::emit(const ParticleBurst& burst) {
    if (capacity <= 0 || burst.count <= 0 || burst.lifetime <= 0) return;
    if (pool_.empty()) pool_.resize(static_cast<std::size_t>(capacity));
    const double born = now();
    for (int i = 0; i < burst.count; ++i) {
        Particle& p = pool_[next_];
        next_ = (next_ + 1) % pool_.size();
        p.position = burst.position + spread(burst.positionSpread, random(), random(), random());
        p.velocity = burst.velocity + spread(burst.velocitySpread, random(), random(), random());
        p.born = born;
        // The floor of 0.01 keeps the division by life in stateAt() valid, however large the
        // spread.
        p.life = std::max(burst.lifetime + burst.lifetimeSpread * random(), 0.01f);
        const float scale = std::max(1 + burst.sizeSpread * random(), 0.0f);
        p.startSize = burst.startSize * scale;
        p.endSize = burst.endSize * scale;
        p.startColour = burst.startColour;
        p.endColour = burst.endColour;
        p.tint = burst.tint;
        p.gravity = burst.gravity;
        // A negative drag becomes zero and so takes the branch without drag in stateAt().
        p.drag = std::max(burst.drag, 0.0f);
        p.floor = burst.floor;
        p.angle = 180 * random();
        p.spin = burst.spin * random();
        p.shape = burst.shape;
    }
}

ParticleSystem::State ParticleSystem::stateAt(const Particle& p, double at) const {
    const float age = static_cast<float>(at - p.born);
    const Vec3 g{0, -p.gravity, 0};
    State s;
    if (p.drag > 0) {
        // dv/dt = g − drag·v, solved: the speed relaxes toward g/drag.
        const float k = p.drag;
        // `reach` is the distance covered per unit of starting speed. With drag 2 at age 1, e is
        // 0.135 and reach 0.432, so a speed of 10 has carried the particle 4.32 instead of 10.
        const float e = std::exp(-k * age);
        const float reach = (1 - e) / k;
        s.position = p.position + p.velocity * reach + g * ((age - reach) / k);
        s.velocity = g / k + (p.velocity - g / k) * e;
    } else {
        s.position = p.position + p.velocity * age + g * (0.5f * age * age);
        s.velocity = p.velocity + g * age;
    }
    // Only the returned state is held at the floor; the stored particle keeps its starting values.
    if (s.position.y < p.floor) {
        s.position.y = p.floor;
        s.velocity = {};
    }
    const float t = clamp01(age / p.life);
    s.size = lerp(p.startSize, p.endSize, t);
    s.angle = p.angle + p.spin * age;
    Color start = p.startColour, end = p.endColour;
    // The tint replaces the colour at both ends but keeps each end's alpha, so the particle still
    // fades as its burst asked.
    if (p.tint) {
        const Color tint = p.tint->colour();
        start = {tint.r, tint.g, tint.b, start.a};
        end = {tint.r, tint.g, tint.b, end.a};
    }
    s.colour = Color::lerp(start, end, t);
    s.shape = p.shape;
    return s;
}

void ParticleSystem::states(std::vector<State>& out) const {
    out.clear();
    if (pool_.empty()) return;
    const double at = now();
    // From the oldest slot round to the newest.
    for (std::size_t k = 0; k < pool_.size(); ++k) {
        // next_ is the slot to be overwritten next, so in a full ring it holds the oldest
        // particle.
        const Particle& p = pool_[(next_ + k) % pool_.size()];
        if (alive(p, at)) out.push_back(stateAt(p, at));
    }
}

int ParticleSystem::liveCount() const {
    const double at = now();
    return static_cast<int>(
        std::count_if(pool_.begin(), pool_.end(), [&](const Particle& p) { return alive(p, at); }));
}

void ParticleSystem::clear() {
    // The slots and next_ stay in place, so the next burst carries on round the ring without a new
    // allocation.
    for (Particle& p : pool_) p.life = 0;
}

void ParticleSystem::submit(WorldPass& pass) {
    states(drawn_);
    if (drawn_.empty()) return;
    // Made only once there is something to draw, and only if no texture has been set already.
    if (!puffTexture) puffTexture = makePuff();
    for (const State& s : drawn_) {
        if (s.colour.a <= 0 || s.size <= 0) continue;
        const float half = 0.5f * s.size;
        switch (s.shape) {
            case ParticleShape::Puff:
                pass.addBillboard(s.position, {1, 0, 0}, half, half, s.colour, puffTexture.get(), true);
                break;
            case ParticleShape::Spark:
                // The length grows with speed: size 0.2 at speed 10 gives a half length of 0.1 +
                // 0.15 = 0.25, with a half width of 0.03.
                pass.addBillboard(s.position, s.velocity, half + 0.5f * kStreakSeconds * s.velocity.length(),
                                  half * kSparkWidth, s.colour, nullptr);
                break;
            case ParticleShape::Chip: {
                // The angle is kept in degrees and turned into the direction of the chip's axis,
                // so its spin shows as a rotation.
                const float a = s.angle * kDegToRad;
                pass.addBillboard(s.position, {std::cos(a), std::sin(a), 0}, half, half, s.colour, nullptr);
                break;
            }
        }
    }
}

}  // namespace engine

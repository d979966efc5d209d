#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/renderer.h"

namespace engine {

class Texture;

/// A colour worked out only when a particle wearing it is first drawn (one read off a picture,
/// say), so a run that draws nothing never pays for it. Bursts share it; it is worked out once.
class ParticleTint {
public:
    virtual ~ParticleTint() = default;
    Color colour() const;

private:
    virtual Color workOut() const = 0;
    mutable Color colour_;
    mutable bool known_ = false;
};

/// How a particle is drawn; every shape faces the camera.
enum class ParticleShape {
    Puff,   ///< a soft round dot (dust, spray, smoke, flame)
    Spark,  ///< a thin streak along its motion, longer the faster it goes
    Chip,   ///< a small solid square that tumbles (debris)
};

/// One burst of particles. Each particle draws its start, speed, life, size and turn from the
/// ranges given here, with the system's own generator.
struct ParticleBurst {
    int count = 1;
    Vec3 position;                           ///< world units
    Vec3 positionSpread;                     ///< half-extents of the box the particles start in
    Vec3 velocity;                           ///< units per second
    Vec3 velocitySpread;                     ///< half-extents of what is added to `velocity` at random
    float lifetime = 1;                      ///< seconds of game time
    float lifetimeSpread = 0;                ///< ± seconds
    float startSize = 0.2f, endSize = 0.2f;  ///< world units across, over the life
    float sizeSpread = 0;                    ///< ± fraction of the size, per particle
    Color startColour, endColour;            ///< over the life (alpha too: end at 0 to fade out)
    /// When set, the start and end colours take its red, green and blue (keeping their alphas).
    std::shared_ptr<const ParticleTint> tint;
    float gravity = 0;  ///< units/s² downwards; negative rises (smoke, flame)
    float drag = 0;     ///< per second: speed falls as e^(−drag·age)
    float spin = 0;     ///< ± degrees per second a Chip tumbles at
    /// World y a particle stops falling at (debris on the ground); the default never stops it.
    float floor = -std::numeric_limits<float>::infinity();
    ParticleShape shape = ParticleShape::Puff;
};

/// A pooled particle renderer for effects. Particles are plain values in a ring of `capacity`
/// slots, never objects: emitting adds no object, body or collider, may be done from any callback
/// or walk, and costs no allocation once the pool is full (the newest burst takes the oldest
/// slots). A particle's state is a closed form of its age in game time, so a paused game freezes
/// every effect, slow motion slows it, and a frame drawn after many undrawn ones (a headless
/// screenshot) shows each particle where it would be. The random ranges use the system's own
/// generator, never one the game shares.
class ParticleSystem : public Renderer {
public:
    /// Live particles at most; the pool is sized on the first burst, so set it before.
    int capacity = 256;
    int seed = 1;  ///< the generator's start, for the same effects in every run
    /// Drawn on every Puff (a soft dot); null builds a round one on first use.
    std::shared_ptr<Texture> puffTexture;

    /// A live particle as it is at the current game time.
    struct State {
        Vec3 position;
        Vec3 velocity;
        float size = 0;   ///< world units across
        float angle = 0;  ///< degrees
        Color colour;
        ParticleShape shape = ParticleShape::Puff;
    };

    void emit(const ParticleBurst& burst);
    /// The live particles at the current game time, oldest first (replaces `out`'s contents).
    void states(std::vector<State>& out) const;
    /// Particles still alive at the current game time.
    int liveCount() const;
    /// Removes every particle.
    void clear();

    void submit(WorldPass& pass) override;

private:
    struct Particle {
        Vec3 position, velocity;
        double born = 0;  ///< game time
        float life = 0;
        float startSize = 0, endSize = 0;
        Color startColour, endColour;
        std::shared_ptr<const ParticleTint> tint;
        float gravity = 0, drag = 0, floor = 0;
        float angle = 0, spin = 0;  ///< degrees, degrees/s
        ParticleShape shape = ParticleShape::Puff;
    };
    /// A number in [−1, 1).
    float random();
    bool alive(const Particle& p, double at) const { return p.life > 0 && at - p.born < p.life; }
    State stateAt(const Particle& p, double at) const;
    double now() const;

    std::vector<Particle> pool_;
    std::vector<State> drawn_;  // reused by submit
    std::size_t next_ = 0;      // the oldest slot once the pool is full
    std::uint32_t state_ = 0;
    bool seeded_ = false;
};

}  // namespace engine

/*
 * Checks how a particle system moves, ages and colours its particles, and that the offscreen
 * renderer shows them. The first fixture has no renderer: a test emits bursts, steps the engine in
 * sixtieths of a second and reads the particles back as states. The second adds a renderer and a
 * camera, steps one frame at a time and reads the middle pixel of the captured picture. Both hold
 * references into their own engine, so their members are built in declared order, engine first.
 * Bursts come from small helpers that tests adjust before emitting.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/core.h"
#include "engine/render/render.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60;

class Particles : public ::testing::Test {
protected:
    Engine engine;
    Scene& scene = engine.newScene("particles");
    ParticleSystem& particles = scene.createObject("Effect").addComponent<ParticleSystem>();

    std::vector<ParticleSystem::State> states() const {
        std::vector<ParticleSystem::State> out;
        particles.states(out);
        return out;
    }
    // Steps whole frames until the time is used up. The small margin absorbs rounding in the
    // running sum, so half a second is 30 frames and not sometimes 31.
    void run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kFrame) engine.frame(kFrame);
    }
};

// One particle that lives two seconds; tests that run for one second therefore see it exactly half
// way through its life.
ParticleBurst moving(float x = 0) {
    ParticleBurst b;
    b.count = 1;
    b.position = {x, 0, 0};
    b.velocity = {1, 2, 0};
    b.gravity = 3;
    b.lifetime = 2;
    return b;
}

TEST_F(Particles, MoveOnGameTimeFreezeWhilePausedAndSlowDownInSlowMotion) {
    particles.emit(moving());
    run(0.5f);
    const Vec3 before = states().at(0).position;
    EXPECT_GT(before.x, 0.4f) << "it moves with game time";

    engine.time().setTimeScale(0);
    run(1);
    ASSERT_EQ(states().size(), 1u);
    EXPECT_EQ(states()[0].position, before) << "a paused game freezes it";
    // Emitting still works at time scale zero: the new particle joins the frozen one, and neither
    // has aged.
    particles.emit(moving());
    EXPECT_EQ(particles.liveCount(), 2);

    engine.time().setTimeScale(0.25f);
    run(1);
    // One real second at a quarter speed is 0.25 s of game time, and at one unit a second along x
    // that is 0.25 units. Entry 0 is still the first particle, then 0.75 s old.
    EXPECT_NEAR(states().at(0).position.x - before.x, 0.25f, 0.02f) << "a quarter of real time passed";
}

// Three bursts of three make nine particles for four places. The last four stay: one from the
// burst at 2 and all three at 3.
TEST_F(Particles, AFullPoolKeepsTheNewestAndNothingOutlivesItsLife) {
    particles.capacity = 4;
    for (float x : {1.0f, 2.0f, 3.0f}) {
        ParticleBurst b = moving(x);
        b.count = 3;
        b.velocity = {};
        b.gravity = 0;
        particles.emit(b);
    }
    std::vector<float> xs;
    for (const ParticleSystem::State& s : states()) xs.push_back(s.position.x);
    EXPECT_EQ(xs, (std::vector<float>{2, 3, 3, 3})) << "oldest first, the first burst's gone";
    EXPECT_EQ(particles.liveCount(), 4);

    run(2.1f);
    EXPECT_EQ(particles.liveCount(), 0);
    EXPECT_TRUE(states().empty());
}

TEST_F(Particles, MotionFollowsGravityDragAndTheFloor) {
    struct Case {
        float gravity, drag, floor;
    };
    // A floor at −100 is never reached in 0.6 s. With gravity 9.8 and no drag the height would be
    // 0.6 − 1.764 = −1.164, so the floor at −0.5 does stop the last case.
    const Case cases[] = {{0, 0, -100}, {9.8f, 0, -100}, {-2, 3, -100}, {9.8f, 1.5f, -100}, {9.8f, 0, -0.5f}};
    const float age = 0.6f;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "gravity " << c.gravity << " drag " << c.drag << " floor " << c.floor);
        particles.clear();
        ParticleBurst b = moving();
        b.velocity = {3, 1, -1};
        b.gravity = c.gravity;
        b.drag = c.drag;
        b.floor = c.floor;
        particles.emit(b);
        // The age is measured on the engine's clock, so the reference below covers the time that
        // really passed, not the nominal 0.6 s.
        const double start = engine.time().preciseTime();
        run(age);
        const float t = static_cast<float>(engine.time().preciseTime() - start);
        // Stepped in small steps: dv/dt = (0, −gravity, 0) − drag·v, resting on the floor.
        Vec3 p = b.position, v = b.velocity;
        // Steps of about 0.03 ms keep the reference's own error near 1e-4, well inside the 2e-3
        // allowed.
        const int steps = 20000;
        const float dt = t / steps;
        for (int i = 0; i < steps; ++i) {
            v += (Vec3{0, -c.gravity, 0} - v * c.drag) * dt;
            p += v * dt;
        }
        // Clamping once at the end is enough, since a particle pulled down through the floor does
        // not rise again. Only the height is held: x and z go on as if there were no floor.
        p.y = std::max(p.y, c.floor);
        const ParticleSystem::State s = states().at(0);
        EXPECT_NEAR(s.position.x, p.x, 2e-3f);
        EXPECT_NEAR(s.position.y, p.y, 2e-3f);
        EXPECT_NEAR(s.position.z, p.z, 2e-3f);
    }
}

// After one of its two seconds each value is midway: size 1 + (3 − 1) / 2 = 2, and red, blue and
// alpha 0.5.
TEST_F(Particles, SizeAndColourRunFromStartToEndOverTheLife) {
    ParticleBurst b = moving();
    b.startSize = 1;
    b.endSize = 3;
    b.startColour = {1, 0, 0, 1};
    b.endColour = {0, 0, 1, 0};
    particles.emit(b);
    run(1);
    const ParticleSystem::State s = states().at(0);
    EXPECT_NEAR(s.size, 2, 0.02f);
    EXPECT_NEAR(s.colour.r, 0.5f, 0.01f);
    EXPECT_NEAR(s.colour.b, 0.5f, 0.01f);
    EXPECT_NEAR(s.colour.a, 0.5f, 0.01f);
}

// Reading the states counts as drawing here. The tint's own alpha of 0.9 must not show: the
// burst's runs from 0.8 to 0 and is 0.4 at half life.
TEST_F(Particles, ATintIsWorkedOutOnceWhenFirstDrawnAndKeepsTheBurstsAlphas) {
    struct Counted : ParticleTint {
        mutable int asked = 0;
        Color workOut() const override {
            ++asked;
            return {0.2f, 0.4f, 0.6f, 0.9f};
        }
    };
    auto tint = std::make_shared<Counted>();
    ParticleBurst b = moving();
    b.startColour = {1, 1, 1, 0.8f};
    b.endColour = {1, 1, 1, 0};
    b.tint = tint;
    particles.emit(b);
    particles.emit(b);
    run(1);
    EXPECT_EQ(tint->asked, 0) << "nothing drawn, nothing worked out";
    for (const ParticleSystem::State& s : states()) {
        EXPECT_EQ(s.colour.r, 0.2f);
        EXPECT_EQ(s.colour.g, 0.4f);
        EXPECT_EQ(s.colour.b, 0.6f);
        EXPECT_NEAR(s.colour.a, 0.4f, 0.01f) << "half way from the start's alpha to the end's";
    }
    // A second read must reuse the colour already worked out, so the count stays at one.
    states();
    EXPECT_EQ(tint->asked, 1) << "shared by both bursts, worked out once";
}

// The first two systems keep the default seed and differ only in their object; the third gets its
// seed before emitting. Spread in both position and velocity gives the seed something to change.
TEST_F(Particles, TheSameSeedGivesTheSameBurst) {
    ParticleSystem& twin = scene.createObject("Twin").addComponent<ParticleSystem>();
    ParticleSystem& other = scene.createObject("Other").addComponent<ParticleSystem>();
    other.seed = 2;
    ParticleBurst b = moving();
    b.count = 5;
    b.velocitySpread = {1, 1, 1};
    b.positionSpread = {1, 1, 1};
    for (ParticleSystem* p : {&particles, &twin, &other}) p->emit(b);
    run(0.3f);
    std::vector<ParticleSystem::State> a, c, d;
    particles.states(a);
    twin.states(c);
    other.states(d);
    ASSERT_EQ(a.size(), 5u);
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position, c[i].position);
        EXPECT_NE(a[i].position, d[i].position);
    }
}

// Drawn by a camera at z = −10 looking along +z.
class DrawnParticles : public ::testing::Test {
protected:
    static constexpr int kSize = 160;
    Engine engine;
    Render& render = engine.emplace<Render>(Backend::Offscreen, kSize, kSize);
    Scene& scene = engine.newScene("drawn");
    // Built by a lambda called on the spot, because the reference needs a camera that is already
    // placed; the scene must be declared above it.
    Camera& camera = [this]() -> Camera& {
        Object& o = scene.createObject("Cam");
        o.transform().setPosition({0, 0, -10});
        Camera& c = o.addComponent<Camera>();
        c.backgroundColor = {0, 0, 0, 1};
        return c;
    }();
    ParticleSystem& particles = scene.createObject("Effect").addComponent<ParticleSystem>();

    // Steps a frame first so that the capture includes what was just emitted or cleared. The
    // origin lies straight ahead of the camera, so it lands on this pixel.
    Color centre() {
        engine.frame(kFrame);
        return render.capture()->pixel(kSize / 2, kSize / 2);
    }
    // Size and colour are the same at both ends of the life, so the particle's age does not affect
    // the pixel.
    ParticleBurst still(ParticleShape shape, Vec3 at) {
        ParticleBurst b;
        b.position = at;
        b.lifetime = 5;
        b.startSize = b.endSize = 1;
        b.startColour = b.endColour = {1, 1, 1, 1};
        b.shape = shape;
        return b;
    }
};

TEST_F(DrawnParticles, EveryShapeShowsWhereItIsButNotRightAtTheLens) {
    for (ParticleShape shape : {ParticleShape::Puff, ParticleShape::Spark, ParticleShape::Chip}) {
        SCOPED_TRACE(static_cast<int>(shape));
        particles.clear();
        // The empty picture is checked first, so the brightness found next can only come from the
        // particle.
        EXPECT_LT(centre().r, 0.05f);
        particles.emit(still(shape, {0, 0, 0}));
        EXPECT_GT(centre().r, 0.5f) << "drawn over the background";
        particles.clear();
        particles.emit(still(shape, {0, 0, -9.5f}));
        EXPECT_LT(centre().r, 0.05f) << "half a unit from the camera it would cover the screen";
    }
}

}  // namespace
}  // namespace engine

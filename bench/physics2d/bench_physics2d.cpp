// The cost of one 2D physics step for a two-wheeled rig riding a 500-segment terrain chain: through
// the engine's components, and the same bodies driven through the library directly. The difference
// is what the wrapper adds (teleport checks, pose write-back, contact diffing).

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

#include "engine/core/core.h"
#include "engine/physics2d/physics2d.h"
#include "rig2d.h"

namespace {

using namespace engine;

constexpr int kSegments = 500;
// The rig reaches the end of the terrain after about 4,000 steps; start again before that.
constexpr int kStepsPerRide = 2500;

struct OurRide {
    Engine engine;
    Physics2D& physics = engine.emplace<Physics2D>();
    rig2d::Rig rig = rig2d::build(engine.newScene("ride"), kSegments);
};

/// Steps a ride of type R, starting a fresh one (untimed) before it runs off the terrain.
template <class R, class Step>
void ride(benchmark::State& state, Step step) {
    auto r = std::make_unique<R>();
    int steps = 0;
    for (auto _ : state) {
        if (++steps == kStepsPerRide) {
            state.PauseTiming();
            r = std::make_unique<R>();
            steps = 0;
            state.ResumeTiming();
        }
        step(*r);
    }
}

void stepOurs(OurRide& r) {
    rig2d::drive(r.rig);
    r.physics.fixedStep(Time::kFixedStep);
    r.physics.deliverContacts();
}

void BM_StepOurs(benchmark::State& state) {
    ride<OurRide>(state, stepOurs);
}
BENCHMARK(BM_StepOurs)->Unit(benchmark::kMicrosecond);

/// The whole engine frame around the same step (one fixed step per 0.02 s frame).
void BM_FrameOurs(benchmark::State& state) {
    ride<OurRide>(state, [](OurRide& r) {
        rig2d::drive(r.rig);
        r.engine.frame(Time::kFixedStep);
    });
}
BENCHMARK(BM_FrameOurs)->Unit(benchmark::kMicrosecond);

/// The same rig built on the library by hand, as the components build it.
struct DirectRide {
    b2World world{b2Vec2(0, -9.81f)};
    b2Body* body = nullptr;
    b2Body* back = nullptr;
    b2Body* front = nullptr;

    DirectRide() {
        world.SetAllowSleeping(false);
        std::vector<b2Vec2> ground;
        for (Vec2 p : rig2d::terrain(kSegments)) ground.push_back({p.x, p.y});
        std::reverse(ground.begin(), ground.end());
        std::size_t n = ground.size();
        b2ChainShape chain;
        chain.CreateChain(ground.data(), static_cast<int32>(n), ground[0] + (ground[0] - ground[1]),
                          ground[n - 1] + (ground[n - 1] - ground[n - 2]));
        b2BodyDef groundDef;
        world.CreateBody(&groundDef)->CreateFixture(&chain, 0);

        b2PolygonShape box;
        box.SetAsBox(rig2d::kBodySize.x / 2, rig2d::kBodySize.y / 2);
        body = dynamic(rig2d::kStart, box, rig2d::kBodyMass, 0.4f);
        b2CircleShape circle;
        circle.m_radius = rig2d::kWheelRadius;
        back = dynamic(rig2d::kStart + rig2d::kBackAnchor, circle, rig2d::kWheelMass, 0.9f);
        front = dynamic(rig2d::kStart + rig2d::kFrontAnchor, circle, rig2d::kWheelMass, 0.9f);
        joint(back, rig2d::kBackAnchor, 90);
        joint(front, rig2d::kFrontAnchor, 105);
    }

    b2Body* dynamic(Vec2 at, const b2Shape& shape, float mass, float friction) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(at.x, at.y);
        def.angularDamping = 0.05f;
        b2Body* b = world.CreateBody(&def);
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.density = 1;
        fixture.friction = friction;
        b->CreateFixture(&fixture);
        b2MassData data;
        b->GetMassData(&data);
        data.I *= mass / data.mass;
        data.mass = mass;
        b->SetMassData(&data);
        return b;
    }

    void joint(b2Body* wheel, Vec2 anchor, float degrees) {
        b2WheelJointDef def;
        def.bodyA = body;
        def.bodyB = wheel;
        def.localAnchorA.Set(anchor.x, anchor.y);
        def.localAnchorB.SetZero();
        def.localAxisA.Set(std::cos(degrees * kDegToRad), std::sin(degrees * kDegToRad));
        def.enableLimit = true;
        def.lowerTranslation = -0.25f;
        def.upperTranslation = 0.25f;
        b2LinearStiffness(def.stiffness, def.damping, rig2d::kSpringHz, rig2d::kDampingRatio, body, wheel);
        world.CreateJoint(&def);
    }

    void step() {
        b2Vec2 d = front->GetPosition() - back->GetPosition();
        float length = d.Length();
        if (length > 0 && body->GetLinearVelocity().x < rig2d::kTopSpeed)
            body->ApplyForceToCenter((rig2d::kDriveForce / length) * d, true);
        world.Step(Time::kFixedStep, Physics2D::kVelocityIterations, Physics2D::kPositionIterations);
    }
};

void BM_StepDirect(benchmark::State& state) {
    ride<DirectRide>(state, [](DirectRide& r) {
        r.step();
        benchmark::DoNotOptimize(r.body->GetPosition());
    });
}
BENCHMARK(BM_StepDirect)->Unit(benchmark::kMicrosecond);

/// Both rides in lockstep, each step timed on its own, so load on the machine hits both alike.
/// Counters: µs per step of each and their ratio.
void BM_OursOverDirect(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    auto ours = std::make_unique<OurRide>();
    auto direct = std::make_unique<DirectRide>();
    Clock::duration oursTime{}, directTime{};
    int steps = 0;
    for (auto _ : state) {
        if (++steps == kStepsPerRide) {
            ours = std::make_unique<OurRide>();
            direct = std::make_unique<DirectRide>();
            steps = 0;
        }
        auto t0 = Clock::now();
        stepOurs(*ours);
        auto t1 = Clock::now();
        direct->step();
        auto t2 = Clock::now();
        oursTime += t1 - t0;
        directTime += t2 - t1;
    }
    auto us = [&](Clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count() / static_cast<double>(state.iterations());
    };
    state.counters["ours_us"] = us(oursTime);
    state.counters["direct_us"] = us(directTime);
    state.counters["ratio"] = us(oursTime) / us(directTime);
}
BENCHMARK(BM_OursOverDirect)->Unit(benchmark::kMicrosecond);

}  // namespace

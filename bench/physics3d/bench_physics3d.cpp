// A 15-body hinged ragdoll falling onto a 100-triangle mesh, through Physics3D and through Bullet
// directly with the same bodies, shapes, hinges and step. Reports microseconds per fixed step.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/core.h"
#include "engine/physics3d/physics3d.h"

namespace {

using engine::Vec3;

// Builds the same ragdoll and ground twice from shared tables, once as engine components and once
// as plain Bullet objects, and times both falling. The fall template drives all three benchmarks:
// it makes a scene, runs the steps on it and destroys it, with only the steps timed. The engine's
// scene is stepped either through its physics alone or through whole frames. A change to the
// bodies, hinges or step on one side needs the same change on the other, or the results no longer
// compare.
constexpr int kSteps = 150;  // three seconds: the fall, the tumble and most of the settling

struct Part {
    // A parent must stand earlier in the table than its children, since both scenes look it up
    // among the bodies already made.
    int parent;     // index of the part it hangs from, -1 for the hips
    Vec3 position;  // world
    bool alongX;    // capsule axis: x (arms, feet) or y
    // The height includes both round ends; DirectScene takes 2 * radius off it for Bullet.
    float radius, height;
    Vec3 hinge;  // world hinge point with the parent
};

const std::vector<Part>& ragdoll() {
    static const std::vector<Part> parts = {
        {-1, {0, 3.0f, 0}, false, 0.15f, 0.4f, {}},                  // hips
        {0, {0, 3.4f, 0}, false, 0.14f, 0.4f, {0, 3.2f, 0}},         // spine
        {1, {0, 3.8f, 0}, false, 0.15f, 0.4f, {0, 3.6f, 0}},         // chest
        {2, {0, 4.12f, 0}, false, 0.06f, 0.25f, {0, 4.0f, 0}},       // neck
        {3, {0, 4.4f, 0}, false, 0.13f, 0.3f, {0, 4.25f, 0}},        // head
        {2, {0.4f, 3.9f, 0}, true, 0.07f, 0.45f, {0.18f, 3.9f, 0}},  // upper arms
        {5, {0.85f, 3.9f, 0}, true, 0.06f, 0.45f, {0.62f, 3.9f, 0}},
        {2, {-0.4f, 3.9f, 0}, true, 0.07f, 0.45f, {-0.18f, 3.9f, 0}},
        {7, {-0.85f, 3.9f, 0}, true, 0.06f, 0.45f, {-0.62f, 3.9f, 0}},
        {0, {0.15f, 2.6f, 0}, false, 0.09f, 0.5f, {0.15f, 2.85f, 0}},  // legs
        {9, {0.15f, 2.1f, 0}, false, 0.07f, 0.5f, {0.15f, 2.35f, 0}},
        {10, {0.25f, 1.8f, 0}, true, 0.05f, 0.25f, {0.15f, 1.85f, 0}},
        {0, {-0.15f, 2.6f, 0}, false, 0.09f, 0.5f, {-0.15f, 2.85f, 0}},
        {12, {-0.15f, 2.1f, 0}, false, 0.07f, 0.5f, {-0.15f, 2.35f, 0}},
        {13, {-0.05f, 1.8f, 0}, true, 0.05f, 0.25f, {-0.15f, 1.85f, 0}},
    };
    return parts;
}

/// A bumpy strip of 10 × 5 quads, 100 triangles.
std::shared_ptr<engine::Mesh> groundMesh() {
    // Six rows of 11 vertices with x running fastest, so the vertex at (x, z) has index z * 11 +
    // x. The strip is centred on the origin in x and z.
    auto mesh = std::make_shared<engine::Mesh>("ground");
    for (int z = 0; z <= 5; ++z)
        for (int x = 0; x <= 10; ++x)
            mesh->vertices.push_back({static_cast<float>(x) - 5,
                                      0.2f * std::sin(static_cast<float>(x * 3 + z)),
                                      static_cast<float>(z) - 2.5f});
    for (std::uint32_t z = 0; z < 5; ++z)
        for (std::uint32_t x = 0; x < 10; ++x) {
            // The first quad has a = 0, b = 1, c = 11, d = 12 and gives the triangles 0, 11, 1 and
            // 1, 11, 12. Both wind the same way, with their normals upwards.
            const std::uint32_t a = z * 11 + x, b = a + 1, c = a + 11, d = c + 1;
            mesh->indices.insert(mesh->indices.end(), {a, c, b, b, c, d});
        }
    return mesh;
}

// In degrees, as the engine's hinge takes them; DirectScene converts them to radians.
constexpr float kMinAngle = -60, kMaxAngle = 60;

struct OurScene {
    engine::Engine engine;
    // Must stay below engine: members are initialised in the order of declaration, and this one is
    // created through it.
    engine::Physics3D& physics = engine.emplace<engine::Physics3D>();
    // Filled in table order, so a part's parent index is also an index into this vector.
    std::vector<engine::Object*> objects;

    OurScene() {
        engine::Scene& scene = engine.newScene("bench");
        scene.createObject("Ground").addComponent<engine::MeshCollider3D>().mesh = groundMesh();
        for (const Part& p : ragdoll()) {
            engine::Object& o = scene.createObject("Part");
            o.transform().setPosition(p.position);
            auto& body = o.addComponent<engine::Rigidbody3D>();
            auto& capsule = o.addComponent<engine::CapsuleCollider3D>();
            capsule.radius = p.radius;
            capsule.height = p.height;
            capsule.direction = p.alongX ? engine::CapsuleDirection::X : engine::CapsuleDirection::Y;
            if (p.parent >= 0) {
                auto& hinge = o.addComponent<engine::HingeJoint3D>();
                hinge.connectedBody =
                    objects[static_cast<std::size_t>(p.parent)]->getComponent<engine::Rigidbody3D>();
                // The parts are placed without rotation, so a plain subtraction gives the local
                // anchor. For the spine, y is 3.2 - 3.4 = -0.2.
                hinge.anchor = p.hinge - p.position;
                hinge.axis = {0, 0, 1};
                hinge.useLimits = true;
                hinge.minAngle = kMinAngle;
                hinge.maxAngle = kMaxAngle;
            }
            (void)body;
            objects.push_back(&o);
        }
    }
};

/// Times kSteps steps of a fresh scene of type S per iteration (building and tearing down untimed).
template <class S, class Step>
void fall(benchmark::State& state, Step step) {
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration starts from the same upright pose, not from a ragdoll that has already
        // settled.
        auto scene = std::make_unique<S>();
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) step(*scene);
        state.PauseTiming();
        // Destroyed here while the clock is stopped; left to the end of the scope, the teardown
        // would be timed.
        scene.reset();
        state.ResumeTiming();
    }
    // The rate is 150e-6 * iterations / seconds, and inverting it gives microseconds per step. An
    // iteration of 3 ms gives 0.003 / 150e-6 = 20.
    state.counters["us_per_step"] =
        benchmark::Counter(static_cast<double>(kSteps) * 1e-6,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Physics3DStep(benchmark::State& state) {
    fall<OurScene>(state, [](OurScene& s) {
        s.physics.fixedStep(engine::Time::kFixedStep);
        s.physics.deliverContacts();
        benchmark::DoNotOptimize(s.objects.back()->transform().position());
    });
}
BENCHMARK(BM_Physics3DStep)->Unit(benchmark::kMillisecond);

void BM_EngineFrame(benchmark::State& state) {
    fall<OurScene>(state, [](OurScene& s) {
        // The frame lasts as long as one fixed step, to match the single step per call of the
        // other two benchmarks.
        s.engine.frame(engine::Time::kFixedStep);
        benchmark::DoNotOptimize(s.objects.back()->transform().position());
    });
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMillisecond);

/// The same bodies written straight against Bullet, as a user of the library would.
struct DirectScene {
    // The order of these members matters: the world holds pointers to the four objects above it,
    // so they must be built before it and destroyed after it.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btTriangleMesh triangles;
    std::unique_ptr<btBvhTriangleMeshShape> groundShape;
    std::unique_ptr<btRigidBody> ground;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btHingeConstraint>> hinges;
    std::vector<btTransform> poses;

    DirectScene() {
        world.setGravity(btVector3(0, -9.81f, 0));
        const auto mesh = groundMesh();
        // Three indices make one triangle, and v(k) reads corner k of the current one.
        for (std::size_t i = 0; i < mesh->indices.size(); i += 3) {
            auto v = [&](std::size_t k) {
                const Vec3 p = mesh->vertices[mesh->indices[i + k]];
                return btVector3(p.x, p.y, p.z);
            };
            triangles.addTriangle(v(0), v(1), v(2));
        }
        groundShape = std::make_unique<btBvhTriangleMeshShape>(&triangles, true);
        // A mass of 0 makes the body static in Bullet.
        ground = std::make_unique<btRigidBody>(0, nullptr, groundShape.get());
        world.addRigidBody(ground.get());
        for (const Part& p : ragdoll()) {
            // Bullet measures a capsule between the centres of its round ends. The hips give 0.4 -
            // 2 * 0.15 = 0.1; the lower bound of 0 covers a part shorter than its two ends.
            const float cylinder = std::max(0.0f, p.height - 2 * p.radius);
            if (p.alongX)
                shapes.push_back(std::make_unique<btCapsuleShapeX>(p.radius, cylinder));
            else
                shapes.push_back(std::make_unique<btCapsuleShape>(p.radius, cylinder));
            btVector3 inertia;
            // The mass of 1 used here must agree with the one passed to the construction info
            // below.
            shapes.back()->calculateLocalInertia(1, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shapes.back().get(), inertia);
            info.m_angularDamping = 0.05f;
            // With no motion state, the body takes its starting pose from this field.
            info.m_startWorldTransform.setOrigin(btVector3(p.position.x, p.position.y, p.position.z));
            bodies.push_back(std::make_unique<btRigidBody>(info));
            world.addRigidBody(bodies.back().get());
            // The hips have no parent and so no hinge, but their body is already in the world by
            // now.
            if (p.parent < 0) continue;
            btRigidBody& a = *bodies.back();
            btRigidBody& b = *bodies[static_cast<std::size_t>(p.parent)];
            btTransform frame;
            frame.setIdentity();
            frame.setOrigin(btVector3(p.hinge.x, p.hinge.y, p.hinge.z));
            // Each body needs the hinge frame in its own space. Bullet turns the hinge about the
            // frame's z axis, which the identity rotation leaves along world z, like the axis in
            // OurScene.
            hinges.push_back(std::make_unique<btHingeConstraint>(
                a, b, a.getWorldTransform().inverse() * frame, b.getWorldTransform().inverse() * frame));
            hinges.back()->setLimit(kMinAngle * engine::kDegToRad, kMaxAngle * engine::kDegToRad);
            // The flag turns off collisions between the two linked bodies, whose capsules overlap
            // at the joint.
            world.addConstraint(hinges.back().get(), true);
        }
        poses.resize(bodies.size());
    }
    // The hinges, bodies and shapes are declared after the world, so they are destroyed before it,
    // while it holds only raw pointers to them. Everything is taken out first, the hinges before
    // the bodies they join.
    ~DirectScene() {
        for (auto& h : hinges) world.removeConstraint(h.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
        world.removeRigidBody(ground.get());
    }
    void step() {
        // The time passed equals the substep length, so each call makes exactly one step.
        world.stepSimulation(0.02f, 1, 0.02f);
        // Copying the poses out makes reading the results part of the timed step.
        for (std::size_t i = 0; i < bodies.size(); ++i) poses[i] = bodies[i]->getWorldTransform();
    }
};

void BM_DirectBullet(benchmark::State& state) {
    fall<DirectScene>(state, [](DirectScene& s) {
        s.step();
        benchmark::DoNotOptimize(s.poses.back());
    });
}
BENCHMARK(BM_DirectBullet)->Unit(benchmark::kMillisecond);

}  // namespace

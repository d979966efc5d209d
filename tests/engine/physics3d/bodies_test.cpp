/*
 * Runs small scenes through the physics components and checks where bodies end up, how fast they
 * move, whether they sleep and what rays and triggers report. Most tests place objects with the
 * World3D helpers, step the world a set number of times and read the result back from transforms,
 * bodies or the journal. A step is 0.02 s, so 150 steps are 3 s. Changes made between steps are
 * part of what is tested, so their order matters. The determinism test builds its own engine
 * twice, because both runs must start from nothing.
 */
#include <cstring>

#include "world3d.h"

namespace engine::test {
namespace {

using Bodies = World3D;

// A 10 x 10 square at height y, made of two triangles that share the diagonal from vertex 0 to
// vertex 2. Both are wound so that their normal, by the cross product of their edges, points up.
// Each call returns a new mesh, so a test may alter its own.
std::shared_ptr<Mesh> groundMesh(float y) {
    auto mesh = std::make_shared<Mesh>("ground");
    mesh->vertices = {{-5, y, -5}, {5, y, -5}, {5, y, 5}, {-5, y, 5}};
    mesh->indices = {0, 2, 1, 0, 3, 2};
    return mesh;
}

struct GroundCase {
    const char* name;
    float meshY;         // height of the mesh's vertices
    float objectY;       // of the mesh's object
    float parentScale;   // uniform scale of the mesh object's parent
    float expectedRest;  // centre of a unit box resting on it
};

class Ground : public World3D, public ::testing::WithParamInterface<GroundCase> {};

TEST_P(Ground, BoxFallsOntoAStaticMeshAndRestsOnIt) {
    const GroundCase& c = GetParam();
    Object& holder = object("Holder", {0, 0, 0});
    holder.transform().setLocalScale({c.parentScale, c.parentScale, c.parentScale});
    Object& ground = object("Ground", {0, c.objectY, 0}, &holder);
    ground.addComponent<MeshCollider3D>().mesh = groundMesh(c.meshY);
    // Starts 2 m above its resting place; the fall takes about 0.64 s of the 3 s stepped, which
    // leaves time to settle before the speed is checked.
    Object& crate = object("Crate", {0, c.expectedRest + 2, 0});
    auto& body = crate.addComponent<Rigidbody3D>();
    box(crate, {1, 1, 1});
    step(150);
    EXPECT_NEAR(crate.transform().position().y, c.expectedRest, 0.03f);
    EXPECT_LT(body.velocity().length(), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Cases, Ground,
                         ::testing::Values(GroundCase{"Flat", 0, 0, 1, 0.5f},
                                           GroundCase{"Raised", 0, 1, 1, 1.5f},
                                           GroundCase{"ScaledByParent", 0.25f, 0, 2, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Bodies, BadMeshesAreLoggedAndCollideWithNothing) {
    // Opened before the colliders exist, so a message is caught whether it is logged on adding
    // them or on stepping.
    log::Capture capture;
    object("Empty", {0, 0, 0}).addComponent<MeshCollider3D>();
    auto broken = groundMesh(0);
    // The mesh has four vertices, so index 9 is out of range and the only triangle is unusable.
    broken->indices = {0, 2, 9};
    object("Broken", {0, 0, 0}).addComponent<MeshCollider3D>().mesh = broken;
    Object& crate = object("Crate", {0, 1, 0});
    crate.addComponent<Rigidbody3D>();
    box(crate, {1, 1, 1});
    step(25);
    EXPECT_TRUE(capture.contains("MeshCollider3D on \"Empty\": no mesh triangles"));
    EXPECT_TRUE(capture.contains("MeshCollider3D on \"Broken\": 1 triangles index past the vertices"));
    // In 0.5 s of free fall the crate drops about 1.3 m from its start at 1. On a working ground
    // it would have stopped at 0.5.
    EXPECT_LT(crate.transform().position().y, 0.0f) << "nothing left to stand on";
}

// With mass 2 and a push of 10, Force gives 10 / 2 * 0.02 = 0.1, Impulse gives 10 / 2 = 5 as it
// does not depend on the step, and VelocityChange gives 10 as it ignores the mass too.
struct ForceCase {
    const char* name;
    ForceMode3D mode;
    float expectedSpeed;  // after one step, mass 2, force 10
};

class Forces : public World3D, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(Forces, ModesScaleByMassAndStep) {
    Object& o = object("Puck", {0, 0, 0});
    auto& body = o.addComponent<Rigidbody3D>();
    body.mass = 2;
    body.useGravity = false;
    o.addComponent<SphereCollider3D>();
    body.addForce({10, 0, 0}, GetParam().mode);
    step();
    EXPECT_NEAR(body.velocity().x, GetParam().expectedSpeed, 1e-4f);
    body.addTorque({0, 0, 3}, ForceMode3D::VelocityChange);
    // Read with no step in between: a velocity change must show on the body at once.
    EXPECT_NEAR(body.angularVelocity().z, 3.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, Forces,
                         ::testing::Values(ForceCase{"Force", ForceMode3D::Force, 0.1f},
                                           ForceCase{"Impulse", ForceMode3D::Impulse, 5},
                                           ForceCase{"VelocityChange", ForceMode3D::VelocityChange, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Bodies, OneCollisionGroupPassesThroughItselfAndStandsOnOthers) {
    // Each crate falls onto a kinematic slab (a body) and a static floor (a body-less collider);
    // a shared non-zero group lets it through, any other group stops it on the slab.
    struct Case {
        int crateGroup, slabGroup, floorGroup;
        float restY;  // crate centre
    };
    // The slab's top is at 1 and the floor's at 0, so a crate rests at 1.5 or 0.5. The first row
    // shows that group 0 shared by all still collides. In the third the crate passes the slab but
    // lands on the floor, and in the last it passes both; -99 only marks that it never rests.
    const Case cases[] = {{0, 0, 0, 1.5f}, {1, 2, 2, 1.5f}, {1, 1, 2, 0.5f}, {1, 1, 1, -99}};
    std::vector<Object*> crates;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Columns stand 10 m apart and are 2 m wide, so the cases cannot touch each other.
        const float x = 10.0f * static_cast<float>(i);
        Object& slab = object("Slab", {x, 0.5f, 0});
        kinematicBody(slab).collisionGroup = cases[i].slabGroup;
        box(slab, {2, 1, 2});
        // The floor has no body to hold a group, so it is set on the collider that box() returns.
        box(object("Floor", {x, -0.5f, 0}), {2, 1, 2}).collisionGroup = cases[i].floorGroup;
        Object& crate = object("Crate", {x, 3, 0});
        crate.addComponent<Rigidbody3D>().collisionGroup = cases[i].crateGroup;
        box(crate, {1, 1, 1});
        crates.push_back(&crate);
    }
    step(150);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const float y = crates[i]->transform().position().y;
        if (cases[i].restY < -10)
            EXPECT_LT(y, -5.0f) << "case " << i;
        else
            EXPECT_NEAR(y, cases[i].restY, 0.05f) << "case " << i;
    }
}

TEST_F(Bodies, KinematicWreckKeepsItsVelocityAndForceWhenItTurnsDynamic) {
    Object& wreck = object("Wreck", {0, 10, 0});
    auto& body = kinematicBody(wreck);
    body.mass = 10;
    box(wreck, {1, 1, 1});
    step(10);
    // Compared exactly, since a body that nothing moves must keep its height to the last bit.
    EXPECT_EQ(wreck.transform().position().y, 10.0f) << "kinematic bodies ignore gravity";
    // The order a crash uses: velocity while still kinematic, then dynamic, then a force.
    body.setVelocity({4, 0, 0});
    body.isKinematic = false;
    body.addForce({500, 2000, 0});
    step();
    // The force adds 500 / 10 * 0.02 = 1 to the 4 set earlier, so x is 5. For y it adds 4 and
    // gravity takes 0.196, leaving about 3.8. Losing either the velocity or the force at the
    // switch would miss these values.
    EXPECT_NEAR(body.velocity().x, 4 + 500.0f / 10 * 0.02f, 1e-3f);
    EXPECT_NEAR(body.velocity().y, 2000.0f / 10 * 0.02f - 9.81f * 0.02f, 1e-3f);
}

TEST_F(Bodies, ABodyOutOfTheSimulationIsNeitherHitNorTouchedAndComesBackWhereItsObjectIs) {
    Object& zone = object("Zone", {5, 0, 0});
    box(zone, {2, 2, 2}, true);
    logOn(zone);
    // A rider carried by code, with a trigger of its own riding on it.
    Object& carrier = object("Carrier", {0, 0, 0});
    Object& rider = object("Rider", {0, 0, 0}, &carrier);
    auto& body = kinematicBody(rider);
    // Set before the first step, so the body has not been in the world when the first ray is cast.
    body.simulated = false;
    rider.addComponent<SphereCollider3D>().radius = 0.5f;
    box(object("Badge", {0, 0, 0}, &rider), {0.2f, 0.2f, 0.2f}, true);
    const Ray downAtStart{{0, 10, 0}, {0, -1, 0}};
    const Ray downInZone{{5, 10, 0}, {0, -1, 0}};
    step(2);
    EXPECT_FALSE(physics.raycast(downAtStart)) << "neither the body nor its trigger is in the world";
    // Moves only the parent; the rider and its badge get their new world pose through the
    // hierarchy.
    carrier.transform().setPosition({5, 0, 0});
    step(2);
    EXPECT_TRUE(journal.empty()) << "carried into the zone unseen";
    // The last argument leaves triggers out. Without it the ray would hit the zone itself, which
    // surrounds this spot.
    EXPECT_FALSE(physics.raycast(downInZone, Physics3D::kUnlimited, Physics3D::kAllLayers, false));

    body.simulated = true;
    step();
    // The leading 5 is the step of the event: 2 + 2 + 1. The badge is a trigger as well and adds
    // no entry of its own.
    EXPECT_EQ(journal, (std::vector<std::string>{"5 Zone enter Rider"}));
    const auto hit = physics.raycast(downInZone, Physics3D::kUnlimited, Physics3D::kAllLayers, false);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->object(), &rider) << "back in at its object's pose";
    EXPECT_NEAR(hit->point.y, 0.5f, 1e-4f);
    // Nothing may be left at the old place, where the rider stood when it was created.
    EXPECT_FALSE(physics.raycast(downAtStart, Physics3D::kUnlimited, Physics3D::kAllLayers, false));
}

TEST_F(Bodies, ABodyTakenOutOfTheSimulationTakesTheTriggerRidingOnItAlong) {
    Object& zone = object("Zone", {5, 0, 0});
    box(zone, {2, 2, 2}, true);
    logOn(zone);
    Object& rider = object("Rider", {0, 0, 0});
    auto& body = kinematicBody(rider);
    rider.addComponent<SphereCollider3D>().radius = 0.5f;
    box(object("Badge", {0, 0, 0}, &rider), {0.2f, 0.2f, 0.2f}, true);
    const Ray down{{0, 10, 0}, {0, -1, 0}};
    step(2);
    // Shows that the ray does hit while the body is simulated, so the miss below can only come
    // from taking it out.
    ASSERT_TRUE(physics.raycast(down));
    body.simulated = false;
    step(2);
    EXPECT_FALSE(physics.raycast(down)) << "neither the body nor the trigger riding on it stays behind";
    // Moved into the zone only after leaving the simulation; had the sphere stayed in the world,
    // the zone would log an enter.
    rider.transform().setPosition({5, 0, 0});
    step(2);
    EXPECT_TRUE(journal.empty()) << "carried into the zone unseen";
}

TEST_F(Bodies, ACollidersBodyFollowsTheHierarchy) {
    // A body without a shape of its own stands on the floor only while a collider hangs under it,
    // and a body joining above a collider takes it over.
    box(object("Floor", {0, -0.5f, 0}), {4, 1, 4});
    Object& crate = object("Crate", {0, 3, 0});
    crate.addComponent<Rigidbody3D>();
    Object& shell = object("Shell", {20, 0, 0});
    box(shell, {1, 1, 1});
    // Lets the shell exist as a collider without a body first, so that the next lines test a
    // change of owner and not a first setup.
    step();
    shell.setParent(&crate, false);
    // Centres the shell on the crate, so the crate's centre comes to rest half a box, 0.5, above
    // the floor's top at 0.
    shell.transform().setLocalPosition({0, 0, 0});
    step(100);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f) << "the shell became the crate's shape";
    // The crate keeps its body but loses its only shape. Two seconds of falling take it far below
    // -5.
    shell.setParent(nullptr);
    step(100);
    EXPECT_LT(crate.transform().position().y, -5.0f) << "without it the crate falls through";

    Object& holder = object("Holder", {10, 3, 0});
    Object& part = object("Part", {10, 3, 0}, &holder);
    box(part, {1, 1, 1});
    // The part has to be in the world on its own before a body appears above it.
    step();
    holder.addComponent<Rigidbody3D>();
    step(100);
    EXPECT_LT(holder.transform().position().y, -5.0f) << "the new body carries its part down with it";
    EXPECT_EQ(part.getComponent<BoxCollider3D>()->attachedRigidbody(), holder.getComponent<Rigidbody3D>());
}

TEST_F(Bodies, ObjectsMovedByCodeTeleportDynamicBodiesAndLeadKinematicOnes) {
    Object& ball = object("Ball", {0, 5, 0});
    auto& dynamicBody = ball.addComponent<Rigidbody3D>();
    ball.addComponent<SphereCollider3D>();
    Object& paddle = object("Paddle", {-3, 0, 0});
    kinematicBody(paddle);
    box(paddle, {1, 1, 1});
    Object& puck = object("Puck", {0, 0, 0});
    auto& puckBody = puck.addComponent<Rigidbody3D>();
    // Without gravity the puck stays at the paddle's height until it is hit.
    puckBody.useGravity = false;
    puck.addComponent<SphereCollider3D>().radius = 0.25f;
    step(5);
    ball.transform().setPosition({20, 50, 0});
    // Taken after the move and before the step, so it is the speed the teleport has to preserve.
    const Vec3 fallSpeed = dynamicBody.velocity();
    step();
    EXPECT_NEAR(ball.transform().position().x, 20, 1e-4f);
    // Gravity changes the speed first and the new speed then moves the ball, hence the step's
    // gravity inside the brackets.
    EXPECT_NEAR(ball.transform().position().y, 50 + (fallSpeed.y - 9.81f * 0.02f) * 0.02f, 1e-3f)
        << "a teleport keeps the velocity";
    // The paddle goes from -3 to 1 in moves of 0.1 m per step, which is 5 m/s. A kinematic body
    // led this way passes its speed on to what it hits, where a plain teleport would not.
    for (int i = 1; i <= 40; ++i) {
        paddle.transform().setPosition({-3 + 0.1f * static_cast<float>(i), 0, 0});
        step();
    }
    EXPECT_NEAR(paddle.transform().position().x, 1, 1e-5f);
    // The paddle ends centred on 1 and is 1 wide, so its front face is at 1.5 and the puck's
    // centre must be beyond it.
    EXPECT_GT(puck.transform().position().x, 1.5f) << "the paddle pushed the puck ahead of it";
    EXPECT_GT(puckBody.velocity().x, 1.0f);
}

TEST_F(Bodies, AStillKinematicBodySleepsAndItsNextMoveWakesItWithThatMovesVelocity) {
    Object& lift = object("Lift", {0, 0, 0});
    auto& body = kinematicBody(lift);
    box(lift, {2, 0.2f, 2});
    step(3);
    EXPECT_TRUE(body.isSleeping()) << "it stood still";
    lift.transform().setPosition({0, 0.1f, 0});
    step();
    EXPECT_FALSE(body.isSleeping());
    // The velocity comes from the distance moved in the step: 0.1 / 0.02 = 5 m/s, with no trace of
    // the time spent asleep.
    EXPECT_NEAR(body.velocity().y, 0.1f / Time::kFixedStep, 1e-3f);
}

TEST_F(Bodies, ACrateRestingOnAStillKinematicBodyIsKeptAwakeByIt) {
    Object& lift = object("Lift", {0, 0, 0});
    auto& liftBody = kinematicBody(lift);
    box(lift, {2, 0.2f, 2});
    // Starts 0.05 above its rest height, which is half the lift, 0.1, plus half the crate, 0.25.
    Object& crate = object("Crate", {0, 0.4f, 0});
    auto& crateBody = crate.addComponent<Rigidbody3D>();
    box(crate, {0.5f, 0.5f, 0.5f});
    step(250);  // twice Bullet's time to fall asleep
    EXPECT_NEAR(crate.transform().position().y, 0.35f, 0.05f) << "it rests on the lift";
    EXPECT_FALSE(crateBody.isSleeping());
    // The lift alone would be asleep after a few steps, as the test above shows; with a crate on
    // it, both stay awake.
    EXPECT_FALSE(liftBody.isSleeping());
}

/// A few bodies, a mesh, a hinge and a moving trigger: the same run twice gives the same bits.
std::vector<float> runScene() {
    // Everything is created in here and dies with the call, so the second run inherits no state
    // from the first.
    Engine engine;
    engine.emplace<Physics3D>();
    Scene& scene = engine.newScene("d");
    scene.createObject("Ground").addComponent<MeshCollider3D>().mesh = groundMesh(0);
    std::vector<Object*> parts;
    Rigidbody3D* previous = nullptr;
    for (int i = 0; i < 6; ++i) {
        Object& o = scene.createObject("Part" + std::to_string(i));
        o.transform().setPosition({0.6f * static_cast<float>(i), 3 + 0.1f * static_cast<float>(i), 0});
        o.transform().setEulerAngles({0, 0, 10.0f * static_cast<float>(i)});
        auto& body = o.addComponent<Rigidbody3D>();
        body.continuousCollision = true;
        auto& capsule = o.addComponent<CapsuleCollider3D>();
        capsule.radius = 0.2f;
        capsule.height = 0.6f;
        capsule.direction = CapsuleDirection::X;
        // The first part has nothing to hang on, so six parts make five hinges. Each anchor lies
        // 0.3 to the left, half the spacing of 0.6, near the joint with the part before.
        if (previous) {
            auto& hinge = o.addComponent<HingeJoint3D>();
            hinge.connectedBody = previous;
            hinge.anchor = {-0.3f, 0, 0};
            hinge.axis = {0, 0, 1};
            hinge.useLimits = true;
        }
        previous = &body;
        parts.push_back(&o);
    }
    Object& sweeper = scene.createObject("Sweeper");
    auto& trigger = sweeper.addComponent<BoxCollider3D>();
    trigger.isTrigger = true;
    std::vector<float> poses;
    for (int frame = 0; frame < 200; ++frame) {
        // Sweeps from -2 to 1.98 over the 200 frames, moved by code before each frame so that both
        // runs see it at the same places.
        sweeper.transform().setPosition({-2 + 0.02f * static_cast<float>(frame), 0.5f, 0});
        engine.frame(Time::kFixedStep);
        for (Object* o : parts) {
            const Vec3 p = o->transform().position();
            const Quat q = o->transform().rotation();
            // Seven floats a part, position first and then rotation. The check on the chain's
            // height relies on this order.
            poses.insert(poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
    }
    return poses;
}

TEST(Determinism, TheSameRunGivesBitIdenticalPoses) {
    const std::vector<float> first = runScene();
    const std::vector<float> second = runScene();
    ASSERT_EQ(first.size(), second.size());
    // Compares bytes and not values: == would take 0 and -0 as equal and let a small difference
    // between the runs slip by. The sizes have to match first, as the first one sets how much is
    // read from both.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
    // The last seven floats are the final pose of the last part, so the sixth from the end is its
    // y. It started at 3.5.
    EXPECT_LT(first[first.size() - 6], 1.0f) << "the chain fell onto the ground";
}

}  // namespace
}  // namespace engine::test

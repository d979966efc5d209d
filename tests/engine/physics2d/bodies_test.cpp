/*
 * Checks how a 2D body and its object drive each other: switching between kinematic and dynamic,
 * frozen axes, teleports, mass, and moves that push or carry other bodies. The usual pattern is to
 * set up objects, run fixed steps and compare the pose or velocity with a value worked out by
 * hand. Those values rest on a step of 0.02 s, so 50 steps are one second. Gravity and angular
 * drag are set to zero where they would blur the arithmetic. The last test does the same for
 * objects turned 180 degrees about y, whose shapes and anchors must be mirrored.
 */
#include <cmath>

#include "world2d.h"

namespace test2d {
namespace {

using Bodies2D = World2D;

TEST_F(Bodies2D, KinematicSwitchingStopsAndRestartsGravity) {
    Rigidbody2D& body = ball("Body", {0, 10});
    body.setKinematic(true);
    body.setVelocity({1, 0});
    // 50 steps of 0.02 s at 1 unit per second give the expected x of 1.
    steps(50);
    EXPECT_NEAR(body.position().x, 1, 1e-4f) << "a kinematic body keeps its velocity";
    EXPECT_EQ(body.position().y, 10) << "and ignores gravity";

    body.setKinematic(false);
    steps(25);
    EXPECT_LT(body.position().y, 9) << "dynamic again, it falls";
    EXPECT_LT(body.velocity().y, -4);

    body.setKinematic(true);
    // Read after the switch, so the check below is about the ten kinematic steps and not about
    // what the switch itself does to the falling speed.
    Vec2 v = body.velocity();
    steps(10);
    EXPECT_EQ(body.velocity(), v) << "kinematic again, nothing accelerates it";
    EXPECT_EQ(body.mass(), 1) << "the set mass survives the switches";
}

// One setup and its outcome: the last three flags say whether x, y and the rotation should have
// changed after the run, not whether they are frozen.
struct FreezeCase {
    const char* name;
    RigidbodyConstraints2D constraints;
    bool kinematic;
    bool xMoves, yMoves, turns;
};

class Constraints2D : public World2D, public ::testing::WithParamInterface<FreezeCase> {};

TEST_P(Constraints2D, HoldTheFrozenAxes) {
    const FreezeCase& c = GetParam();
    // The start is away from zero on x, y and rotation, so an axis that is reset to zero instead
    // of held fails as well.
    Object& o = place("Body", {1, 2}, 10);
    o.addComponent<BoxCollider2D>().setSize({1, 0.5f});
    auto& body = o.addComponent<Rigidbody2D>();
    body.setKinematic(c.kinematic);
    body.setConstraints(c.constraints);
    EXPECT_EQ(body.constraints(), c.constraints);
    for (int i = 0; i < 30; ++i) {
        body.addForce({30, 0});
        // Pushing up at a point 0.5 to the right of the centre of mass both lifts and turns: 0.5 x
        // 20 gives a counter-clockwise torque of 10. Together with the force along x, it leaves no
        // free axis at rest.
        body.addForceAtPosition({0, 20}, body.worldCenterOfMass() + Vec2{0.5f, 0});
        if (c.kinematic) {
            // The kinematic cases are driven by velocities, to show that the constraints hold
            // against these too.
            body.setVelocity({2, 1});
            body.setAngularVelocity(90);
        }
        steps(1);
    }
    EXPECT_EQ(body.position().x != 1, c.xMoves) << "x " << body.position().x;
    EXPECT_EQ(body.position().y != 2, c.yMoves) << "y " << body.position().y;
    // Position is compared exactly, but rotation gets a small tolerance, so rounding in the angle
    // does not count as a turn.
    EXPECT_EQ(std::fabs(body.rotation() - 10) > 1e-3f, c.turns) << "rotation " << body.rotation();
    // The object follows the body, frozen or not.
    EXPECT_NEAR(at(o).x, body.position().x, 1e-5f);
    EXPECT_NEAR(at(o).y, body.position().y, 1e-5f);
}

using F = RigidbodyConstraints2D;
// The case name becomes part of the test name, where GoogleTest accepts only letters, digits and
// underscores, and each name must be unique.
INSTANTIATE_TEST_SUITE_P(
    Cases, Constraints2D,
    ::testing::Values(FreezeCase{"None", F::None, false, true, true, true},
                      FreezeCase{"X", F::FreezePositionX, false, false, true, true},
                      FreezeCase{"Y", F::FreezePositionY, false, true, false, true},
                      FreezeCase{"Rotation", F::FreezeRotation, false, true, true, false},
                      FreezeCase{"XAndRotation", F::FreezePositionX | F::FreezeRotation, false, false, true,
                                 false},
                      FreezeCase{"All", F::FreezeAll, false, false, false, false},
                      FreezeCase{"KinematicAll", F::FreezeAll, true, false, false, false},
                      FreezeCase{"KinematicY", F::FreezePositionY, true, true, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Bodies2D, ObjectMovedByCodeTeleportsItsBodyAndKeepsItsDepthAndTilt) {
    physics.setGravity({0, 0});
    Object& o = place("Body", {0, 0});
    o.transform().setPosition({0, 0, 4});
    o.addComponent<CircleCollider2D>();
    auto& body = o.addComponent<Rigidbody2D>();
    body.setAngularDrag(0);
    body.setAngularVelocity(45);
    steps(1);
    // One step of 0.02 s at 45 degrees per second is 0.9 degrees.
    EXPECT_NEAR(body.rotation(), 0.9f, 1e-4f);
    EXPECT_NEAR(o.transform().eulerAngles().z, 0.9f, 1e-3f);
    EXPECT_EQ(o.transform().position().z, 4) << "depth is the object's own";

    o.transform().setPosition({5, -3, 4});
    o.transform().setEulerAngles({0, 0, 90});
    // The new pose is taken over first and the step is then simulated from it, which is why the
    // rotation ends at 90 + 0.9 and not at 90.
    steps(1);
    EXPECT_NEAR(body.position().x, 5, 1e-5f);
    EXPECT_NEAR(body.position().y, -3, 1e-5f);
    EXPECT_NEAR(body.rotation(), 90.9f, 1e-3f);
    EXPECT_NEAR(body.angularVelocity(), 45, 1e-3f) << "a teleport keeps the velocity";
}

TEST_F(Bodies2D, WritingThePoseKeepsTheTurnsAboutXAndY) {
    physics.setGravity({0, 0});
    Object& o = place("Tilted", {0, 0});
    o.transform().setEulerAngles({20, 30, 0});
    o.addComponent<CircleCollider2D>();
    auto& body = o.addComponent<Rigidbody2D>();
    body.setAngularDrag(0);
    body.setAngularVelocity(50);
    // One second at 50 degrees per second. Only the turn about z may change; the object's 20 and
    // 30 degrees about x and y must survive every write of the pose.
    steps(50);
    Vec3 e = o.transform().eulerAngles();
    EXPECT_NEAR(e.x, 20, 1e-3f);
    EXPECT_NEAR(e.y, 30, 1e-3f);
    EXPECT_NEAR(e.z, 50, 1e-2f);
    EXPECT_NEAR(body.rotation(), 50, 1e-2f);
}

TEST_F(Bodies2D, CollidersMoveBetweenTheirBodyAndStaticAsTheBodyComesAndGoes) {
    Object& o = place("Crate", {0, 5});
    auto& shape = o.addComponent<BoxCollider2D>();
    auto& body = o.addComponent<Rigidbody2D>();
    // The collider was added first, so adding the body has to pick up colliders that already
    // exist.
    EXPECT_EQ(shape.attachedRigidbody(), &body);
    steps(5);
    float y = body.position().y;
    EXPECT_LT(y, 5);

    body.setEnabled(false);
    // The change shows at once, with no step in between.
    EXPECT_EQ(shape.attachedRigidbody(), nullptr);
    steps(5);
    EXPECT_EQ(at(o).y, y) << "without its body the crate is static";
    // The ray runs from x = -3 to x = 2 at the crate's height, so it crosses the crate at x = 0.
    ASSERT_TRUE(physics.raycast({-3, y}, {1, 0}, 5)) << "and still there to hit";

    body.setEnabled(true);
    EXPECT_EQ(shape.attachedRigidbody(), &body);
    steps(5);
    EXPECT_LT(at(o).y, y) << "back on its body it falls again";
}

TEST_F(Bodies2D, MassAndCentreOfMassAreWhatWasSet) {
    physics.setGravity({0, 0});
    Object& o = place("Body", {0, 0});
    auto& shape = o.addComponent<BoxCollider2D>();
    shape.setSize({2, 1});
    // With an area of 2 this density would make a mass of 14; the explicit mass of 5 has to win.
    shape.setDensity(7);
    auto& body = o.addComponent<Rigidbody2D>();
    body.setMass(5);
    body.setAngularDrag(0);
    body.setCenterOfMass({0.5f, 0});
    steps(1);
    EXPECT_EQ(body.mass(), 5);
    EXPECT_NEAR(body.worldCenterOfMass().x, 0.5f, 1e-6f);

    // An impulse through the centre of mass moves the body without turning it: its mass is 5 kg.
    body.addForceAtPosition({0, 10}, body.worldCenterOfMass(), ForceMode2D::Impulse);
    steps(1);
    // The impulse of 10 divided by the mass of 5 gives a velocity of 2.
    EXPECT_NEAR(body.velocity().y, 2, 1e-4f);
    EXPECT_NEAR(body.angularVelocity(), 0, 1e-4f);

    // Turning happens about the centre of mass, which stays put.
    body.setVelocity({0, 0});
    // Taken afresh because the impulse has already carried the body upward. The centre of mass
    // lies 0.5 from the object's origin, so turning about the origin instead would shift it
    // visibly.
    Vec2 centre = body.worldCenterOfMass();
    body.setAngularVelocity(90);
    steps(50);
    EXPECT_NEAR(body.rotation(), 90, 0.5f);
    EXPECT_NEAR(body.worldCenterOfMass().x, centre.x, 1e-3f);
    EXPECT_NEAR(body.worldCenterOfMass().y, centre.y, 1e-3f);
}

TEST_F(Bodies2D, KinematicMovePositionArrivesInOneStepAndPushes) {
    physics.setGravity({0, 0});
    Rigidbody2D& pusher = ball("Pusher", {0, 0}, 0.5f);
    pusher.setKinematic(true);
    Rigidbody2D& target = ball("Target", {1.2f, 0}, 0.5f);
    // The pusher's surface would end at x = 1 while the target's begins at 0.7, so the move cannot
    // finish without touching the target.
    pusher.movePosition({0.5f, 0});
    steps(1);
    EXPECT_NEAR(pusher.position().x, 0.5f, 1e-5f);
    EXPECT_EQ(pusher.velocity(), (Vec2{0, 0})) << "the move's velocity lasts one step";
    steps(3);
    EXPECT_GT(target.position().x, 1.2f) << "the move pushed the ball in its way";
}

/// A platform moved by code each step, as a lift is, with a box standing on it.
struct Lift {
    Object* platform;
    Rigidbody2D* body;
    Rigidbody2D* load;
};

TEST_F(Bodies2D, KinematicBodyFollowingItsObjectCarriesWhatStandsOnIt) {
    // Both ways of moving the platform run the same scene, each in its own engine, so that the
    // teleported run shows what following adds.
    for (bool follows : {true, false}) {
        SCOPED_TRACE(follows ? "following" : "teleported");
        Engine e;
        e.emplace<Physics2D>();
        Scene& s = e.newScene("lift");
        Object& platform = s.createObject("Platform");
        platform.addComponent<BoxCollider2D>().setSize({4, 0.2f});
        Rigidbody2D& body = platform.addComponent<Rigidbody2D>();
        body.setKinematic(true);
        body.setFollowsTransform(follows);
        Object& crate = s.createObject("Crate");
        // The platform's top is at 0.1 and the crate's half height is 0.5, so 0.6 is the resting
        // distance between centres. The limit of 0.58 used below allows an overlap of 0.02.
        crate.transform().setPosition({0, 0.6f, 0});
        crate.addComponent<BoxCollider2D>().setSize({1, 1});
        Rigidbody2D& load = crate.addComponent<Rigidbody2D>();
        for (int i = 0; i < 25; ++i) e.frame(Time::kFixedStep);  // the crate settles

        const float speed = 1.5f;  // units per second, upward
        float lowestGap = 1, fastest = 0;
        for (int i = 0; i < 100; ++i) {
            Vec3 p = platform.transform().position();
            // The platform moves only through its transform. The body has to derive a velocity
            // from the change if it is to carry the crate.
            platform.transform().setPosition({p.x, p.y + speed * Time::kFixedStep, p.z});
            e.frame(Time::kFixedStep);
            const float gap = load.position().y - body.position().y;
            lowestGap = std::min(lowestGap, gap);
            fastest = std::max(fastest, load.velocity().y);
        }
        if (follows) {
            EXPECT_NEAR(body.position().y, 100 * speed * Time::kFixedStep, 1e-3f);
            EXPECT_NEAR(load.velocity().y, speed, 0.05f) << "the crate rides up at the lift's speed";
            EXPECT_GT(lowestGap, 0.58f) << "the lift never sinks into the crate";
            EXPECT_EQ(body.velocity(), (Vec2{0, 0})) << "the move's velocity lasts one step";
        } else {
            // Without a velocity of its own the platform ends up overlapping the crate, so the gap
            // falls below 0.58, and the crate gets only the speed of being pushed out, under 0.75.
            EXPECT_LT(fastest, 0.5f * speed) << "a teleported platform only shoves the crate out of itself";
            EXPECT_LT(lowestGap, 0.58f);
        }
    }
}

TEST_F(Bodies2D, KinematicBodyFollowingItsObjectTurnsTheShortWayAndPushes) {
    physics.setGravity({0, 0});
    Object& arm = place("Arm", {0, 0}, 350);
    arm.addComponent<BoxCollider2D>().setSize({6, 0.3f});
    Rigidbody2D& body = arm.addComponent<Rigidbody2D>();
    body.setKinematic(true);
    body.setFollowsTransform(true);
    // At x = 2.5 the arm's middle line rises from about -0.44 at 350 degrees to 0.44 at 10
    // degrees, so it sweeps into the ball, whose lowest point is at 0.35.
    Rigidbody2D& target = ball("Target", {2.5f, 0.6f}, 0.25f);
    steps(1);

    float turned = 0;
    for (int i = 0; i < 20; ++i) {
        arm.transform().setEulerAngles({0, 0, 351.0f + static_cast<float>(i)});
        const float before = body.rotation();
        steps(1);
        // Summing the steps exposes a wrong turn at the wrap: 20 steps of 1 degree make 20, but
        // one jump back from 360 to 0 would pull the sum to -340.
        turned += body.rotation() - before;
    }
    EXPECT_NEAR(turned, 20, 0.01f) << "350 to 10 degrees is 20 degrees counter-clockwise, not 340 back";
    EXPECT_NEAR(arm.transform().eulerAngles().z, 10, 0.01f);
    EXPECT_GT(target.velocity().length(), 0.1f) << "the turning arm swept the ball along";
}

}  // namespace
}  // namespace test2d

namespace test2d {
namespace {

using Mirrored2D = World2D;

// A vehicle turned round to ride toward −x: its shapes, joint anchors and centre of mass are
// mirrored in the 2D world, and its transform turns as its body does.
TEST_F(Mirrored2D, TurnedRoundObjectIsTheMirrorImageOfItsPlane) {
    physics.setGravity({0, 0});
    Object& ramp = place("Ramp", {0, 0});
    ramp.transform().setEulerAngles({0, 180, 0});
    ramp.addComponent<PolygonCollider2D>().setPoints({{0, 0}, {2, 0}, {0, 1}});
    steps(1);
    // The half turn sends the corner at x = 2 to x = -2. The sloping side is therefore hit at x =
    // -0.5, and nothing lies under x = 0.5.
    EXPECT_TRUE(physics.raycast({-0.5f, 2}, {0, -1}, 3)) << "the shape's +x side lies at −x";
    EXPECT_FALSE(physics.raycast({0.5f, 2}, {0, -1}, 3));

    Object& frame = place("Frame", {0, 5});
    frame.transform().setEulerAngles({0, 180, 0});
    frame.addComponent<BoxCollider2D>().setSize({0.5f, 0.5f});
    auto& body = frame.addComponent<Rigidbody2D>();
    body.setCenterOfMass({1, 0});
    Rigidbody2D& wheel = ball("Wheel", {-3, 5});
    auto& joint = frame.addComponent<WheelJoint2D>();
    // Mirrored, this anchor falls at x = -3, exactly on the wheel, so the joint has nothing to
    // correct. Left unmirrored it would be 6 units away and drag the wheel off.
    joint.setAnchor({3, 0});
    joint.setAutoConfigureConnectedAnchor(false);
    joint.setConnectedAnchor({0, 0});
    joint.setConnectedBody(&wheel);
    steps(2);
    EXPECT_NEAR(body.worldCenterOfMass().x, -1, 1e-4f);
    EXPECT_NEAR(wheel.position().x, -3, 1e-3f) << "the anchor lies on the mirrored side";

    // The velocity is set again before each step because the attached wheel resists the turn. The
    // checks therefore compare with the rotation reached, not with 45 degrees.
    for (int i = 0; i < 25; ++i) {
        body.setAngularVelocity(90);  // degrees per second, counter-clockwise in the world
        steps(1);
    }
    const Vec3 along = frame.transform().right();  // the frame's local +x, at −x when turned round
    EXPECT_GT(body.rotation(), 5);
    // For a rotation of 40 the local x axis points at 220 degrees. atan2 reports that as -140, and
    // adding 360 brings it back to 220 = 180 + 40.
    EXPECT_NEAR(std::atan2(along.y, along.x) * kRadToDeg + 360, 180 + body.rotation(), 0.5f)
        << "the drawn frame turns with its body";
    EXPECT_NEAR(frame.transform().eulerAngles().z, 360 - body.rotation(), 0.5f)
        << "its own turn runs clockwise";
}

}  // namespace
}  // namespace test2d

/*
 * Steps a 2D world and checks what wheel and hinge joints do to the bodies they join. The wheel
 * tests build the rig2d rig, let it settle or drive it, and compare body poses with the joints'
 * own readings; the hinge tests swing a 4 m bar from the world or from a body. The last two tests
 * ride the rig for 3000 steps in an engine of their own and boil the poses down to one hash.
 */
#include <cmath>

#include "engine/core/pose_hash.h"
#include "rig2d.h"

#include "world2d.h"

namespace test2d {
namespace {

using Joints2D = World2D;

TEST_F(Joints2D, SuspensionIsReadModifiedAndWrittenAsAValue) {
    auto rig = rig2d::build(scene, 20);
    auto joints = rig.body->object().getComponents<WheelJoint2D>();
    ASSERT_EQ(joints.size(), 2u);
    // The back wheel's joint is built with angle 90 and the front one with 105, so index 0 is the
    // one on which reading 105 proves the write. Starting from the current value is what carries
    // frequency and damping through setSuspension, which takes the whole struct.
    JointSuspension2D s = joints[0]->suspension();
    s.angle = 105;
    joints[0]->setSuspension(s);
    EXPECT_EQ(joints[0]->suspension().angle, 105);
    EXPECT_EQ(joints[0]->suspension().frequency, rig2d::kSpringHz) << "the other fields stay";
    EXPECT_EQ(joints[0]->suspension().dampingRatio, rig2d::kDampingRatio);
    s.angle = 0;
    EXPECT_EQ(joints[0]->suspension().angle, 105) << "a copy, not a handle";
    steps(10);
    EXPECT_EQ(joints[0]->suspension().angle, 105);
}

// How far the wheel has left its joint's suspension line, in metres.
float offLine(const WheelJoint2D& joint) {
    // Both bodies are dereferenced unchecked, so the joint must still have its own body and a
    // connected one.
    const Rigidbody2D& body = *joint.attachedRigidbody();
    // The suspension angle is relative to the body, so the body's rotation is added before the
    // axis is made.
    float turn = (body.rotation() + joint.suspension().angle) * kDegToRad;
    Vec2 axis{std::cos(turn), std::sin(turn)};
    float r = body.rotation() * kDegToRad;
    Vec2 a = joint.anchor();
    // Turns the local anchor by the body's rotation into world space. Scale is left out, which
    // holds because the rig's objects are unscaled.
    Vec2 anchor =
        body.position() + Vec2{a.x * std::cos(r) - a.y * std::sin(r), a.x * std::sin(r) + a.y * std::cos(r)};
    Vec2 d = joint.connectedBody()->position() - anchor;
    // The cross product with a unit axis is the distance across the line; travel along it does not
    // count. With axis (0, 1) and d (0.3, 0.4) the result is 0.3.
    return std::fabs(d.x * axis.y - d.y * axis.x);
}

TEST_F(Joints2D, WheelJointCarriesAWheelOverABump) {
    // Flat ground with one bump 0.15 m high, its crest at x 6.3 and its foot at 6.6. The wheels
    // start at x 1.4 and 2.6, well before it.
    auto rig = rig2d::build(scene, {{-5, 0}, {6, 0}, {6.3f, 0.15f}, {6.6f, 0}, {40, 0}});
    auto joints = rig.body->object().getComponents<WheelJoint2D>();
    WheelJoint2D& front = *joints[1];
    // The rest height and translation must be read after the rig has settled and before drive()
    // first pushes it, as the later checks are differences from them.
    steps(25);
    float restY = rig.frontWheel->position().y;
    float rest = front.jointTranslation();
    EXPECT_GT(rest, 0) << "the body's weight pushes the wheel up its suspension line";

    float highest = restY, squeezed = rest, worstOffLine = 0;
    // Ends once the back wheel is past x 8, clear of the bump. The cap of 400 steps makes a stuck
    // rig fail the check below instead of looping for ever.
    for (int i = 0; i < 400 && rig.backWheel->position().x < 8; ++i) {
        rig2d::drive(rig);
        steps(1);
        // Height counts only within 0.2 m of the crest, so a hop elsewhere cannot pass for riding
        // over the bump.
        if (std::fabs(rig.frontWheel->position().x - 6.3f) < 0.2f)
            highest = std::max(highest, rig.frontWheel->position().y);
        squeezed = std::max(squeezed, front.jointTranslation());
        for (WheelJoint2D* j : joints) worstOffLine = std::max(worstOffLine, offLine(*j));
    }
    EXPECT_GT(rig.backWheel->position().x, 8) << "both wheels crossed the bump";
    EXPECT_GT(highest, restY + 0.08f) << "the front wheel rode up the bump";
    EXPECT_GT(squeezed, rest + 0.01f) << "the spring took some of the bump";
    EXPECT_LE(squeezed, front.upperTranslation() + 0.01f) << "within the travel limits";
    EXPECT_LT(worstOffLine, 0.01f) << "wheels stay on their suspension lines";
    // A wheel resting on the flat has its centre at its radius, 0.35; 0.3 leaves room for slight
    // sinking in.
    EXPECT_GT(rig.frontWheel->position().y, 0.3f) << "and on top of the ground";
}

TEST_F(Joints2D, DisablingTheJointLetsTheWheelGo) {
    auto rig = rig2d::build(scene, 20);
    steps(20);
    for (WheelJoint2D* j : rig.body->object().getComponents<WheelJoint2D>()) j->setEnabled(false);
    // Stopping the body leaves the wheel's 5 m/s as the difference in speed. The joint holds the
    // wheel about 0.6 m ahead of the body, so a gap of 1.5 m needs the joint gone.
    rig.body->setVelocity({0, 0});
    rig.frontWheel->setVelocity({5, 0});
    steps(40);
    EXPECT_GT(rig.frontWheel->position().x - rig.body->position().x, 1.5f);
}

class Hinges2D : public World2D {
protected:
    struct Pendulum {
        Rigidbody2D* bar;
        HingeJoint2D* hinge;
    };
    /// A 4 m bar pinned at its left end to the world at `pivot`, made with its limits already set.
    Pendulum pendulum(Vec2 pivot, bool limits = false) {
        // The centre goes 2 m right of the pivot and the anchor 2 m left of the centre, so the
        // hinge lies exactly on the pivot and the bar starts level.
        Object& o = place("Bar", {pivot.x + 2, pivot.y});
        o.addComponent<BoxCollider2D>().setSize({4, 0.2f});
        auto& bar = o.addComponent<Rigidbody2D>();
        auto& hinge = o.addComponent<HingeJoint2D>();
        // The range is the same either way; the flag decides whether it is enforced.
        hinge.setLimits(limits, -30, 30);
        hinge.setAnchor({-2, 0});
        return {&bar, &hinge};
    }
};

TEST_F(Hinges2D, SwingsAboutItsPinAndKeepsWithinItsLimits) {
    // Heights are measured from the pin. The bar's centre is 2 m from it, so a free swing bottoms
    // out at -2 and a stop at 30° gives -2 * sin 30° = -1.
    struct Case {
        bool limits;
        float lowestY;  // the bar's lowest height: under the pin without limits, 30° down with them
    };
    float x = 0;  // each case far from the others
    for (Case c : {Case{false, -2}, Case{true, -1}}) {
        SCOPED_TRACE(c.limits ? "with limits" : "free");
        x += 20;
        Pendulum p = pendulum({x, 10}, c.limits);
        // Starts above any height the bar can reach, so the first step replaces it.
        float lowest = 10, worstStretch = 0;
        for (int i = 0; i < 150; ++i) {
            steps(1);
            Vec2 pos = p.bar->position();
            lowest = std::min(lowest, pos.y - 10);
            worstStretch = std::max(worstStretch, std::fabs((pos - Vec2{x, 10}).length() - 2));
            if (c.limits) {
                EXPECT_GE(p.hinge->jointAngle(), -31) << "step " << i;
            }
        }
        EXPECT_TRUE(p.hinge->connected());
        EXPECT_LT(worstStretch, 0.02f) << "the bar stays on its circle round the pin";
        EXPECT_NEAR(lowest, c.lowestY, 0.1f);
    }
}

TEST_F(Hinges2D, ChainBetweenTwoBodiesHoldsAndLetsGoWhenABodyGoes) {
    Object& left = place("Left", {0, 0});
    auto& anchor = left.addComponent<Rigidbody2D>();
    // Kinematic, so the bar's weight cannot drag its anchor down.
    anchor.setKinematic(true);
    Pendulum p = pendulum({0, 0});
    p.hinge->setConnectedBody(&anchor);
    steps(30);
    EXPECT_NEAR((p.bar->position() - anchor.position()).length(), 2, 0.02f) << "the bar hangs from the body";
    engine.destroy(left);
    steps(1);
    // Clears the speed left from the swing, so the drop measured below comes from gravity and not
    // from earlier motion.
    p.bar->setVelocity({0, 0});
    EXPECT_FALSE(p.hinge->connected()) << "the joint went with the body";
    float y = p.bar->position().y;
    steps(20);
    EXPECT_LT(p.bar->position().y, y - 0.5f) << "and the bar falls free";
}

// Builds a fresh engine for each call, so no state passes from one ride to the next. Each step's
// hash seeds the following one, which lets a difference at any step reach the final value.
std::uint64_t rideHash(int steps) {
    Engine engine;
    engine.emplace<Physics2D>();
    Scene& scene = engine.newScene("ride");
    // At kTopSpeed, 3000 steps of 0.02 s cover about 360 m, which fits on the 500 m of terrain.
    auto rig = rig2d::build(scene, 500);
    std::uint64_t hash = PoseHash::kOffsetBasis;
    for (int i = 0; i < steps; ++i) {
        rig2d::drive(rig);
        engine.frame(Time::kFixedStep);
        hash = rig2d::hashPoses(rig, hash);
    }
    // Without these two checks a rig that never moved, or fell off the ground, could still give
    // equal hashes.
    EXPECT_GT(rig.body->position().x, 20) << "the rig rode along the terrain";
    EXPECT_GT(rig.body->position().y, -1) << "and stayed on it";
    return hash;
}

TEST(Determinism2D, ThreeThousandStepsOfAWheeledRigGiveIdenticalPosesInTwoRuns) {
    std::uint64_t first = rideHash(3000);
    std::uint64_t second = rideHash(3000);
    EXPECT_EQ(first, second);
}

// Two runs of one build agree even when a build flag or a physics change moves every pose the
// same way; the stored hash does not. Update it only for a change meant to move the rig.
TEST(Determinism2D, ThreeThousandStepsOfAWheeledRigGiveTheStoredPoseHash) {
    constexpr std::uint64_t kStored = 0x7d963f3b828cb183ull;
    const std::uint64_t hash = rideHash(3000);
    EXPECT_EQ(hash, kStored) << std::hex << "pose hash 0x" << hash << ", stored 0x" << kStored;
}

}  // namespace
}  // namespace test2d

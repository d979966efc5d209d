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
    const Rigidbody2D& body = *joint.attachedRigidbody();
    float turn = (body.rotation() + joint.suspension().angle) * kDegToRad;
    Vec2 axis{std::cos(turn), std::sin(turn)};
    float r = body.rotation() * kDegToRad;
    Vec2 a = joint.anchor();
    Vec2 anchor =
        body.position() + Vec2{a.x * std::cos(r) - a.y * std::sin(r), a.x * std::sin(r) + a.y * std::cos(r)};
    Vec2 d = joint.connectedBody()->position() - anchor;
    return std::fabs(d.x * axis.y - d.y * axis.x);
}

TEST_F(Joints2D, WheelJointCarriesAWheelOverABump) {
    auto rig = rig2d::build(scene, {{-5, 0}, {6, 0}, {6.3f, 0.15f}, {6.6f, 0}, {40, 0}});
    auto joints = rig.body->object().getComponents<WheelJoint2D>();
    WheelJoint2D& front = *joints[1];
    steps(25);
    float restY = rig.frontWheel->position().y;
    float rest = front.jointTranslation();
    EXPECT_GT(rest, 0) << "the body's weight pushes the wheel up its suspension line";

    float highest = restY, squeezed = rest, worstOffLine = 0;
    for (int i = 0; i < 400 && rig.backWheel->position().x < 8; ++i) {
        rig2d::drive(rig);
        steps(1);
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
    EXPECT_GT(rig.frontWheel->position().y, 0.3f) << "and on top of the ground";
}

TEST_F(Joints2D, DisablingTheJointLetsTheWheelGo) {
    auto rig = rig2d::build(scene, 20);
    steps(20);
    for (WheelJoint2D* j : rig.body->object().getComponents<WheelJoint2D>()) j->setEnabled(false);
    rig.body->setVelocity({0, 0});
    rig.frontWheel->setVelocity({5, 0});
    steps(40);
    EXPECT_GT(rig.frontWheel->position().x - rig.body->position().x, 1.5f);
}

std::uint64_t rideHash(int steps) {
    Engine engine;
    engine.emplace<Physics2D>();
    Scene& scene = engine.newScene("ride");
    auto rig = rig2d::build(scene, 500);
    std::uint64_t hash = PoseHash::kOffsetBasis;
    for (int i = 0; i < steps; ++i) {
        rig2d::drive(rig);
        engine.frame(Time::kFixedStep);
        hash = rig2d::hashPoses(rig, hash);
    }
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

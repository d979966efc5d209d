// Bodies at rest fall asleep, and whatever changes their world without a body of its own pushing
// them wakes them: a sleeper left hanging in the air or pinned in place would be a frozen prop.

#include <functional>

#include "world2d.h"

namespace test2d {
namespace {

constexpr int kRest = 150;  // steps: 3 s, long enough for any resting body to fall asleep

/// A ball asleep on a floor, then something happens to its world.
struct WakeCase {
    const char* name;
    bool kinematicFloor;
    std::function<void(Object& floor, Rigidbody2D& ball)> act;
};

class Sleeping2D : public World2D, public ::testing::WithParamInterface<WakeCase> {};

TEST_P(Sleeping2D, SleeperWakesWhenItsWorldChanges) {
    const WakeCase& c = GetParam();
    BoxCollider2D& floorBox = box("Floor", {0, 0}, {4, 0.2f});
    Object& floor = floorBox.object();
    if (c.kinematicFloor) floor.addComponent<Rigidbody2D>().setKinematic(true);
    Rigidbody2D& sleeper = ball("Ball", {0, 0.35f});
    steps(kRest);
    ASSERT_TRUE(sleeper.sleeping()) << "a ball resting on the floor falls asleep";
    const Vec2 rest = sleeper.position();

    c.act(floor, sleeper);
    steps(1);
    EXPECT_FALSE(sleeper.sleeping());
    steps(24);
    const Vec2 moved = sleeper.position() - rest;
    EXPECT_GT(moved.length(), 0.1f) << "the ball moves on as it would awake";
}

INSTANTIATE_TEST_SUITE_P(
    Causes, Sleeping2D,
    ::testing::Values(
        WakeCase{"FloorGone", false, [](Object& floor, Rigidbody2D&) { floor.setActive(false); }},
        WakeCase{"LiftGone", true, [](Object& floor, Rigidbody2D&) { floor.setActive(false); }},
        WakeCase{"StaticFloorMovedByCode", false,
                 [](Object& floor, Rigidbody2D&) {
                     floor.transform().setPosition({0, -1, 0});
                 }},
        WakeCase{"FloorShapeChanged", false,
                 [](Object& floor, Rigidbody2D&) {
                     floor.getComponent<BoxCollider2D>()->setOffset({3, 0});
                 }},
        WakeCase{"LiftSetsOff", true,
                 [](Object& floor, Rigidbody2D&) {
                     floor.getComponent<Rigidbody2D>()->setVelocity({0, -2});
                 }},
        WakeCase{"LiftMovedByCode", true,
                 [](Object& floor, Rigidbody2D&) {
                     floor.getComponent<Rigidbody2D>()->movePosition({0, -1});
                 }},
        WakeCase{"BoxAppearsAroundBall", false,
                 [](Object& floor, Rigidbody2D&) {
                     Object& box = floor.scene().createObject("Box");
                     box.transform().setPosition({0.3f, 0.35f, 0});
                     box.addComponent<BoxCollider2D>().setSize({0.5f, 0.5f});
                 }},
        WakeCase{"BallTeleported", false,
                 [](Object&, Rigidbody2D& ball) {
                     ball.transform().setPosition({3, 0.35f, 0});
                 }},
        WakeCase{"BallPushed", false,
                 [](Object&, Rigidbody2D& ball) {
                     ball.addForce({300, 0});
                 }},
        WakeCase{"GravityTurnedOver", false, [](Object&, Rigidbody2D& ball) { ball.setGravityScale(-1); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(World2D, BodyThatMayNotSleepStaysAwakeAtRest) {
    box("Floor", {0, 0}, {4, 0.2f});
    Rigidbody2D& awake = ball("Awake", {-1, 0.35f});
    awake.setCanSleep(false);
    Rigidbody2D& dozer = ball("Dozer", {1, 0.35f});
    steps(kRest);
    EXPECT_FALSE(awake.sleeping());
    EXPECT_TRUE(dozer.sleeping());
    // Its body is built again when its object comes back, and keeps the setting.
    awake.object().setActive(false);
    awake.object().setActive(true);
    steps(kRest);
    EXPECT_FALSE(awake.sleeping());
}

TEST_F(World2D, HangingChainOfPlanksComesToRestAndSleepsWhole) {
    // Planks hinged end to end between two fixed anchors, as a hanging bridge is built.
    constexpr int kPlanks = 8;
    constexpr float kWidth = 1;
    auto anchor = [&](const char* name, float x) {
        Rigidbody2D& a = place(name, {x, 0}).addComponent<Rigidbody2D>();
        a.setKinematic(true);
        return &a;
    };
    Rigidbody2D* previous = anchor("Start", 0);
    std::vector<Rigidbody2D*> planks;
    for (int i = 0; i < kPlanks; ++i) {
        Object& plank = place("Plank", {(i + 0.5f) * kWidth * 0.95f, 0});
        plank.addComponent<BoxCollider2D>().setSize({kWidth * 0.9f, 0.2f});
        Rigidbody2D& body = plank.addComponent<Rigidbody2D>();
        body.setMass(15);
        body.setDrag(2);
        body.setAngularDrag(2);
        HingeJoint2D& hinge = plank.addComponent<HingeJoint2D>();
        hinge.setAnchor({-kWidth * 0.5f, 0});
        hinge.setConnectedBody(previous);
        planks.push_back(&body);
        previous = &body;
    }
    Rigidbody2D* end = anchor("End", kPlanks * kWidth * 0.95f);
    HingeJoint2D& last = end->object().addComponent<HingeJoint2D>();
    last.setConnectedBody(previous);
    steps(10 * 50);
    for (Rigidbody2D* plank : planks) EXPECT_TRUE(plank->sleeping()) << "the deck has settled";

    // A ball dropped on the middle wakes the whole chain, which sags under it.
    const float middle = planks[kPlanks / 2]->position().y;
    ball("Load", {kPlanks * kWidth * 0.5f, middle + 1}).setMass(60);
    steps(25);
    for (Rigidbody2D* plank : planks) EXPECT_FALSE(plank->sleeping());
    EXPECT_LT(planks[kPlanks / 2]->position().y, middle - 0.01f);
}

}  // namespace
}  // namespace test2d

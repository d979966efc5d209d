#include <functional>

#include "world3d.h"

namespace engine::test {
namespace {

using Joints = World3D;

TEST_F(Joints, HingeChainBetweenTwoAnchorsHangs) {
    // Like a bridge: kinematic anchors, planks hinged end to end along x, turning about z.
    Object& start = object("Start", {0, 5, 0});
    kinematicBody(start);
    Object& end = object("End", {6, 5, 0});
    kinematicBody(end);
    std::vector<Object*> planks;
    Rigidbody3D* previous = start.getComponent<Rigidbody3D>();
    for (int i = 1; i <= 5; ++i) {
        Object& plank = object("Plank" + std::to_string(i), {static_cast<float>(i), 5, 0});
        auto& body = plank.addComponent<Rigidbody3D>();
        body.drag = 0.5f;  // a bridge swings out slowly; damp it to settle within the test
        body.angularDrag = 0.5f;
        box(plank, {0.8f, 0.1f, 0.5f});
        auto& hinge = plank.addComponent<HingeJoint3D>();
        hinge.connectedBody = previous;
        hinge.anchor = {-0.5f, 0, 0};
        hinge.axis = {0, 0, 1};
        previous = &body;
        planks.push_back(&plank);
    }
    auto& last = end.addComponent<HingeJoint3D>();
    last.connectedBody = previous;
    last.anchor = {-0.5f, 0, 0};
    last.axis = {0, 0, 1};
    step();
    // Bring the end anchor in by one unit so the chain has slack to hang in.
    for (int i = 1; i <= 20; ++i) {
        end.transform().setPosition({6 - 0.05f * static_cast<float>(i), 5, 0});
        step();
    }
    step(400);

    EXPECT_TRUE(last.connected());
    EXPECT_LT(planks[2]->transform().position().y, 4.5f) << "the middle sags";
    for (Object* plank : planks) {
        EXPECT_GT(plank->transform().position().y, 3.5f) << plank->name() << " still hangs";
        EXPECT_LT(plank->getComponent<Rigidbody3D>()->velocity().length(), 0.05f)
            << plank->name() << " settled";
    }
    // The links hold: each plank's ends meet the neighbours' hinge points.
    std::vector<Vec3> points{start.transform().transformPoint({0.5f, 0, 0})};
    for (Object* plank : planks) {
        EXPECT_LT(Vec3::distance(plank->transform().transformPoint({-0.5f, 0, 0}), points.back()), 0.02f);
        points.push_back(plank->transform().transformPoint({0.5f, 0, 0}));
    }
    EXPECT_LT(Vec3::distance(end.transform().transformPoint({-0.5f, 0, 0}), points.back()), 0.02f);
    EXPECT_NEAR(planks[0]->transform().position().y, planks[4]->transform().position().y, 0.02f)
        << "symmetric";
}

struct LetGoCase {
    const char* name;
    std::function<void(Engine&, Object& holder)> release;
};

class LetGo : public World3D, public ::testing::WithParamInterface<LetGoCase> {};

TEST_P(LetGo, HandFallsWhenItsHolderGoes) {
    Object& holder = object("Holder", {0, 5, 0});
    kinematicBody(holder);
    Object& hand = object("Hand", {0, 4, 0});
    hand.addComponent<Rigidbody3D>();
    hand.addComponent<SphereCollider3D>().radius = 0.2f;
    auto& hinge = holder.addComponent<HingeJoint3D>();
    hinge.connectedBody = hand.getComponent<Rigidbody3D>();
    hinge.anchor = {0, -1, 0};
    hinge.axis = {0, 0, 1};
    step(50);
    EXPECT_NEAR(hand.transform().position().y, 4, 0.02f) << "held";
    GetParam().release(engine, holder);
    step(50);
    EXPECT_LT(hand.transform().position().y, 0) << "let go";
}

// The joint goes in one case, the holder object in two, and in the last two just the holder's body
// stops taking part while object and joint remain enabled.
INSTANTIATE_TEST_SUITE_P(
    Cases, LetGo,
    ::testing::Values(
        LetGoCase{"HolderDeactivated", [](Engine&, Object& h) { h.setActive(false); }},
        LetGoCase{"HolderDestroyed", [](Engine& e, Object& h) { e.destroy(h); }},
        LetGoCase{"JointDisabled",
                  [](Engine&, Object& h) { h.getComponent<HingeJoint3D>()->setEnabled(false); }},
        LetGoCase{"HolderBodyDisabled",
                  [](Engine&, Object& h) { h.getComponent<Rigidbody3D>()->setEnabled(false); }},
        LetGoCase{"HolderBodyNotSimulated",
                  [](Engine&, Object& h) { h.getComponent<Rigidbody3D>()->simulated = false; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Joints, ConnectedBodyDestroyedLeavesTheJointLooseAndAJointWithoutBodyIsLogged) {
    log::Capture capture;
    Object& holder = object("Holder", {0, 5, 0});
    auto& holderBody = holder.addComponent<Rigidbody3D>();
    Object& anchor = object("Anchor", {0, 6, 0});
    kinematicBody(anchor);
    auto& hinge = holder.addComponent<HingeJoint3D>();
    hinge.connectedBody = anchor.getComponent<Rigidbody3D>();
    hinge.axis = {0, 0, 1};
    object("Lonely", {0, 0, 0}).addComponent<HingeJoint3D>();
    step(5);
    EXPECT_TRUE(hinge.connected());
    engine.destroy(anchor);
    step(30);
    EXPECT_FALSE(hinge.connected()) << "not re-pinned to the world";
    EXPECT_LT(holderBody.velocity().y, -1.0f);
    EXPECT_TRUE(capture.contains("HingeJoint3D on \"Lonely\" needs a Rigidbody3D"));
}

}  // namespace
}  // namespace engine::test

/*
 * Checks how held buttons turn into the bike's `_vertical` and `_horizontal` values, one sampling
 * step at a time. Controls builds the real button set with an inactive bike; touch() sets which
 * buttons are held and runs frames so the input sees them, and sample() then steps the bike by
 * hand. No frame passes between sampling steps, so they all work on the same touches. The last
 * test looks at the buttons themselves.
 */
#include <gtest/gtest.h>

#include "bike/control_sampling.h"
#include "bike/rbike.h"
#include "controls/joy_stick_test.h"
#include "engine/input/input.h"
#include "game_world.h"

namespace {

/// The real controls set and a bike that is not riding, so each sampling step is ours to call.
class Controls {
public:
    Controls() {
        engine::Engine& e = world.engine();
        engine::Scene& scene = e.newScene("controls");
        set = e.instantiatePrefab("UICamera(Controls)");
        // Something to touch that is not a control, for the case of a finger resting elsewhere.
        engine::Object& background = scene.createObject("Background", set);
        background.setLayer(5);
        background.transform().setLocalPosition({0, 2, 10});
        engine::Object& hips = scene.createObject("Hips");
        hipsBody = &hips.addComponent<engine::Rigidbody3D>();
        // Without gravity, an upward speed of the hips can come from the gas push.
        hipsBody->useGravity = false;
        engine::Object& bikeObject = scene.createObject("Bike");
        // Inactive before the component is added, so the bike does not run its own updates beside
        // the test's steps.
        bikeObject.setActive(false);
        bike = &bikeObject.addComponent<RBike>();
        bike->UICamera = set->getComponent<engine::Camera>();
        bike->Hipp = &hips;
    }
    engine::Input& input() { return *world.engine().find<engine::Input>(); }
    /// Holds exactly these objects, in this order, and lets the input build this frame's touches.
    void touch(std::initializer_list<const char*> names) {
        // Everything is released and a frame is run first, so that the new touches begin in the
        // order given, even for a button that was already held.
        for (const char* n : {"ForwardInput", "BackwardInput", "LeftLean", "RightLean", "Background"})
            input().holdButton(n, false);
        world.frame();
        for (const char* n : names) input().holdButton(n, true);
        world.frame();
    }
    void sample(int steps) {
        for (int i = 0; i < steps; ++i) game::sampleControls(*bike);
    }

    fixtures::GameWorld world;
    engine::Object* set = nullptr;
    engine::Rigidbody3D* hipsBody = nullptr;
    RBike* bike = nullptr;
};

TEST(ControlSampling, GasReachesFullInTenSteps) {
    Controls c;
    c.touch({"ForwardInput"});
    std::vector<float> v;
    for (int i = 0; i < 11; ++i) {
        c.sample(1);
        v.push_back(c.bike->_vertical);
    }
    EXPECT_FLOAT_EQ(v[0], 0.1f);
    EXPECT_LT(v[8], 1.0f);
    // Exact comparison works because the value is held at the limit: the eleventh step stays at 1
    // and does not reach 1.1.
    EXPECT_EQ(v[9], 1.0f);
    EXPECT_EQ(v[10], 1.0f);
    EXPECT_EQ(c.bike->hit.collider->object().name(), "ForwardInput");
}

TEST(ControlSampling, BrakingFromFullLeavesAFloatDriftNotZero) {
    Controls c;
    c.bike->_vertical = 1;
    c.touch({"BackwardInput"});
    // 0.1 has no exact float form, so ten subtractions from 1 end slightly below 0. A test for
    // exactly 0 would miss this state.
    c.sample(10);
    EXPECT_NE(c.bike->_vertical, 0.0f);
    EXPECT_LT(c.bike->_vertical, 0.0f) << "the drive treats it as braking";
    EXPECT_GT(c.bike->_vertical, -1e-6f);
    c.sample(20);
    EXPECT_EQ(c.bike->_vertical, -1.0f);
}

// Touches are applied one after the other, with the limit enforced each time. From 1, gas first
// stays at 1 and the brake then gives 0.9; brake first gives 0.9 and the gas restores 1.
TEST(ControlSampling, GasAndBrakeTogetherDependOnTouchOrderAtTheLimit) {
    struct Case {
        std::initializer_list<const char*> order;
        float from, expected;
    };
    const Case cases[] = {
        {{"ForwardInput", "BackwardInput"}, 1, 0.9f},
        {{"BackwardInput", "ForwardInput"}, 1, 1.0f},
    };
    for (const Case& k : cases) {
        Controls c;
        c.bike->_vertical = k.from;
        c.touch(k.order);
        c.sample(1);
        EXPECT_FLOAT_EQ(c.bike->_vertical, k.expected) << *k.order.begin() << " first";
    }
    Controls c;
    c.bike->_vertical = 0.5f;
    c.touch({"ForwardInput", "BackwardInput"});
    c.sample(7);
    // Away from the limits the two steps cancel out, up to rounding.
    EXPECT_NEAR(c.bike->_vertical, 0.5f, 1e-5f);
}

TEST(ControlSampling, LeanMovesATenthAStepClampsAndOnlyLiftingEveryFingerResets) {
    Controls c;
    c.touch({"RightLean"});
    c.sample(3);
    EXPECT_NEAR(c.bike->_horizontal, 0.3f, 1e-5f);
    c.touch({"LeftLean"});
    c.sample(2);
    EXPECT_NEAR(c.bike->_horizontal, 0.1f, 1e-5f);
    // From 0.1 the limit of -1 is 11 steps away; the remaining four must not go past it.
    c.sample(15);
    EXPECT_EQ(c.bike->_horizontal, -1.0f);
    // Swaps the lean button for others with no sampling in between, so the lean of -1 must survive
    // although its button is up.
    c.touch({"ForwardInput", "Background"});
    c.sample(12);
    EXPECT_EQ(c.bike->_vertical, 1.0f);
    c.touch({"Background"});
    c.sample(3);
    EXPECT_EQ(c.bike->_vertical, 1.0f) << "a finger elsewhere keeps the values";
    EXPECT_EQ(c.bike->_horizontal, -1.0f);
    c.bike->onPress = true;  // as a touch on the lean stick leaves it
    c.touch({});
    c.sample(1);
    EXPECT_EQ(c.bike->_vertical, 0.0f);
    EXPECT_EQ(c.bike->_horizontal, 0.0f);
    EXPECT_FALSE(c.bike->onPress);
}

TEST(ControlSampling, GasPushesTheRidersHips) {
    Controls c;
    c.touch({"ForwardInput"});
    c.sample(1);
    // Sampling pushes the body, but its speed shows once frames have advanced the physics.
    c.world.frame();
    c.world.frame();
    EXPECT_GT(c.hipsBody->velocity().y, 0);
    EXPECT_GT(c.hipsBody->velocity().x, 0);
}

TEST(JoyStickLayout, ButtonsShownStickHiddenAndPressesGrowTheButton) {
    Controls c;
    EXPECT_FALSE(c.set->findChild("LeanJoyStick")->activeSelf());
    engine::Object* gas = c.set->findChild("ForwardInput");
    EXPECT_TRUE(gas->activeSelf());
    JoyStickTest* feedback = gas->getComponent<JoyStickTest>();
    feedback->onPointerDown();
    EXPECT_EQ(gas->transform().localScale(), (engine::Vec3{1.5f, 1.5f, 1.5f}));
    feedback->onPointerUp();
    // Release settles at 1.3, not 1, so the button's resting size is larger than its unscaled one.
    EXPECT_EQ(gas->transform().localScale(), (engine::Vec3{1.3f, 1.3f, 1.3f}));
}

}  // namespace

/*
 * Steps a Rotator through simulated frames and checks its turn, its starting delay, its facing of
 * a target and the flag that stops both. The fixture builds each rotator in a new scene; a test
 * may then adjust its fields, advances the world and reads back the transform and `_enabled`. No
 * frame passes between building and the first frame() or run(), so fields changed in between
 * already hold for the first step.
 */
#include <gtest/gtest.h>

#include "game_world.h"
#include "objects/rotator.h"

namespace {

using engine::Object;
using engine::Vec3;

class RotatorTest : public ::testing::Test {
protected:
    RotatorTest() : scene(world.engine().newScene("rotator")) {}

    /// A rotator turning about its own z at `speed`, with the target placed straight above it.
    Rotator& rotator(float speed, float beginDelay, bool look) {
        Object& o = scene.createObject("Blade");
        // Kept inactive while the component is added and filled in, so that it first becomes
        // active with its speed, axis, delay and target already set.
        o.setActive(false);
        auto& r = o.addComponent<Rotator>();
        r.rotationSpeed = speed;
        r.Axis = {0, 0, 1};
        r.beginDelay = beginDelay;
        if (look) {
            Object& target = scene.createObject("Target");
            target.transform().setPosition({0, 0, 10});
            r.LookObj = target;
        }
        o.setActive(true);
        return r;
    }
    float zTurn(const Rotator& r) const { return r.transform().localEulerAngles().z; }

    // Must stay declared before `scene`: members initialise in declaration order, and the
    // constructor asks this world's engine for the scene.
    fixtures::GameWorld world;
    engine::Scene& scene;
};

TEST_F(RotatorTest, TurnsFromItsFirstFrameWithoutADelayAndOnlyAfterItsDelayOtherwise) {
    Rotator& now = rotator(2, 0, false);
    Rotator& later = rotator(2, 0.5f, false);
    world.frame();
    const float perFrame = 2 * 50 * fixtures::GameWorld::kFrame;
    EXPECT_NEAR(zTurn(now), perFrame, 1e-3) << "speed × 50 degrees per second, from the first frame";
    EXPECT_TRUE(now._enabled);
    EXPECT_NEAR(zTurn(later), 0, 1e-4);
    EXPECT_FALSE(later._enabled);

    world.run(0.5);
    EXPECT_TRUE(later._enabled) << "the delay has passed";
    // Speed 2 means 100 degrees per second, so ignoring the delay would give about 50 degrees
    // here. The bounds allow for which frame the delay ends in.
    EXPECT_GT(zTurn(later), 0.5f * perFrame);
    EXPECT_LT(zTurn(later), 3 * perFrame) << "and it turns only from then";
}

TEST_F(RotatorTest, FacingItsTargetOverridesTheTurnAndRunsDuringTheDelay) {
    Rotator& r = rotator(2, 5, true);
    r.Axis = {0, 1, 0};  // a turn that would swing the forward axis away from the target
    world.run(0.2);
    EXPECT_FALSE(r._enabled);
    Vec3 forward = r.transform().forward();
    EXPECT_NEAR(forward.z, 1, 1e-4) << "faces the target while still waiting";

    // Shortening the delay in mid-wait has to release the rotator, so the value must be read while
    // waiting, not just at activation.
    r.beginDelay = 0;
    world.run(0.2);
    EXPECT_TRUE(r._enabled);
    EXPECT_NEAR(r.transform().forward().z, 1, 1e-4) << "the facing wins over the turn";
}

TEST_F(RotatorTest, AGameDependedRotatorNeitherTurnsNorFacesItsTarget) {
    Rotator& r = rotator(2, 0, true);
    r.gameDepended = true;
    world.run(0.5);
    EXPECT_NEAR(zTurn(r), 0, 1e-4);
    EXPECT_NEAR(r.transform().forward().z, 1, 1e-4) << "still the forward it had (+z): no turn at all";
    EXPECT_EQ(r.delay, 0) << "nothing counts";
    // The first target lay straight along +z, where facing it and doing nothing look alike. Moving
    // it to +x separates the two: facing it would bring forward.x to 1.
    r.LookObj->transform().setPosition({10, 0, 0});
    world.frame();
    EXPECT_NEAR(r.transform().forward().x, 0, 1e-4) << "does not face a target that moved";
}

}  // namespace

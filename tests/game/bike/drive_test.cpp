/*
 * Checks how the bike and the computer-driven opponent ride: start-up, gas, brake, lean, booster,
 * stuck assist, top speed and camera flags. A test holds a button on a Ride and advances it by
 * game time or by single physics steps. The hook in ride.before changes the bike ahead of a step,
 * and ride.probe keeps a sample of throttle, wanted turn and ground contact for each step. Where a
 * force matters, the test compares the rig's momentum before and after one step with force times
 * step length. stepInTheAir packs that sequence for the tests without ground contact.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "bike/rcollision_tester.h"
#include "fixture_track.h"

namespace {

using bikefix::Ride;

TEST(BikeStartUp, MakesItsControlsAndBecomesTheCurrentBike) {
    Ride ride;
    // One frame is enough for start-up to run, and the checks up to the volume look at its
    // immediate results.
    ride.world.frame();
    EXPECT_EQ(RBike::obj.get(), ride.bike);
    ASSERT_TRUE(ride.bike->UiControls);
    EXPECT_EQ(ride.bike->UiControls->name(), "UICamera(Controls)");
    EXPECT_TRUE(ride.bike->UICamera);
    EXPECT_FALSE(ride.bike->LeanJoyStick) << "the joystick layout is hidden";
    EXPECT_FLOAT_EQ(ride.bike->wheelradius, 0.35f);
    const auto joints = ride.body->getComponents<engine::WheelJoint2D>();
    EXPECT_FLOAT_EQ(joints[0]->suspension().angle, 90);
    EXPECT_FLOAT_EQ(joints[1]->suspension().angle, 105);
    // The front joint is the second WheelJoint2D on the body, the one with the 105 degree
    // suspension, so the order of the joints matters.
    EXPECT_EQ(ride.bike->frontwheeljoint.get(), joints[1]);
    EXPECT_EQ(ride.source->clip()->name(), "engine_start");
    EXPECT_FLOAT_EQ(ride.source->volume(), 0) << "\"sounds\" is absent";
    // Long enough to pass the switch from the start clip to the loop, which comes 2.1 s after
    // start-up.
    ride.world.run(2.2);
    EXPECT_TRUE(ride.bike->enableEnginesound);
    EXPECT_EQ(ride.source->clip()->name(), "engine_loop_1");
    EXPECT_FLOAT_EQ(ride.source->volume(), 0);
}

TEST(BikeDrive, GasFromRestLaunchesThenLiftsWithRaisepower) {
    Ride ride;
    ride.world.run(0.5);  // settle on the suspension
    ride.hold("ForwardInput");
    // Samples from the settling time are skipped by remembering where the gas begins.
    const std::size_t first = ride.probe->samples.size();
    // Four steps more than the ten checked below leave room for steps that pass before the press
    // reaches the throttle.
    ride.steps(14);
    std::vector<bikefix::StepProbe::Sample> gas;
    for (std::size_t i = first; i < ride.probe->samples.size(); ++i)
        if (ride.probe->samples[i].vertical > 0) gas.push_back(ride.probe->samples[i]);
    ASSERT_GE(gas.size(), 10u);
    // The throttle grows by 0.1 a step. The first two steps use the fixed launch turn of 160, and
    // from the third on the turn is 100 times the throttle: 0.3 gives 30 and 0.5 gives 50.
    EXPECT_FLOAT_EQ(gas[0].vertical, 0.1f);
    EXPECT_FLOAT_EQ(gas[0].angvel, 160);
    EXPECT_FLOAT_EQ(gas[1].angvel, 160);
    EXPECT_FLOAT_EQ(gas[2].angvel, gas[2].vertical * 100);
    EXPECT_NEAR(gas[2].angvel, 30, 1e-4);
    EXPECT_NEAR(gas[4].angvel, 50, 1e-4);
    EXPECT_EQ(gas[9].vertical, 1.0f) << "ten steps to full gas";
    EXPECT_TRUE(gas[0].back) << "the back probe finds the ground";
}

TEST(BikeDrive, FirstStepHasNoDirectionYet) {
    Ride ride;
    EXPECT_EQ(ride.bike->BikeDirection, (engine::Vec2{0, 0}));
    ride.steps(1);
    EXPECT_NEAR(ride.bike->BikeDirection.x, 1, 1e-3);
}

TEST(BikeDrive, FullGasOnFlatReachesTheTopSpeedBand) {
    for (int vehicle = 1; vehicle <= 13; ++vehicle) {
        // A fresh Ride for each vehicle keeps speed, position and crash state from carrying over
        // to the next.
        Ride ride(vehicle);
        ride.world.run(0.5);
        ride.hold("ForwardInput");
        ride.world.run(5);
        const float vx = ride.bike->body->velocity().x;
        EXPECT_GT(vx, 12) << "vehicle " << vehicle;
        EXPECT_LT(vx, 14.5f) << "vehicle " << vehicle;
        EXPECT_EQ(ride.bike->holded, 0) << "vehicle " << vehicle << " crashed";
        EXPECT_FALSE(LevelHandler::IsFail) << "vehicle " << vehicle;
    }
}

TEST(BikeDrive, StuckAssistCountsUpAndActsFromThree) {
    Ride ride;
    ride.world.run(0.5);
    // Hold the bike at a crawl so full gas counts as stuck.
    ride.before->before = [](RBike& bike) { bike.body->setVelocity({0.2f, 0}); };
    ride.hold("ForwardInput");
    std::vector<float> counts;
    std::vector<float> angles;
    // Just steps at full throttle are collected, because the counter is checked from the first of
    // them on. The steps in which the throttle still builds up are passed over.
    while (counts.size() < 4) {
        ride.steps(1);
        const auto& s = ride.probe->samples.back();
        if (s.vertical == 1) {
            counts.push_back(s.struck);
            angles.push_back(s.angvel);
        }
    }
    // The values fit one added per step and 0.4 taken off once the sum is 3 or more: 2 + 1 - 0.4 =
    // 2.6, then 2.6 + 1 - 0.4 = 3.2.
    EXPECT_FLOAT_EQ(counts[0], 1);
    EXPECT_FLOAT_EQ(counts[1], 2);
    EXPECT_FLOAT_EQ(counts[2], 2.6f);
    EXPECT_FLOAT_EQ(counts[3], 3.2f);
    EXPECT_FLOAT_EQ(angles[2], -80) << "the assist acts in the step the counter reaches 3";
}

TEST(BikeDrive, BrakeAtSpeedPushesBackAndTurnsClockwise) {
    Ride ride;
    ride.world.run(0.5);
    ride.hold("ForwardInput");
    ride.world.run(3);
    ride.hold("ForwardInput", false);
    ride.hold("BackwardInput");
    const float before = ride.bike->body->velocity().x;
    // Going from full gas to full brake at 0.1 a step takes 20 steps, so 25 leave a few at full
    // brake for the speed to drop.
    ride.steps(25);
    const auto& s = ride.probe->samples.back();
    EXPECT_EQ(s.vertical, -1.0f);
    EXPECT_FLOAT_EQ(s.angvel, -120);
    EXPECT_LT(ride.bike->body->velocity().x, before - 3);
}

TEST(BikeDrive, LoopModeLastsOneSecondFromTheFirstMessage) {
    Ride ride;
    ride.world.frame();
    ride.body->sendMessage("MakeStableinCircle");
    EXPECT_TRUE(ride.bike->InCircleRot);
    ride.world.run(0.5);
    ride.body->sendMessage("MakeStableinCircle");
    // Now 1.05 s have passed since the first message but 0.55 s since the second. The mode being
    // off shows that the repeat did not extend it.
    ride.world.run(0.55);
    EXPECT_FALSE(ride.bike->InCircleRot) << "cleared 1 s after the first message";
    // Loop mode is switched on afresh, as the lean is to be measured while it is active.
    ride.body->sendMessage("MakeStableinCircle");
    ride.hold("RightLean");
    ride.steps(3);
    EXPECT_FLOAT_EQ(ride.probe->samples.back().angularVelocity, 150)
        << "a forward lean turns 150 in loop mode";
}

TEST(BikeDrive, BoosterNeedsFiveUnitsPerSecond) {
    struct Case {
        float vx;
        bool pushes;
    };
    // 4.9 and 5.0 pin the limit from both sides, with 5.0 itself already enough.
    for (const Case c : {Case{4.9f, false}, Case{5.0f, true}, Case{8, true}}) {
        Ride ride;
        ride.world.run(0.3);
        ride.bike->body->setVelocity({c.vx, 0});
        ride.body->sendMessage("SetBoosterForce");
        EXPECT_EQ(ride.bike->Isbooster, c.pushes) << "vx " << c.vx;
        if (!c.pushes) continue;
        ride.body->sendMessage("SetBoosterForce");  // ignored while pushing
        // A hundred pushes at 60 frames a second take about 1.67 s, and the extra 0.1 s covers the
        // last frames.
        ride.world.run(100.0 / 60 + 0.1);
        EXPECT_FALSE(ride.bike->Isbooster) << "100 pushes, one a frame";
    }
}

TEST(BikeDrive, ExtraForceResetsTo1500) {
    Ride ride;
    // Starting from 900 shows that the force returns to the fixed 1500 and not to the value it had
    // before the boost.
    ride.bike->movingforce = 900;
    ride.bike->AddExtraForce(3000, 0.5f);
    EXPECT_EQ(ride.bike->movingforce, 3000);
    ride.world.run(0.6);
    EXPECT_EQ(ride.bike->movingforce, 1500);
}

TEST(BikeDrive, JumpLandingIsSurvivable) {
    // A ramp up to 1.6 units, then a drop back to the flat.
    Ride ride(1, 400);
    engine::Object& ramp = ride.world.engine().activeScene().createObject("Ramp");
    // The ramp climbs 1.6 units over 6, stays level for 0.2 and drops back to the ground within
    // another 0.2, so a fast bike leaves it in a jump.
    ramp.addComponent<engine::EdgeCollider2D>().setPoints({{12, 0}, {18, 1.6f}, {18.2f, 1.6f}, {18.4f, 0}});
    ride.world.run(0.3);
    ride.hold("ForwardInput");
    ride.world.run(5);
    // The ramp ends at 18.4, so x beyond 30 means the bike has landed and ridden on.
    EXPECT_GT(ride.bike->transform().position().x, 30);
    EXPECT_EQ(ride.bike->holded, 0);
    EXPECT_FALSE(LevelHandler::IsFail);
}

// --- One physics step in the air, where the rig's momentum shows the drive force exactly -------

struct AirStep {
    float vertical = 0;  // the throttle the step rode with
    float angvel = 0;    // the angular velocity it wanted
    float impulseX = 0;  // horizontal impulse the bike gave its rig, N·s
    engine::Vec2 dir;    // the bike's direction the drive used (the last step's)
};

/// Holds `button` ("" for none) and measures one step that starts with the rig at speed `vx`,
/// turned to `ez` degrees, one throttle step short of `vertical` (the held button adds it);
/// `setUp` changes the bike just before that step.
AirStep stepInTheAir(Ride& ride, const std::string& button, float vertical, float vx, float ez = 0,
                     const std::function<void(RBike&)>& setUp = {}) {
    if (!button.empty()) ride.hold(button);
    ride.world.run(0.1);  // the touch is down and the bike knows its direction
    AirStep step;
    float before = 0;
    // The hook captures local variables by reference and runs right before the measured step, so
    // the speed, angle and throttle it sets cannot drift beforehand.
    ride.before->before = [&](RBike& bike) {
        ride.setVelocity({vx, 0});
        bike.transform().setEulerAngles({0, 0, ez});
        // The step itself moves the throttle by 0.1 while a button is held. For a wanted 1 the
        // bike starts at 0.9, for -0.4 at -0.3, and without a button at 0.
        bike._vertical = button == "ForwardInput"    ? vertical - 0.1f
                         : button == "BackwardInput" ? vertical + 0.1f
                                                     : 0;
        if (setUp) setUp(bike);
        // Has to be read before the step, because the drive uses the direction left by the
        // previous one and the step then updates it.
        step.dir = bike.BikeDirection;
        before = ride.momentumX();
    };
    ride.steps(1);
    // The hook must go before this function returns, since it refers to locals that end here.
    ride.before->before = nullptr;
    step.impulseX = ride.momentumX() - before;
    step.vertical = ride.probe->samples.back().vertical;
    step.angvel = ride.probe->samples.back().angvel;
    return step;
}

constexpr float kStep = engine::Time::kFixedStep;

TEST(BikeDrive, DriveForceAndTurnOfEachThrottleCase) {
    struct Case {
        const char* what;
        bool reversed;
        const char* button;
        float vertical, vx, ez;
        float struck;  // the stuck counter before the step
        float force;   // times V·movingforce along the bike
        float angvel;
    };
    // An angle of 350 is ten degrees nose down and 10 is ten degrees nose up. The light brake
    // shows the scaling: a throttle of -0.4 turns at 120 * -0.4 = -48 and pushes with 1 * -0.4 *
    // 1500 = -600 newtons along the bike.
    const Case cases[] = {
        {"gas at speed", false, "ForwardInput", 1, 6, 0, 0, 0, 0},
        {"stuck assist at any speed", false, "ForwardInput", 1, 6, 0, 5, 1, -80},
        {"brake while rolling on", false, "BackwardInput", -1, 2, 0, 0, 1, -120},
        {"hard brake rolling back", false, "BackwardInput", -1, -2, 0, 0, 0, 0},
        {"light brake rolling back", false, "BackwardInput", -0.4f, -2, 0, 0, 1, -48},
        {"reversed: gas rolling back nose down", true, "ForwardInput", 1, -1, 350, 0, 1, -120},
        {"reversed: gas from rest nose up", true, "ForwardInput", 1, 0, 10, 0, 1, 80},
        {"reversed: gas rolling back nose up", true, "ForwardInput", 1, -1, 10, 0, 0.2f, 0},
        {"reversed: gas from rest nose down", true, "ForwardInput", 1, 0, 350, 0, 0.2f, 0},
        {"reversed: reverse rolling back nose down", true, "BackwardInput", -1, -1, 350, 0, 0.2f, 120},
        {"reversed: brake rolling on", true, "BackwardInput", -1, 2, 10, 0, 0.2f, 0},
        {"reversed: no throttle", true, "", 0, -3, 10, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ride ride;
        ride.takeOff();
        ride.level->needReverseControls = c.reversed;
        const AirStep step = stepInTheAir(ride, c.button, c.vertical, c.vx, c.ez,
                                          [&](RBike& bike) { bike.StruckForwardNum = c.struck; });
        EXPECT_NEAR(step.vertical, c.vertical, 1e-5f);
        EXPECT_NEAR(step.angvel, c.angvel, 1e-3f);
        const float expected = c.force * step.vertical * 1500 * step.dir.x * kStep;
        // The fixed 0.05 keeps a usable tolerance in the rows that expect no impulse at all.
        EXPECT_NEAR(step.impulseX, expected, 0.05f + 1e-3f * std::abs(expected));
        // Just the horizontal part is measured, so a bike pointing far from x would make the
        // comparison meaningless.
        EXPECT_GT(std::abs(step.dir.x), 0.9f) << "the bike lies along x";
    }
}

TEST(BikeDrive, GroundDrivePushesOnlyUpToTheTopSpeed) {
    // Full gas at speed: only the ground drive pushes, while the back wheel touches ground and
    // the speed is within the band; just above the top speed nothing does. The wheels roll, so the
    // ground takes little, and the same in both cases.
    auto impulse = [](float vx) {
        Ride ride;
        ride.hold("ForwardInput");
        ride.world.run(0.5);
        float before = 0;
        ride.before->before = [&](RBike& bike) {
            ride.setVelocity({vx, 0});
            // The wheels are given the spin of pure rolling, negative for forward travel. With a
            // radius of 0.35, 12.9 units per second is about 36.9 rad/s or 2112 degrees per
            // second. Without it, slipping tires would add their own push.
            for (const auto& wheel : {bike.frontwheel, bike.backwheel})
                wheel->setAngularVelocity(-vx / bike.wheelradius * engine::kRadToDeg);
            bike._vertical = 0.9f;
            before = ride.momentumX();
        };
        ride.steps(1);
        EXPECT_TRUE(ride.probe->samples.back().back) << "the back wheel is on the ground";
        return ride.momentumX() - before;
    };
    // The two speeds lie just under and just over the limit of 13. Subtracting the results removes
    // what the ground does in both runs and leaves the drive's 500 newtons.
    const float within = impulse(12.9f);
    const float above = impulse(13.1f);
    EXPECT_NEAR(within - above, 500 * kStep, 2) << "500 newtons for a step";
}

TEST(BikeDrive, TurningClockwiseOnTheBackWheelSpinsTheFrontWheelAgainstTheThrottle) {
    // The ground ends between the wheels: the back wheel stands on it, the front one hangs free,
    // so the torque of -500·V is all that spins it in the step.
    Ride ride(1, 0);
    ride.hold("BackwardInput");
    ride.world.run(0.1);
    float before = 0;
    ride.before->before = [&](RBike& bike) {
        ride.setVelocity({0, 0});
        // The held brake takes this to -1 in the step, so the torque of -500 times the throttle
        // becomes +500.
        bike._vertical = -0.9f;
        before = bike.frontwheel->angularVelocity();
    };
    ride.steps(1);
    const auto& step = ride.probe->samples.back();
    // The calculation holds just while the front wheel hangs free, so the test stops here if the
    // contacts are different.
    ASSERT_TRUE(step.back && !step.front);
    ASSERT_FLOAT_EQ(step.angvel, -120);
    const RBike& bike = *ride.bike;
    // A disc's inertia is half its mass times the radius squared. Torque times step length divided
    // by it gives the gain in rad/s, which is then turned into degrees.
    const float inertia = 0.5f * bike.frontwheel->mass() * bike.wheelradius * bike.wheelradius;
    const float expected = 500 * kStep / inertia * engine::kRadToDeg;  // a disc's inertia; less its drag
    EXPECT_NEAR(bike.frontwheel->angularVelocity() - before, expected, 0.01f * expected);
}

TEST(BikeDrive, BoosterPushesAHundredTimesWithItsGainAlongTheBike) {
    Ride ride;
    ride.takeOff();
    // The pushes act on the body alone, which would turn the rig away from x.
    ride.body->getComponent<engine::Rigidbody2D>()->setConstraints(
        engine::RigidbodyConstraints2D::FreezeRotation);
    ride.world.run(0.1);
    ride.setVelocity({6, 0});
    const float before = ride.momentumX();
    const engine::Vec2 dir = ride.bike->BikeDirection;
    ride.body->sendMessage("SetBoosterForce");
    ASSERT_TRUE(ride.bike->Isbooster);
    // One push comes each frame, so about a hundred frames are needed, and the limit of 300 ends
    // the loop if the booster never stops.
    for (int frame = 0; frame < 300 && ride.bike->Isbooster; ++frame) ride.world.frame();
    EXPECT_FALSE(ride.bike->Isbooster);
    ride.steps(1);  // the last push is added between steps
    // Each push of 57·vx acts for one physics step.
    EXPECT_NEAR(ride.momentumX() - before, 100 * 57 * 6 * dir.x * kStep, 2);
}

TEST(BikeDrive, GasWithoutLeanPushesTheHipsUpOnly) {
    // A free hips body shows the sum of the two posture forces of a step with gas and no lean.
    Ride ride;
    ride.takeOff();
    engine::Object& hips = ride.world.engine().activeScene().createObject("FreeHips");
    auto& hipsBody = hips.addComponent<engine::Rigidbody3D>();
    // Without gravity the posture forces alone move this body.
    hipsBody.useGravity = false;
    ride.bike->Hipp = &hips;
    ride.hold("ForwardInput");
    ride.world.run(0.1);
    // Clears the speed gathered while the touch was arriving, so one step's forces remain.
    hipsBody.setVelocity({0, 0, 0});
    ride.steps(1);
    const engine::Vec3 v = hipsBody.velocity();
    // The sideways parts cancel, 200 - 200 = 0, and the upward parts add to 400 + 400 = 800
    // newtons.
    EXPECT_NEAR(v.x, 0, 1e-4f) << "(200, 400) from the gas button and (-200, 400) from the drive";
    EXPECT_NEAR(v.y, 800 / hipsBody.mass * kStep, 1e-3f);
}

TEST(BikeDrive, CameraHintsFollowSpeedAndBraking) {
    struct Case {
        float vx;
        bool brake;
        bool before[3];  // Islongview, Islongview2, Islongview3
        bool after[3];
    };
    // From 16 on the flags change to the fast view, and 15.9 leaves them alone. Braking clears
    // them at 8 or less, but not at 8.1. The last row brakes at 20 and still gets the fast view.
    const Case cases[] = {
        {16, false, {true, false, true}, {false, true, false}},
        {15.9f, false, {true, false, true}, {true, false, true}},
        {8, true, {true, true, true}, {false, false, false}},
        {8.1f, true, {true, true, true}, {true, true, true}},
        {5, false, {true, true, true}, {true, true, true}},
        {20, true, {true, false, true}, {false, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("vx " + std::to_string(c.vx) + (c.brake ? " braking" : ""));
        Ride ride;
        ride.takeOff();
        auto& camera =
            ride.world.engine().activeScene().createObject("Camera").addComponent<SmoothFollowCs>();
        // The flags are set inside the hook, after the warm-up, so the result shows what the
        // single measured step did to them.
        stepInTheAir(ride, c.brake ? "BackwardInput" : "", c.brake ? -1 : 0, c.vx, 0, [&](RBike&) {
            camera.Islongview = c.before[0];
            camera.Islongview2 = c.before[1];
            camera.Islongview3 = c.before[2];
        });
        EXPECT_EQ(camera.Islongview, c.after[0]);
        EXPECT_EQ(camera.Islongview2, c.after[1]);
        EXPECT_EQ(camera.Islongview3, c.after[2]);
    }
}

TEST(Opponent, RidesAheadByItselfAndNeverBecomesTheCurrentBike) {
    bikefix::Ride ride;
    engine::Object* opponent = ride.vehicles->findChild("Opponent");
    opponent->setActive(true);
    // The opponent has no RBike of its own, which fits the later check that RBike::obj still names
    // the player's bike.
    EXPECT_EQ(opponent->getComponent<RBike>(), nullptr);
    ride.world.run(0.5);
    const float start = opponent->transform().position().x;
    EXPECT_GT(start, ride.body->transform().position().x) << "placed ahead of the bike";
    ride.world.run(4);
    EXPECT_GT(opponent->transform().position().x, start + 20);
    EXPECT_EQ(RBike::obj.get(), ride.bike);
    EXPECT_FALSE(LevelHandler::IsFail) << "it rides without touching anything with its tester parts";
    for (auto* tester : opponent->getComponentsInChildren<RCollisionTester>()) EXPECT_TRUE(tester->IsAi);
}

TEST(Opponent, WaitsForTheRideThenStaysAheadOfThePlayerOnFullGas) {
    bikefix::Ride ride(9, 600);  // the bike level 12 gives the player
    // A start sequence still running: the player may open the throttle before it hands over.
    engine::Object& intro = ride.world.engine().activeScene().createObject("Intro");
    intro.setActive(false);
    MoveCamera::mee = &intro.addComponent<MoveCamera>();
    engine::Object* opponent = ride.vehicles->findChild("Opponent");
    opponent->setActive(true);
    ride.world.run(1);
    // Measured after one second, when the opponent has come to rest, so that the next second shows
    // whether it rides off.
    const float waiting = opponent->transform().position().x;
    ride.world.run(1);
    EXPECT_NEAR(opponent->transform().position().x, waiting, 0.5f) << "it waits while nobody rides";
    ride.hold("ForwardInput");
    // The lead is checked after each second, so a moment in which the player catches up cannot
    // hide behind a good final distance.
    for (int second = 1; second <= 12; ++second) {
        ride.world.run(1);
        EXPECT_GT(opponent->transform().position().x - ride.body->transform().position().x, 5)
            << "after " << second << " s of full gas";
    }
    EXPECT_FALSE(LevelHandler::IsFail);
    // The static pointer outlives the ride whose scene holds the component, so it is reset before
    // later tests can read it.
    MoveCamera::mee = nullptr;
}

}  // namespace

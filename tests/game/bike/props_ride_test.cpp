// The bike meets the level's moving props: it rides round a loop, is carried by a lift, crosses a
// plank turned down over a gap, passes a gate the switch pair raised, is crushed by a hammer and
// drops with a falling deck. Each ride uses a test level of content/levels/test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/physics3d/physics3d.h"
#include "fixture_track.h"
#include "test_track.h"

namespace {

using bikefix::Ride;
using engine::Object;

/// A test level's objects, built as the levels prefab builds them, switched on in the ride's scene.
class PropRide {
public:
    // The ride is built first because the level is loaded into its world, so `ride` must stay
    // declared before `root`. The fixture's own flat ground is cut at x = 20.
    explicit PropRide(const std::string& level, int vehicle = 1)
        : ride(vehicle, 20),
          root(&fixtures::loadTestTrack(ride.world.engine(), fixtures::testLevelFile(level))) {}
    /// Puts the bike, standing, with its wheels on the ground at `x` (ground height `y`).
    void placeBike(float x, float y = 0) {
        // The 0.02 is the same clearance above the ground that Ride gives the body at its start.
        ride.body->transform().setPosition({x, y + 0.02f, 0});
        ride.world.frame();
    }
    // The result is dereferenced unchecked, so the path must exist in the test level.
    Object& find(const std::string& path) { return *root->findChild(path); }
    engine::Rigidbody2D& body() const { return *ride.body->getComponent<engine::Rigidbody2D>(); }
    engine::Vec3 bikeAt() const { return ride.body->transform().position(); }
    // The time limit counts from the call, not from the start of the ride. `done` is asked before
    // each frame, so tests also use it to sample the ride: a callback that records and returns
    // false runs for the whole time.
    void runUntil(float seconds, const std::function<bool()>& done) {
        const double end = ride.world.engine().time().preciseTime() + seconds;
        while (ride.world.engine().time().preciseTime() < end && !done()) ride.world.frame();
    }

    Ride ride;
    Object* root = nullptr;
};

TEST(PropRides, BikeRidesRoundTheLoopAndOutTheOtherSide) {
    PropRide p("loop");
    p.ride.hold("ForwardInput");
    // Summing the change of rotation per frame tells a full turn from a bike that merely ends
    // upright. It relies on the body's rotation not wrapping, as a jump of 360 would be added to
    // the sum. One loop adds about 360, so the limit of 300 leaves room for rocking.
    float turned = 0, last = p.body().rotation(), highest = 0;
    bool loopMode = false;
    p.runUntil(15, [&] {
        // This is latched, since the flag may be off again by the time the ride is checked.
        loopMode = loopMode || p.ride.bike->InCircleRot;
        const float now = p.body().rotation();
        turned += now - last;
        last = now;
        highest = std::max(highest, p.bikeAt().y);
        return p.bikeAt().x > 60;
    });
    EXPECT_GT(highest, 5) << "up the loop, near its top";
    EXPECT_TRUE(loopMode) << "the loop's triggers told the bike to keep stable";
    EXPECT_GT(turned, 300) << "once round, counter-clockwise";
    EXPECT_GT(p.bikeAt().x, 60) << "and out the other side";
    EXPECT_LT(p.bikeAt().y, 0.3f) << "back on the ground";
    EXPECT_FALSE(LevelHandler::IsFail);
    EXPECT_FALSE(p.find("Levers/Loop1/EntryArc/Edge").activeSelf()) << "the gate swapped the arcs";
    EXPECT_TRUE(p.find("Levers/Loop1/ExitArc/Edge").activeSelf());
}

TEST(PropRides, LiftCarriesTheStandingBikeUpToTheLedge) {
    PropRide p("lift");
    p.placeBike(17.5f);
    Object& platform = p.find("Levers/Lift1/Platform");
    float fastestUp = 0, liftSpeed = 0, lastY = platform.transform().position().y;
    double lastTime = p.ride.world.engine().time().preciseTime();
    p.runUntil(5, [&] {
        fastestUp = std::max(fastestUp, p.body().velocity().y);
        const double now = p.ride.world.engine().time().preciseTime();
        const float y = platform.transform().position().y;
        // On the first call no time has passed, so this is 0 / 0, a NaN. std::max returns its
        // first argument when the comparison is false, so liftSpeed must stay first for the NaN to
        // be dropped.
        liftSpeed = std::max(liftSpeed, static_cast<float>((y - lastY) / (now - lastTime)));
        lastY = y;
        lastTime = now;
        return false;
    });
    EXPECT_NEAR(platform.transform().position().y, 2.9f, 0.15f) << "risen towards its goal";
    EXPECT_GT(p.bikeAt().y, 2.7f) << "with the bike on it";
    EXPECT_GT(liftSpeed, 2);
    // The bound scales with the measured lift: a platform peaking at 3 needs the bike to reach
    // more than 2.55.
    EXPECT_GT(fastestUp, 0.85f * liftSpeed)
        << "carried up at the platform's speed, not shoved out of overlaps";
    // The gas is held only after the lift's five seconds, so any height gained before this came
    // from the platform.
    p.ride.hold("ForwardInput");
    p.runUntil(4, [&] { return p.bikeAt().x > 26; });
    EXPECT_GT(p.bikeAt().x, 26) << "rode off onto the ledge";
    EXPECT_NEAR(p.bikeAt().y, 3, 0.3f);
    EXPECT_FALSE(LevelHandler::IsFail);
}

TEST(PropRides, PlankTurnedDownOverTheGapCarriesTheBikeAcross) {
    PropRide p("lever");
    p.ride.hold("ForwardInput");
    // A fall below -2 also ends the run, so a bike in the gap fails the checks without using up
    // the ten seconds.
    p.runUntil(10, [&] { return p.bikeAt().x > 45 || p.bikeAt().y < -2; });
    EXPECT_GT(p.bikeAt().x, 45);
    EXPECT_NEAR(p.bikeAt().y, 0, 0.4f) << "over the plank, not into the gap";
    EXPECT_NEAR(p.find("Levers/TurningPart1/Arm").transform().eulerAngles().z, 0, 0.5f);
    EXPECT_FALSE(LevelHandler::IsFail);
}

TEST(PropRides, GateRaisedByTheSwitchPairLetsTheBikeThroughAndStopsItOtherwise) {
    for (bool pressed : {true, false}) {
        SCOPED_TRACE(pressed ? "both switches pressed" : "switches missed");
        // Each pass builds a new ride, whose constructor clears the class-wide IsFail; without
        // that, a crash in one pass would leak into the next.
        PropRide p("switches");
        // Starting at 25 puts the bike beyond the switches, so the gate stays shut.
        if (!pressed) p.placeBike(25);
        p.ride.hold("ForwardInput");
        p.runUntil(10, [&] { return p.bikeAt().x > 50; });
        EXPECT_EQ(p.bikeAt().x > 50, pressed);
        EXPECT_EQ(LevelHandler::IsFail, !pressed) << "riding into the shut gate is a crash";
    }
}

TEST(PropRides, HammerComingDownOnTheRiderCrashesTheBike) {
    for (bool triggered : {true, false}) {
        SCOPED_TRACE(triggered ? "hammer started" : "hammer waiting");
        PropRide p("hammer");
        p.placeBike(24);
        if (triggered) {
            // Anything passing its trigger sets it going.
            Object& rock = p.ride.world.engine().activeScene().createObject("Rock");
            // The rock spends one frame high above before it is moved down to y = 2, so it enters
            // the trigger by moving rather than by being created inside it. The bike stays at 24
            // throughout.
            rock.transform().setPosition({12, 30, 0});
            rock.addComponent<engine::BoxCollider3D>();
            p.ride.world.frame();
            rock.transform().setPosition({12, 2, 0});
        }
        // The waiting hammer uses the full three seconds, which shows that nothing falls without
        // the trigger.
        p.runUntil(3, [] { return LevelHandler::IsFail; });
        EXPECT_EQ(LevelHandler::IsFail, triggered);
    }
}

TEST(PropRides, FallingDeckDropsEveryVehicleStandingOnIt) {
    for (int vehicle = 1; vehicle <= 13; ++vehicle) {
        SCOPED_TRACE("vehicle " + std::to_string(vehicle));
        PropRide p("falling", vehicle);
        p.placeBike(32);
        // The deck is looked at twice, after 0.5 s and, as the next limit counts from there, after
        // 2.5 s.
        p.runUntil(0.5f, [] { return false; });
        EXPECT_GT(p.bikeAt().y, -0.2f) << "held up for a moment";
        EXPECT_TRUE(p.find("Levers/FallingDeck1/Deck").activeSelf());
        p.runUntil(2, [] { return false; });
        EXPECT_FALSE(p.find("Levers/FallingDeck1/Deck").activeSelf()) << "its jeepCollider dropped the deck";
        EXPECT_LT(p.bikeAt().y, -1) << "and the vehicle with it";
    }
}

TEST(PropRides, BoosterPushesTheBikePastItsTopSpeed) {
    PropRide p("booster");
    p.ride.hold("ForwardInput");
    // The peak is kept because the bike may have slowed again before x = 60.
    float fastest = 0;
    p.runUntil(8, [&] {
        fastest = std::max(fastest, p.body().velocity().x);
        return p.bikeAt().x > 60;
    });
    // The ground drive stops pushing at 13; only the booster goes beyond.
    EXPECT_GT(fastest, 14);
    EXPECT_FALSE(LevelHandler::IsFail);
}

TEST(PropRides, CratesBurstAsTheBikeRidesThroughThem) {
    PropRide p("cubes");
    p.ride.hold("ForwardInput");
    p.runUntil(8, [&] { return p.bikeAt().x > 30; });
    // The run ends on either distance or time, so the position is checked to tell which.
    EXPECT_GT(p.bikeAt().x, 30);
    EXPECT_FALSE(p.find("Levers/Cubes1").activeSelf());
    EXPECT_FALSE(LevelHandler::IsFail);
}

}  // namespace

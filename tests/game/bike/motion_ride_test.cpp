#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics2d/physics2d.h"
#include "fixture_track.h"
#include "test_track.h"

namespace {

/// The bike rides the test level's hanging bridge: a gap from x = 16 to 26, the deck hung between.
TEST(BridgeRide, TheDeckSagsUnderTheBikeCarriesItAcrossAndSwingsBack) {
    bikefix::Ride ride(1, 2);
    engine::Object& level =
        fixtures::loadTestTrack(ride.world.engine(), fixtures::testLevelFile("hanging_bridge"));
    engine::Object* bridge = level.findChild("Motion")->findChild("HangingBridge");
    ASSERT_NE(bridge, nullptr);
    auto deckLow = [&] {
        float low = 1e9f;
        for (std::size_t i = 0; i < bridge->childCount(); ++i) {
            const engine::Object& plank = bridge->child(i);
            if (plank.name() == "Plank" && plank.activeSelf())
                low = std::min(low, plank.transform().position().y);
        }
        return low;
    };

    ride.steps(150);  // the deck settles while the bike stands
    const float atRest = deckLow();
    EXPECT_LT(atRest, -0.3f) << "the chain is longer than the gap: it hangs";
    EXPECT_GT(atRest, -2.5f);

    float lowest = atRest, lowestBike = 1e9f;
    for (int i = 0; i < 600 && ride.bike->body->position().x < 34; ++i) {
        ride.hold("ForwardInput", ride.bike->body->velocity().x < 6);  // at a rider's pace
        ride.steps(1);
        lowest = std::min(lowest, deckLow());
        if (ride.bike->body->position().x > 16 && ride.bike->body->position().x < 26)
            lowestBike = std::min(lowestBike, ride.bike->body->position().y);
    }
    EXPECT_GT(ride.bike->body->position().x, 34) << "across the gap";
    EXPECT_GT(ride.bike->body->position().y, -0.5f) << "and up on the far ground";
    EXPECT_FALSE(LevelHandler::IsFail);
    EXPECT_LT(lowest, atRest - 0.1f) << "the bike's weight pulled the deck further down";
    EXPECT_GT(lowestBike, atRest - 2) << "on the deck, never through it";
    ride.steps(50);
    EXPECT_NEAR(deckLow(), atRest, 0.05f) << "once the bike is off, the deck swings back up to rest";
}

/// The rotator test level's bar turns 60 degrees a second about a hub 3.2 above the ground at 24;
/// its tips sweep down to 0.7 above the ground.
TEST(RotatorRide, TheTurningBarKnocksOverABikeStandingUnderIt) {
    bikefix::Ride ride(1, 2);
    engine::Object& level = fixtures::loadTestTrack(ride.world.engine(), fixtures::testLevelFile("rotator"));
    ASSERT_NE(level.findChild("Motion"), nullptr);
    ride.body->transform().setPosition({24, 0.02f, 0});
    for (int i = 0; i < 400 && !LevelHandler::IsFail; ++i) ride.steps(1);
    EXPECT_TRUE(LevelHandler::IsFail) << "the bar swept into the rider: its 2D collider moves with it";
}

}  // namespace

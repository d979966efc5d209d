// The ghost of the best ride: rides the recorded poses, only when shown, and never touches the ride.

#include <gtest/gtest.h>

#include <fstream>

#include "bike/rbike.h"
#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"
#include "game_world.h"
#include "level/ride_file.h"
#include "level/ride_ghost.h"
#include "level/ride_log.h"

namespace {

constexpr const char* kGas = "0 gas\n";

RideGhost& ghostOf(fixtures::GameWorld& world) {
    RideGhost* ghost = nullptr;
    world.engine().activeScene().forEachObject([&](engine::Object& o) {
        if (auto* g = o.getComponent<RideGhost>()) ghost = g;
    });
    EXPECT_TRUE(ghost) << "the in-game scene has no RideGhost";
    return *ghost;
}

/// A best ride for level 1 whose bike stands 5 units ahead of the start and moves on 10 a second.
void storeBestRide(const std::filesystem::path& dataDir) {
    RideFile ride;
    ride.level = 1;
    ride.seconds = 20;
    ride.lines = {"0 gas"};
    for (int i = 0; i <= 20; ++i) {
        RidePose p;
        p.time = i;
        p.bodyPosition = p.frontPosition = p.backPosition = {5.0f + 10.0f * i, 2, 0};
        ride.poses.push_back(p);
    }
    ASSERT_TRUE(ride.save(bestRidePath(dataDir, 1)));
}

/// Rides level 1 on full gas for `seconds` with the best ride above stored.
RideGhost& rideBesideTheGhost(fixtures::GameWorld& world, double seconds) {
    storeBestRide(world.dataDir());
    EXPECT_TRUE(world.rideLevel(1, kGas));
    world.run(seconds);
    return ghostOf(world);
}

TEST(RideGhost, RidesTheBestRidesPosesAndLeavesTheRideAsItWas) {
    fixtures::GameWorld plain;
    ASSERT_TRUE(plain.rideLevel(1, kGas));
    plain.run(3);

    fixtures::GameWorld haunted;
    RideGhost& ghost = rideBesideTheGhost(haunted, 3);
    ASSERT_TRUE(ghost.ghost());
    ASSERT_GT(ghost.ghost()->childCount(), 5u) << "bike, wheels and rider";
    // The parts sit on the recorded body as they sit on the bike: their middle is near the body.
    engine::Vec3 middle;
    for (std::size_t i = 0; i < ghost.ghost()->childCount(); ++i)
        middle = middle + ghost.ghost()->child(i).transform().position();
    middle = middle * (1.0f / ghost.ghost()->childCount());
    const double seconds = haunted.engine().time().preciseTime();
    EXPECT_NEAR(middle.x, 5 + 10 * seconds, 2);
    EXPECT_FALSE(ghost.ghost()->child(0).getComponent<engine::MeshRenderer>()->color.a >= 1) << "translucent";

    EXPECT_EQ(haunted.engine().find<RideLog>()->poseHash(), plain.engine().find<RideLog>()->poseHash());
}

TEST(RideGhost, ThePauseSwitchHidesItAndTheChoiceIsKept) {
    fixtures::GameWorld world;
    RideGhost& ghost = rideBesideTheGhost(world, 1);
    ASSERT_TRUE(ghost.ghost());
    EXPECT_TRUE(ghost.ghost()->activeSelf());
    ghost.ToggleGhost();
    world.frame();
    EXPECT_FALSE(ghost.ghost()->activeSelf());
    EXPECT_EQ(ghost.switchLabel->text, "Ghost off");
    EXPECT_EQ(world.engine().find<engine::Store>()->getString("ghost"), "off");
    ghost.ToggleGhost();
    world.frame();
    EXPECT_TRUE(ghost.ghost()->activeSelf());
}

TEST(RideGhost, ABrokenBestRideIsALoggedLineAndNoGhost) {
    fixtures::GameWorld world;
    std::filesystem::create_directories(bestRidePath(world.dataDir(), 1).parent_path());
    std::ofstream(bestRidePath(world.dataDir(), 1)) << "# level 1\n# pose 0 1 2 three\n";
    engine::log::Capture log;
    ASSERT_TRUE(world.rideLevel(1, kGas));
    world.run(1);
    EXPECT_FALSE(ghostOf(world).ghost());
    EXPECT_TRUE(log.contains("level01.txt line 2"));
    EXPECT_TRUE(RBike::obj) << "the ride goes on";
}

}  // namespace

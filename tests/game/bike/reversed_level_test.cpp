// Real levels ridden with the gas held: the reversed levels ride toward their finish, and every
// finish keeps the bike in one piece.

#include <gtest/gtest.h>

#include <optional>

#include "bike/rbike.h"
#include "game_world.h"
#include "level/level_handler.h"

namespace {

TEST(ReversedLevel, GasAloneRidesTowardTheFinish) {
    for (int level : {2, 7, 36}) {
        fixtures::GameWorld world;
        ASSERT_TRUE(world.rideLevel(level, "0 gas\n")) << world.engine().failure();
        world.frame();
        // The pointers are tested before needReverseControls is read through one of them. The flag
        // is required because the check below assumes a finish that lies toward lower x.
        ASSERT_TRUE(RBike::obj && LevelHandler::mee && LevelHandler::mee->needReverseControls) << level;
        const float start = RBike::obj->transform().position().x;
        world.run(15);
        EXPECT_FALSE(LevelHandler::IsFail) << "level " << level;
        // Progress is a falling x: a bike starting at 100 must be at 60 or less after the 15
        // seconds.
        EXPECT_LE(RBike::obj->transform().position().x, start - 40) << "level " << level;
    }
}

TEST(LevelFinish, WheelsStayOnTheirBike) {
    for (int level : {1, 2}) {
        fixtures::GameWorld world;
        ASSERT_TRUE(world.rideLevel(level, "0 gas\n")) << world.engine().failure();
        engine::Engine& e = world.engine();
        std::optional<double> finished;
        // The ride goes on for two seconds past the finish, so wheels that come off during the
        // finish are caught too. A finish at 30 s is followed until just after 32 s, though never
        // past the 60 s cap.
        while (e.time().preciseTime() < 60 && !(finished && e.time().preciseTime() > *finished + 2)) {
            world.frame();
            if (!finished && LevelHandler::IsComplete) finished = e.time().preciseTime();
        }
        ASSERT_TRUE(finished) << "level " << level << " not finished with the gas held";
        const RBike& bike = *RBike::obj;
        for (const engine::WheelJoint2D* joint : bike.object().getComponents<engine::WheelJoint2D>()) {
            // The anchor is given in the bike's own space and is taken to world space to meet the
            // wheel's position. The length is three-dimensional, so a wheel shifted in depth also
            // counts as having left.
            const engine::Vec3 anchor =
                bike.transform().transformPoint({joint->anchor().x, joint->anchor().y, 0});
            const engine::Vec3 wheel = joint->connectedBody()->transform().position();
            EXPECT_LT((wheel - anchor).length(), 0.3f)
                << "level " << level << ": " << joint->connectedBody()->object().name() << " left its bike";
        }
    }
}

}  // namespace

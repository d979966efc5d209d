// Real levels ridden off their track: a fall out of the world ends the ride as a hazard does.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "bike/rbike.h"
#include "engine/physics2d/physics2d.h"
#include "engine/store/store.h"
#include "game_world.h"
#include "level/level_handler.h"

namespace {

/// The x range the level's ground covers, world units.
std::pair<float, float> groundSpan(const engine::Object& level) {
    // The bounds start inverted so that the first point sets both of them. A level without edge
    // colliders would return low above high, and every x would then count as outside.
    float low = 1e9f, high = -1e9f;
    for (const engine::EdgeCollider2D* edge : level.getComponentsInChildren<engine::EdgeCollider2D>())
        for (engine::Vec2 p : edge->points()) {
            // Points are stored in the collider's own space, so they are taken to world space to
            // be comparable with the bike's position.
            const float x = edge->transform().transformPoint({p.x, p.y, 0}).x;
            low = std::min(low, x);
            high = std::max(high, x);
        }
    return {low, high};
}

TEST(FallOutOfTheWorld, LeavingTheTrackFailsTheLevelWithinTenSeconds) {
    struct Case {
        int level;
        const char* script;
        const char* what;
    };
    const Case cases[] = {
        {1, "0 brake\n", "reversing off the start edge"},
        {2, "0 brake\n", "reversing off the start edge of a reversed level"},
    };
    for (const Case& c : cases) {
        fixtures::GameWorld world;
        engine::Engine& e = world.engine();
        ASSERT_TRUE(world.rideLevel(c.level, c.script)) << e.failure();
        world.frame();
        ASSERT_TRUE(LevelHandler::mee && RBike::obj);
        // Cases count levels from 1 and AllLevels from 0, so level 2 is entry 1.
        const auto [low, high] = groundSpan(*LevelHandler::mee->AllLevels.at(c.level - 1));
        std::optional<double> left, failed;
        // The loop runs on after the failure until the fail page is showing, because the page may
        // come up in a later frame. The 60 s cap ends a ride that never fails.
        while (e.time().preciseTime() < 60 && !(failed && LevelHandler::mee->Lfobj->activeSelf())) {
            world.frame();
            const float x = RBike::obj->transform().position().x;
            // Only the first frame outside the span is kept, so coming back over the ground does
            // not restart the ten seconds.
            if (!left && (x < low || x > high)) left = e.time().preciseTime();
            if (!failed && LevelHandler::IsFail) failed = e.time().preciseTime();
        }
        // Both optionals are asserted before the subtraction below dereferences them.
        ASSERT_TRUE(left) << c.what << ": the bike never left the track";
        ASSERT_TRUE(failed) << c.what << ": still riding at 60 s";
        EXPECT_LE(*failed - *left, 10) << c.what;
        EXPECT_TRUE(LevelHandler::mee->Lfobj->activeSelf()) << c.what << ": no fail page";
        EXPECT_FALSE(LevelHandler::IsComplete) << c.what;
        EXPECT_EQ(e.find<engine::Store>()->getInt("leveldata"), c.level) << c.what;
        EXPECT_EQ(e.find<engine::Store>()->getInt("coinsdata"), 0) << c.what;
    }
}

}  // namespace

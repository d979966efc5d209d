// What a player is told at the start of a level in the real in-game scene: the hint's line of
// text and the labels of the lean buttons, which follow the way the bike faces.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "bike/rbike.h"
#include "engine/render/render.h"
#include "engine/store/store.h"
#include "game_world.h"
#include "level/helpmanager.h"
#include "level/level_handler.h"
#include "menu/tween_objects.h"

namespace {

std::string label(const RBike& bike, const char* button) {
    engine::Object* o = bike.UiControls->findChild(std::string(button) + "/Label");
    return o ? o->getComponent<engine::TextMesh>()->text : "(none)";
}

TEST(FirstPlay, HintLineSaysWhereTheRideGoesAndLeanLabelsFollowTheBike) {
    struct Case {
        int level;
        std::optional<int> helpnum;  ///< stored before the start; none: a fresh install
        const char* line;            ///< the hint's line, or null when it stays hidden
        const char* leftLabel;
    };
    const Case cases[] = {
        {1, std::nullopt, helpmanager::kRideRight, "BACK"},  // first play: the second hint
        {1, 2, nullptr, "BACK"},
        {3, std::nullopt, nullptr, "BACK"},
        {2, 1, helpmanager::kRideLeft, "FORWARD"},  // the second hint on a reversed level
        {2, 2, helpmanager::kRideLeft, "FORWARD"},
        {7, 2, helpmanager::kRideLeft, "FORWARD"},
        {36, std::nullopt, helpmanager::kRideLeft, "FORWARD"},
    };
    for (const Case& c : cases) {
        const std::string what = "level " + std::to_string(c.level);
        fixtures::GameWorld world;
        if (c.helpnum) world.engine().find<engine::Store>()->setInt("helpnum", *c.helpnum);
        ASSERT_TRUE(world.rideLevel(c.level, "0 none\n")) << world.engine().failure();
        world.run(1);
        ASSERT_TRUE(LevelHandler::mee && LevelHandler::mee->helpObj) << what;
        const engine::Text& line = *LevelHandler::mee->helpObj->RideHint;
        EXPECT_EQ(line.object().parent()->activeSelf(), c.line != nullptr) << what;
        if (c.line) {
            EXPECT_EQ(line.text, c.line) << what;
        }
        ASSERT_TRUE(RBike::obj) << what;
        EXPECT_EQ(label(*RBike::obj, "LeftLean"), c.leftLabel) << what;
        EXPECT_NE(label(*RBike::obj, "RightLean"), c.leftLabel) << what;
    }
}

// The line and the markers round the driving buttons guide the ride only: a crash in its first
// seconds brings up the fail page without them.
TEST(FirstPlay, HintGoesWhenTheRideEnds) {
    fixtures::GameWorld world;
    ASSERT_TRUE(world.rideLevel(1, "0 gas+left\n")) << world.engine().failure();
    world.run(1);
    ASSERT_TRUE(LevelHandler::mee && LevelHandler::mee->helpObj);
    const helpmanager& help = *LevelHandler::mee->helpObj;
    ASSERT_EQ(help.AllHelps.size(), 2u);
    const engine::Object* const shown[] = {help.RideHint->object().parent(), &help.AllHelps[1]->object()};
    for (const engine::Object* hint : shown) EXPECT_TRUE(hint->activeSelf()) << hint->name();
    world.run(2);
    ASSERT_TRUE(LevelHandler::IsFail) << "gas with the bike leaning back flips it";
    for (const engine::Object* hint : shown) EXPECT_FALSE(hint->activeSelf()) << hint->name();
}

}  // namespace

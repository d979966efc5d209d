// The in-game scene's end pages as the player meets them: a crash just after the finish brings
// the fail page up over the complete (or final) page.

#include <gtest/gtest.h>

#include "engine/ui/ui.h"
#include "game_world.h"
#include "level/level_handler.h"

namespace {

struct Case {
    int level;
    bool finished;  ///< the level was finished before the crash
    const char* what;
};

TEST(EndPages, FailPageShownLastCoversTheCompletePageAndTakesItsPresses) {
    const Case cases[] = {
        {1, true, "crash just after the finish"},
        {50, true, "crash just after the last level's finish"},
        {1, false, "plain crash"},
    };
    for (const Case& c : cases) {
        fixtures::GameWorld world;
        ASSERT_TRUE(world.rideLevel(c.level, "0 none\n")) << world.engine().failure();
        world.frame();
        LevelHandler& level = *LevelHandler::mee;
        if (c.finished) level.showLC();
        world.run(0.5);
        level.Lfobj->setActive(true);
        level.failpage();
        world.run(1.5);  // the entrances are over

        engine::Object* cover = level.Lfobj->findChild("Cover");
        ASSERT_TRUE(cover) << c.what;
        EXPECT_EQ(cover->activeSelf(), c.finished) << c.what;
        if (!c.finished) continue;

        engine::Object& earlier = c.level == 50 ? *level.finalpage : *level.LCobj;
        ASSERT_TRUE(earlier.activeInHierarchy()) << c.what << ": the Parts keep both pages up";
        const engine::Ui& ui = *world.engine().find<engine::Ui>();
        for (engine::Button* button : earlier.getComponentsInChildren<engine::Button>()) {
            const engine::Vec2 centre = button->object().getComponent<engine::Graphic>()->screenRect().center();
            const engine::Graphic* top = ui.raycast(centre);
            ASSERT_TRUE(top) << c.what;
            EXPECT_TRUE(top->object().isDescendantOf(*level.Lfobj))
                << c.what << ": " << top->object().path() << " shows at " << button->object().path();
            EXPECT_NE(ui.buttonAt(centre), button) << c.what << ": " << button->object().path() << " takes presses";
        }
    }
}

}  // namespace

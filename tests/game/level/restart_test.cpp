// Restarting from the in-game scene's pages, through the buttons' own scene bindings.

#include <gtest/gtest.h>

#include "bike/rbike.h"
#include "cameras/move_camera.h"
#include "cameras/smooth_follow_cs.h"
#include "core/stored_keys.h"
#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/store/store.h"
#include "engine/ui/ui.h"
#include "game_world.h"
#include "level/level_handler.h"

namespace {

// Drives the in-game scene through its own restart buttons and checks the attempt that follows.
// The fixture stores level 4, loads the scene directly and runs one frame, so a level is under way
// before each test body begins. A press only clicks the button found by its path; the reload shows
// after the next frame has run, and the new scene needs one more frame to start. Paths are looked
// up in the active scene on each call, so after a reload they reach the new objects.
class Restart : public ::testing::Test {
protected:
    Restart() {
        // Stored before the load, because the level that comes up is expected to be this one.
        engine().find<engine::Store>()->setInt(game::keys::leveldata, 4);
        engine().loadSceneNow(game::scenes::IngameScene);
        world.frame();
    }
    engine::Engine& engine() { return world.engine(); }
    engine::Object& object(const std::string& path) { return *engine().activeScene().findPath(path); }
    void press(const std::string& path) { object(path).getComponent<engine::Button>()->click(); }

    fixtures::GameWorld world;
};

TEST_F(Restart, EveryRestartButtonStartsTheNewAttemptAtTheEndOfItsFrame) {
    for (const char* page :
         {"Canvas/Controls", "Canvas/FailPage", "Canvas/CompletePage", "Canvas/PausePage"}) {
        SCOPED_TRACE(page);
        const std::string button = std::string(page) == "Canvas/Controls"       ? "TopRight/RestartButton"
                                   : std::string(page) == "Canvas/CompletePage" ? "ReplayButton"
                                   : std::string(page) == "Canvas/PausePage"    ? "Panel/RestartButton"
                                                                                : "RestartButton";
        object(page).setActive(true);
        // This Ref follows the old scene's handler and turns false once that is gone, so it proves
        // the reload even though mee is set again by the new scene.
        engine::Ref<LevelHandler> before = LevelHandler::mee;
        press(std::string(page) + "/" + button);
        world.frame();
        EXPECT_FALSE(before) << "the scene was reloaded at the end of the button's frame";
        world.frame();
        ASSERT_TRUE(LevelHandler::mee);
        EXPECT_EQ(LevelHandler::mee->lvlNum, 4);
    }
}

TEST_F(Restart, RestartFromThePausePageRunsAndSounds) {
    press("Canvas/Controls/TopRight/PauseButton");
    ASSERT_TRUE(object("Canvas/PausePage").activeSelf());
    EXPECT_EQ(engine().time().timeScale(), 0);
    press("Canvas/PausePage/Panel/RestartButton");
    world.frame();
    world.frame();
    // Time scale and listener volume belong to the engine, which outlasts the scene, so a reload
    // alone does not show that the pause has been undone.
    EXPECT_EQ(engine().time().timeScale(), 1);
    EXPECT_EQ(engine().find<engine::Audio>()->listenerVolume(), 1);
    EXPECT_FALSE(object("Canvas/PausePage").activeSelf());
    const double before = engine().time().preciseTime();
    world.frame();
    EXPECT_GT(engine().time().preciseTime(), before) << "the new attempt runs";
}

// Only the first start of a run glides the camera in; a retry during that glide is a later start
// like any other and goes straight to the attempt.
TEST_F(Restart, ARestartDuringTheFirstGlideGoesStraightToTheRide) {
    for (const char* page : {"Canvas/Controls/TopRight", "Canvas/FailPage"}) {
        SCOPED_TRACE(page);
        // A finished pass leaves Gamestarted true; the next one needs it false again to catch a
        // first glide.
        world.restart();
        engine().loadSceneNow(game::scenes::IngameScene);
        world.run(3);
        ASSERT_FALSE(MoveCamera::Gamestarted) << "still gliding";
        object(page).setActive(true);
        press(std::string(page) + "/RestartButton");
        world.frame();  // loads at its end
        world.frame();
        EXPECT_TRUE(MoveCamera::Gamestarted);
        EXPECT_TRUE(object("GameCameras/LevelCamera").getComponent<SmoothFollowCs>()->enabled());
        EXPECT_FALSE(object("GameCameras/StartCanvas/Backdrop").activeSelf());
        const engine::Text& count = *object("GameCameras/StartCanvas/CountText").getComponent<engine::Text>();
        // Watches up to 600 frames, ten seconds at 60 a second, and stops at the first text, which
        // then fails the check below.
        for (int f = 0; f < 10 * 60 && count.text.empty(); ++f) world.frame();
        EXPECT_EQ(count.text, "") << "no countdown";
    }
}

TEST_F(Restart, ARestartRidesExactlyAsTheFirstAttempt) {
    // The first attempt is built from the scene file, later ones are copies of what it built.
    auto ride = [&] {
        engine().find<engine::Input>()->holdButton("ForwardInput", true);
        world.run(4);
        engine().find<engine::Input>()->holdButton("ForwardInput", false);
        // Without a bike the result is the zero vector, which the distance check on the first ride
        // rejects.
        return RBike::obj ? RBike::obj->object().transform().position() : engine::Vec3{};
    };
    const engine::Vec3 first = ride();
    ASSERT_GT(first.x, 5) << "the bike rode";
    for (int attempt = 0; attempt < 2; ++attempt) {
        press("Canvas/Controls/TopRight/RestartButton");
        world.frame();  // loads at its end
        world.frame();  // the new attempt's first frame, as after the first load
        const engine::Vec3 again = ride();
        // Compared without a tolerance: the slightest difference in the starting state or the
        // steps would show after four seconds.
        EXPECT_EQ(again.x, first.x);
        EXPECT_EQ(again.y, first.y);
    }
}

}  // namespace

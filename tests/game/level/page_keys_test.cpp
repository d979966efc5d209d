// Keys press the in-game scene's page buttons: each key taps whichever of its buttons is showing.

#include <gtest/gtest.h>

#include <SDL_events.h>

#include "core/stored_keys.h"
#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/store/store.h"
#include "game_world.h"
#include "level/level_handler.h"
#include "sdl_events.h"

namespace {

class PageKeysTest : public ::testing::Test {
protected:
    PageKeysTest() {
        store().setInt(game::keys::leveldata, 4);
        engine().loadSceneNow(game::scenes::IngameScene);
        world.run(0.5);
    }
    engine::Engine& engine() { return world.engine(); }
    engine::Store& store() { return *engine().find<engine::Store>(); }
    engine::Object& object(const std::string& path) { return *engine().activeScene().findPath(path); }
    bool shown(const std::string& path) { return object(path).activeSelf(); }
    void key(SDL_Keycode key, Uint32 type, bool repeat = false) {
        engine().find<engine::Input>()->handleEvent(fixtures::keyEvent(type, key, repeat));
    }
    /// A key goes down and up in one frame, as a quick tap does.
    void tap(SDL_Keycode k) {
        key(k, SDL_KEYDOWN);
        key(k, SDL_KEYUP);
        world.frame();
    }
    /// Whether the frame just run ended in a reload; runs the new scene's first frame.
    bool reloaded(const engine::Ref<LevelHandler>& before) {
        const bool gone = !before;
        world.frame();
        return gone && LevelHandler::mee && LevelHandler::mee.get() != nullptr;
    }

    fixtures::GameWorld world;
};

TEST_F(PageKeysTest, RestartKeysRestartFromTheRideThePausePageAndTheFailPage) {
    const struct {
        const char* page;  // shown before the key, "" for the ride
        SDL_Keycode key;
    } cases[] = {
        {"", SDLK_RETURN},
        {"", SDLK_r},
        {"", SDLK_KP_ENTER},
        {"Canvas/FailPage", SDLK_RETURN},
        {"Canvas/FailPage", SDLK_r},
        {"Canvas/PausePage", SDLK_RETURN},
        {"Canvas/PausePage", SDLK_r},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.page) + " " + SDL_GetKeyName(c.key));
        if (std::string(c.page) == "Canvas/PausePage") {
            tap(SDLK_p);
            ASSERT_TRUE(shown(c.page));
        } else if (*c.page) {
            object("Canvas/Controls").setActive(false);  // as the fail page's entrance hides them
            object(c.page).setActive(true);
        }
        engine::Ref<LevelHandler> before = LevelHandler::mee;
        tap(c.key);
        EXPECT_TRUE(reloaded(before));
        EXPECT_EQ(LevelHandler::mee->lvlNum, 4);
        EXPECT_EQ(engine().time().timeScale(), 1) << "the new attempt does not start paused";
        EXPECT_EQ(engine().find<engine::Audio>()->listenerVolume(), 1);
        EXPECT_FALSE(shown("Canvas/PausePage"));
        world.run(0.2);
    }
}

TEST_F(PageKeysTest, SpaceAndPPauseAndResume) {
    for (SDL_Keycode key : {SDLK_SPACE, SDLK_p}) {
        SCOPED_TRACE(SDL_GetKeyName(key));
        this->key(key, SDL_KEYDOWN);
        world.frame();
        EXPECT_TRUE(shown("Canvas/PausePage"));
        EXPECT_EQ(engine().time().timeScale(), 0);
        this->key(key, SDL_KEYDOWN, true);
        world.frame();
        EXPECT_TRUE(shown("Canvas/PausePage")) << "a held key's repeats are not new presses";
        this->key(key, SDL_KEYUP);
        tap(key);
        EXPECT_FALSE(shown("Canvas/PausePage"));
        EXPECT_EQ(engine().time().timeScale(), 1);
        EXPECT_TRUE(shown("Canvas/Controls"));
    }
}

TEST_F(PageKeysTest, NextOnlyFromTheCompletePage) {
    engine::Ref<LevelHandler> riding = LevelHandler::mee;
    tap(SDLK_n);
    EXPECT_TRUE(riding) << "N does nothing during the ride";
    store().setInt(game::keys::leveldata, 5);  // as the completion stores it
    object("Canvas/Controls").setActive(false);
    object("Canvas/CompletePage").setActive(true);
    tap(SDLK_n);
    ASSERT_TRUE(reloaded(riding));
    EXPECT_EQ(LevelHandler::mee->lvlNum, 5);
}

TEST_F(PageKeysTest, AKeyTapsNoButtonThatAPageCovers) {
    // A fail after the finish shows the fail page over the complete page; Enter is the fail
    // page's Restart there, not the complete page's Replay (which would store the level).
    store().setInt(game::keys::leveldata, 5);
    object("Canvas/Controls").setActive(false);
    object("Canvas/CompletePage").setActive(true);
    object("Canvas/FailPage").setActive(true);
    engine::Ref<LevelHandler> before = LevelHandler::mee;
    tap(SDLK_n);
    EXPECT_TRUE(before) << "the complete page's Next is covered";
    tap(SDLK_RETURN);
    ASSERT_TRUE(reloaded(before));
    EXPECT_EQ(store().getInt(game::keys::leveldata), 5);
    EXPECT_EQ(LevelHandler::mee->lvlNum, 5);
}

}  // namespace

// The garage page as the player reaches it: from the pause page and from the menu, by keys.

#include <gtest/gtest.h>

#include <SDL_events.h>

#include <algorithm>

#include "bike/rbike.h"
#include "core/stored_keys.h"
#include "engine/input/input.h"
#include "engine/render/render.h"
#include "engine/store/store.h"
#include "game_world.h"
#include "garage/garage_page.h"
#include "level/level_handler.h"
#include "menu/bike_upgrade.h"
#include "sdl_events.h"

namespace {

std::string textureOf(const engine::MeshRenderer* renderer) {
    return renderer && renderer->material && renderer->material->mainTexture
               ? renderer->material->mainTexture->name()
               : "<none>";
}

class GarageTest : public ::testing::Test {
protected:
    engine::Engine& engine() { return world.engine(); }
    engine::Store& store() { return *engine().find<engine::Store>(); }
    // Searches the scene that is active at the call, so the same helper works after a scene load
    // or a restart. The path must exist there, since the result is dereferenced at once.
    engine::Object& object(const std::string& path) { return *engine().activeScene().findPath(path); }
    GaragePage& garage() { return *object("GaragePage").getComponent<GaragePage>(); }
    std::string text(const std::string& path) { return object(path).getComponent<engine::Text>()->text; }
    /// A key goes down and up in one frame, as a quick tap does.
    void tap(SDL_Keycode key) {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP})
            engine().find<engine::Input>()->handleEvent(fixtures::keyEvent(type, key));
        // The page answers during this frame, so checks can follow a tap directly, and two taps
        // are two separate presses.
        world.frame();
    }
    /// Both riders of the current bike wear the same texture of that garment; this is it.
    std::string riderHelmet() {
        // EXPECT, because gtest's fatal ASSERT macros only compile in functions that return void.
        // RBike::obj must be set before this is called.
        EXPECT_EQ(textureOf(RBike::obj->anim_helmet.get()), textureOf(RBike::obj->ragdoll_helmet.get()));
        return textureOf(RBike::obj->anim_helmet.get());
    }
    // Reads the animated rider only; a test that cares about the ragdoll has to check it
    // separately.
    std::string riderJacket() { return textureOf(RBike::obj->anim_jacket.get()); }

    static constexpr const char* kMessage = "GaragePage/Page/Panel/Message";
    fixtures::GameWorld world;
};

class GarageFromPause : public GarageTest {
protected:
    GarageFromPause() {
        // Both values are stored before the load so that the scene starts from them. 1200 coins
        // pay for one 500 or 1000 coin item, but not for a 1500 one.
        store().setInt(game::keys::leveldata, 4);
        store().setInt(game::keys::coinsdata, 1200);
        engine().loadSceneNow(game::scenes::IngameScene);
        world.run(0.5);
    }
};

TEST_F(GarageFromPause, KeysBuyAnOutfitOnceRefuseOneTooDearAndCloseBackToThePausePage) {
    tap(SDLK_p);
    ASSERT_TRUE(object("Canvas/PausePage").activeSelf());
    tap(SDLK_g);
    ASSERT_TRUE(garage().isOpen());
    EXPECT_FALSE(object("Canvas/PausePage").activeSelf()) << "the garage stands in for the pause page";
    EXPECT_EQ(text("GaragePage/Page/Panel/CoinsRow/Coins"), "1200");
    EXPECT_EQ(text("GaragePage/Page/Panel/Price"), "Wearing");

    tap(SDLK_RIGHT);
    EXPECT_EQ(riderHelmet(), "helmet_02") << "the rider tries on what the page shows";
    EXPECT_EQ(text("GaragePage/Page/Panel/Price"), "500 coins");
    // If a Return tap restarted the level, this handler would go with its scene and the reference
    // would test false below.
    const engine::Ref<LevelHandler> level = LevelHandler::mee;
    tap(SDLK_RETURN);
    // The second Return lands on an item already owned and worn. Charging again would leave 200
    // coins instead of 700.
    tap(SDLK_RETURN);
    EXPECT_TRUE(level) << "Return buys in the garage; it does not restart the level under it";
    EXPECT_EQ(store().getInt(game::keys::coinsdata), 700) << "the price is spent once";
    EXPECT_EQ(text(kMessage), "Bought Helmet 2 for 500 coins");
    EXPECT_EQ(text("GaragePage/Page/Panel/ActionButton/Label"), "Wearing");
    EXPECT_EQ(BikeUpgrade::current_helmet, 2);
    ASSERT_TRUE(BikeUpgrade::chosenHelmet);
    EXPECT_EQ(BikeUpgrade::chosenHelmet->name(), "helmet_02");

    tap(SDLK_DOWN);
    EXPECT_EQ(text("GaragePage/Page/Panel/Garment"), "Jackets");
    // The jackets open on the worn item 1, so three steps right show item 4.
    for (int i = 0; i < 3; ++i) tap(SDLK_RIGHT);
    EXPECT_EQ(riderJacket(), "jacket_04");
    tap(SDLK_RETURN);
    EXPECT_EQ(text(kMessage), "Not enough coins\nJacket 4 costs 1500, you have 700");
    EXPECT_EQ(store().getInt(game::keys::coinsdata), 700);
    // A refusal must write neither the owned flags nor the worn choice; a key created here would
    // be read back by a later run.
    EXPECT_FALSE(store().hasKey(game::keys::jacketdata));
    EXPECT_FALSE(store().hasKey(game::keys::selectedjacketdata));
    EXPECT_EQ(BikeUpgrade::current_jacket, 1);

    tap(SDLK_BACKSPACE);
    EXPECT_FALSE(garage().isOpen());
    EXPECT_EQ(riderJacket(), "jacket_01") << "closing takes off what was only tried on";
    EXPECT_EQ(riderHelmet(), "helmet_02");
    EXPECT_TRUE(object("Canvas/PausePage").activeSelf());
    EXPECT_EQ(engine().time().timeScale(), 0) << "still paused";
    // The pause page is up again, so the same key that paused the game now resumes it.
    tap(SDLK_p);
    EXPECT_EQ(engine().time().timeScale(), 1);
}

TEST_F(GarageFromPause, TheWornOutfitOutlivesARestartOfTheGame) {
    garage().OpenGarage("");
    garage().NextGarment();  // jackets
    garage().PrevItem();     // the last one, 8000 coins: too dear
    garage().BuyOrWear();
    garage().PrevItem();
    garage().PrevItem();  // jacket 8, 5000: too dear as well
    // Stepping wraps both ways: from item 1 back to the last, 10, then 9 and 8; five steps forward
    // go 9, 10, 1, 2, 3.
    for (int i = 0; i < 5; ++i) garage().NextItem();
    ASSERT_EQ(garage().shownItem(), 3);
    garage().BuyOrWear();  // 1000 coins
    // 1200 - 1000 = 200, which also shows that the refused purchase of the last jacket took
    // nothing.
    ASSERT_EQ(store().getInt(game::keys::coinsdata), 200);
    garage().CloseGarage();

    world.restart();
    EXPECT_EQ(BikeUpgrade::current_jacket, 1) << "a new run starts from the class-wide defaults";
    engine().find<engine::Store>()->setInt(game::keys::leveldata, 9);
    // Loading the scene is what carries the stored choice into the class-wide fields, which still
    // held their defaults just above. The helmet was never chosen, so it stays at 1.
    ASSERT_TRUE(engine().loadSceneNow(game::scenes::IngameScene));
    world.run(0.2);
    EXPECT_EQ(BikeUpgrade::current_jacket, 3);
    EXPECT_EQ(BikeUpgrade::current_helmet, 1);
    ASSERT_TRUE(RBike::obj);
    EXPECT_EQ(riderJacket(), "jacket_03");
    // riderJacket() covers the animated rider alone, so the ragdoll's jacket is compared here.
    EXPECT_EQ(textureOf(RBike::obj->ragdoll_jacket.get()), "jacket_03");
    EXPECT_EQ(store().getInt(game::keys::coinsdata), 200);
}

TEST_F(GarageTest, FromTheMenuItHoldsTheLoadingBarAndRefusesWithoutCoins) {
    ASSERT_TRUE(engine().loadSceneNow("MENU_VELTRAMOND"));
    world.run(0.5);
    // This refers into the menu scene, so it may only be read while that scene is loaded; the last
    // use comes before the garage closes.
    const engine::Image& bar = *object("Canvas/LoadingPage/Loadbar").getComponent<engine::Image>();
    tap(SDLK_g);
    ASSERT_TRUE(garage().isOpen());
    EXPECT_FALSE(object("Canvas/GarageButton").activeSelf());
    const float filled = bar.fillAmount;
    // Longer than the 3 s that are enough to reach the level once the garage has closed, so a bar
    // that was not held would have finished in this time.
    world.run(5);
    EXPECT_EQ(engine().activeScene().name(), "MENU_VELTRAMOND") << "the level waits for the garage";
    EXPECT_FLOAT_EQ(bar.fillAmount, filled);

    const engine::MeshRenderer* showroom = object("Garage/Bike01/Head").getComponent<engine::MeshRenderer>();
    tap(SDLK_RIGHT);
    EXPECT_EQ(textureOf(showroom), "helmet_02") << "the showroom rider tries it on";
    tap(SDLK_RETURN);
    EXPECT_EQ(text(kMessage), "Not enough coins\nHelmet 2 costs 500, you have 0");
    EXPECT_EQ(store().getInt(game::keys::coinsdata), 0);
    EXPECT_FALSE(store().hasKey(game::keys::helmetdata));
    EXPECT_EQ(BikeUpgrade::current_helmet, 1);

    tap(SDLK_BACKSPACE);
    EXPECT_EQ(textureOf(showroom), "helmet_01");
    EXPECT_TRUE(object("Canvas/GarageButton").activeSelf());
    EXPECT_EQ(engine().time().timeScale(), 1);
    world.run(3);
    EXPECT_EQ(engine().activeScene().name(), game::scenes::IngameScene) << "and goes on once it closes";
}

// With the garage open over the menu, the showroom bike is in view whole beside the panel, from
// its rear fender to its front one, on the 16:9 screen where the panel takes the most room.
TEST_F(GarageTest, FromTheMenuTheWholeShowroomBikeStaysInViewBesideThePanel) {
    // Opened at once, or once the menu camera has come round.
    for (double openedAt : {0.1, 0.6, 1.6}) {
        SCOPED_TRACE(openedAt);
        // Each opening time gets a fresh run, so the menu camera starts its move from the
        // beginning every time.
        world.restart();
        ASSERT_TRUE(engine().loadSceneNow("MENU_VELTRAMOND"));
        world.run(openedAt);
        tap(SDLK_g);
        ASSERT_TRUE(garage().isOpen());
        const engine::Camera& camera = *engine().findWithTag("MainCamera")->getComponent<engine::Camera>();
        const engine::Rect screen = camera.pixelRect();
        // Cross-multiplied form of width / height = 16 / 9: 1280 x 720, for instance, gives 11520
        // on both sides. The panel check below is meant for this shape only.
        ASSERT_FLOAT_EQ(screen.width * 9, screen.height * 16);
        const engine::Rect panel =
            object("GaragePage/Page/Panel").getComponent<engine::Image>()->screenRect();
        // The box starts inside out, so the first vertex replaces all four sides.
        float left = 1e9f, bottom = 1e9f, right = -1e9f, top = -1e9f;
        for (engine::MeshRenderer* part :
             object("Garage/Bike01").getComponentsInChildren<engine::MeshRenderer>()) {
            // A part may have no mesh yet; building its shape supplies the vertices measured next.
            if (!part->mesh) part->buildShape();
            for (const engine::Vec3& v : part->mesh->vertices) {
                // Vertices are in the part's own space: its transform takes them to the world and
                // the camera takes them to pixels, the unit of both rectangles.
                const engine::Vec3 at = camera.worldToScreenPoint(part->transform().transformPoint(v));
                left = std::min(left, at.x);
                bottom = std::min(bottom, at.y);
                right = std::max(right, at.x);
                top = std::max(top, at.y);
            }
        }
        // The panel stands on the right, so its left edge is the limit on that side; the screen's
        // edges limit the other three.
        EXPECT_LT(right, panel.x) << "the panel covers the front of the bike";
        EXPECT_GT(left, screen.x);
        EXPECT_GT(bottom, screen.y);
        EXPECT_LT(top, screen.y + screen.height);
    }
}

}  // namespace

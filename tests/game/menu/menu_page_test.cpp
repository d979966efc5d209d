/*
 * Drives a MenuPage through engine frames and checks what it stores on its first run, how a
 * progress value becomes bar fill and text, when it asks for the in-game scene and how it starts
 * the menu music. The fixture owns a world on the test content, and buildMenu wires a page into a
 * new scene before a frame runs. From then on the page raises its own progress with the clock, so
 * a test that feeds values by hand has to finish before that progress interferes. Once the in-game
 * scene has loaded, the page and its bar are gone.
 */
#include "menu/menu_page.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "engine/store/store.h"
#include "game_world.h"
#include "sound_rig.h"

namespace {

/// Counts the scenes that finished loading, by name.
class LoadCounter : public engine::Subsystem {
public:
    // A name not seen before starts at 0 through operator[], so a second load of the same scene
    // shows as 2 instead of being lost.
    void sceneLoaded(engine::Scene& scene) override { ++loads[scene.name()]; }
    std::map<std::string, int> loads;
};

/// A menu built by hand in content whose in-game scene is an empty stand-in.
class MenuPageTest : public ::testing::Test {
protected:
    MenuPageTest() : counter(e.emplace<LoadCounter>()) {}

    // Opens a new active scene on each call, so a loop may call it repeatedly. The returned page
    // belongs to that scene and must not be used once another scene has replaced it.
    MenuPage& buildMenu(bool withSoundManager) {
        e.newScene("MENU_VELTRAMOND");
        if (withSoundManager) menu_test::addSoundManager(e);
        engine::Object& loader = e.activeScene().createObject("Loader");
        auto& page = loader.addComponent<MenuPage>();
        page.Loadbar = e.activeScene().createObject("Loadbar", &loader).addComponent<engine::Image>();
        page.Loadbar->fillAmount = 0;
        page.loadingtxt = e.activeScene().createObject("LoadingText", &loader).addComponent<engine::Text>();
        return page;
    }
    int ingameLoads() const {
        auto it = counter.loads.find(MenuPage::IngameScene);
        return it == counter.loads.end() ? 0 : it->second;
    }

    // Members initialise in this order, and e, store and counter each depend on one above them.
    // Moving world down would leave them reading an object not yet built.
    fixtures::GameWorld world{MENU_TEST_CONTENT_DIR};
    engine::Engine& e = world.engine();
    engine::Store& store = *e.find<engine::Store>();
    LoadCounter& counter;
};

TEST_F(MenuPageTest, WritesTheFirstRunProgressOnlyWhenTheLevelIsMissing) {
    // An empty optional leaves its key out of the store; the want fields are what a read gives
    // after one frame.
    struct Case {
        const char* name;
        std::optional<int> level, selected, coins;
        std::optional<std::string> vehicles;
        int wantLevel, wantSelected, wantCoins;
        std::string wantVehicles;
    };
    // In the third row the level is absent, so the stored 2, 800 and two-vehicle string are all
    // overwritten with 1, 0 and the first-run string. In the last row nothing is written, so the
    // missing selection reads as 0.
    const Case cases[] = {
        {"fresh install", {}, {}, {}, {}, 1, 1, 0, "100000000000000"},
        {"later start", 7, 3, 1200, "110000000000000", 7, 3, 1200, "110000000000000"},
        {"level missing, coins kept", {}, 2, 800, "110000000000000", 1, 1, 0, "100000000000000"},
        // Presence, not value: a stored 0 is a stored level.
        {"level zero", 0, {}, 5, {}, 0, 0, 5, "<absent>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs its own store, because keys left by the row before would count as
        // present.
        fixtures::GameWorld fresh{MENU_TEST_CONTENT_DIR};
        engine::Engine& engine = fresh.engine();
        engine::Store& settings = *engine.find<engine::Store>();
        if (c.level) settings.setInt(MenuPage::leveldata, *c.level);
        if (c.selected) settings.setInt(MenuPage::selectedvehicledata, *c.selected);
        if (c.coins) settings.setInt(MenuPage::coinsdata, *c.coins);
        if (c.vehicles) settings.setString(MenuPage::vehicledata, *c.vehicles);
        // Start from a different rate, so that the 60 expected below has to come from the page.
        engine.time().setTargetFrameRate(30);
        engine.newScene("MENU_VELTRAMOND").createObject("Loader").addComponent<MenuPage>();
        fresh.frame();
        EXPECT_EQ(settings.getInt("leveldata"), c.wantLevel);
        EXPECT_EQ(settings.getInt("selectedvehicledata"), c.wantSelected);
        EXPECT_EQ(settings.getInt("coinsdata"), c.wantCoins);
        EXPECT_EQ(settings.getString("vehicledata", "<absent>"), c.wantVehicles);
        EXPECT_EQ(engine.time().targetFrameRate(), 60);
    }
}

TEST_F(MenuPageTest, BarShowsTheValueAsFillAndText) {
    struct Case {
        int value;
        float fill;
        const char* text;
    };
    // The fill is value / 100. No frame runs inside the loop, so the load that 100 asks for cannot
    // take the page away while it is still read.
    const Case cases[] = {{0, 0, "Loading..0%"}, {42, 0.42f, "Loading..42%"}, {100, 1, "Loading..100%"}};
    MenuPage& page = buildMenu(false);
    for (const Case& c : cases) {
        page.changeMotionBlur(c.value);
        EXPECT_FLOAT_EQ(page.Loadbar->fillAmount, c.fill);
        EXPECT_EQ(page.loadingtxt->text, c.text);
    }
}

TEST_F(MenuPageTest, LoadsTheInGameSceneOnceAbove94) {
    MenuPage& page = buildMenu(false);
    // 94 is the last value that does not load. Half a second brings the page's own progress only
    // to about 50, so it cannot cross the limit by itself.
    page.changeMotionBlur(94);
    world.run(0.5);
    EXPECT_EQ(e.activeScene().name(), "MENU_VELTRAMOND");
    EXPECT_EQ(ingameLoads(), 0);

    // Three values above 94 arrive before the next frame and must still end in a single finished
    // load.
    page.changeMotionBlur(95);
    page.changeMotionBlur(99);
    page.changeMotionBlur(100);
    world.run(0.5);
    EXPECT_EQ(e.activeScene().name(), MenuPage::IngameScene);
    EXPECT_EQ(ingameLoads(), 1);
}

TEST_F(MenuPageTest, BarPassesNinetyFourAboutTwoSecondsInAndTheLoadFollows) {
    buildMenu(false);
    // A Ref, not a plain reference: the load destroys the image, and the Ref then tests false,
    // which ends the loop. The 6 s limit covers a bar that never gets there.
    engine::Ref<engine::Image> bar =
        e.activeScene().findPath("Loader/Loadbar")->getComponent<engine::Image>();
    std::optional<double> crossed;
    float last = 0;
    while (bar && e.time().preciseUnscaledTime() < 6) {
        world.frame();
        if (!bar) break;
        EXPECT_GE(bar->fillAmount, last) << "the bar only fills";
        last = bar->fillAmount;
        // 0.945 lies between the fills of 94 and 95, so float rounding cannot move the crossing to
        // a neighbouring value.
        if (!crossed && bar->fillAmount > 0.945f) crossed = e.time().preciseUnscaledTime();
    }
    // 100 (1 - 2^(-2t)) reaches 95, the first whole value above 94, at t = log2(20) / 2 = 2.16 s.
    ASSERT_TRUE(crossed);
    EXPECT_NEAR(*crossed, 2.16, 0.05);
    EXPECT_EQ(e.activeScene().name(), MenuPage::IngameScene);
    EXPECT_LT(e.time().preciseUnscaledTime(), *crossed + 0.1) << "the load follows within a few frames";
    world.run(1);
    EXPECT_EQ(ingameLoads(), 1);
}

TEST_F(MenuPageTest, StartsTheMenuMusicWhenASoundManagerExists) {
    struct Case {
        std::optional<std::string> music;
        float volume;
    };
    // The rows share one store, so the absent row has to come first: adding a sound manager writes
    // "music". With "off" the clip still plays, at volume 0.
    const Case cases[] = {{std::nullopt, 0.3f}, {"on", 0.3f}, {"off", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("music " + c.music.value_or("<absent>"));
        if (c.music) store.setString("music", *c.music);
        buildMenu(true);
        world.frame();
        // Each pass adds another manager and the shared instance moves to the newest, so it is
        // read again here.
        ASSERT_TRUE(soundManger::mee);
        const engine::AudioSource& music = *soundManger::mee->mainSource;
        EXPECT_TRUE(music.isPlaying());
        EXPECT_EQ(music.clip(), soundManger::mee->menusnd);
        EXPECT_FLOAT_EQ(music.volume(), c.volume);
    }
}

TEST_F(MenuPageTest, LoadsWithoutASoundManager) {
    engine::log::Capture log;
    MenuPage& page = buildMenu(false);
    // One second stays short of the load at about 2.16 s, so the page is still alive when its bar
    // is read.
    world.run(1);
    EXPECT_FALSE(soundManger::mee);
    EXPECT_GT(page.Loadbar->fillAmount, 0.7f) << "75 at 1 s";
    EXPECT_FALSE(log.contains("", engine::log::Level::Error));
}

}  // namespace

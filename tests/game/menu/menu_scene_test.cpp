// The real menu scene: what build index 1 holds and how it starts.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "bike/rbike.h"
#include "engine/audio/audio.h"
#include "engine/render/render.h"
#include "game_world.h"
#include "menu/bike_upgrade.h"
#include "menu/menu_page.h"
#include "menu/showroom_bike.h"
#include "menu/sound_manger.h"

namespace {

// Loads the real menu scene and checks its wiring, sounds, camera and showroom bikes and its way
// on to the level, then measures the layout on several screen shapes. The fixture loads the scene
// in its constructor and keeps the outcome in loaded, which each of its tests asserts first. Time
// passes only through world.run and world.frame: after one second the bar is still filling, after
// 2.5 the in-game scene has taken over, so checks of the menu itself must come early. The tests
// outside the fixture build their own worlds, to set the outfit or the screen first.
template <class T>
T* findInScene(const engine::Scene& scene) {
    T* found = nullptr;
    scene.forEachObject([&](engine::Object& o) {
        // The walk goes on after a hit, so without this guard a later object that has no T would
        // overwrite the result with null.
        if (!found) found = o.getComponent<T>();
    });
    return found;
}

class MenuSceneTest : public ::testing::Test {
protected:
    // GoogleTest's ASSERT macros cannot be used in a constructor, so the result is kept for the
    // tests to assert.
    MenuSceneTest() { loaded = e.loadSceneNow("MENU_VELTRAMOND"); }

    fixtures::GameWorld world;
    // Must stay below world: members are initialised in the order of their declaration, and this
    // reference is taken from it.
    engine::Engine& e = world.engine();
    bool loaded = false;
};

TEST_F(MenuSceneTest, IsBuildIndexOneWithTheLoaderWired) {
    ASSERT_TRUE(loaded) << e.failure();
    EXPECT_EQ(e.activeScene().buildIndex(), 1);
    MenuPage* page = findInScene<MenuPage>(e.activeScene());
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->Loadbar);
    EXPECT_TRUE(page->loadingtxt);
}

TEST_F(MenuSceneTest, SoundManagerSurvivesWithEveryChannelAndClip) {
    ASSERT_TRUE(loaded) << e.failure();
    ASSERT_TRUE(soundManger::mee);
    const soundManger& sound = *soundManger::mee;
    // The survivors are the scene that outlasts a load; a manager left in the menu scene would go
    // away with it.
    EXPECT_EQ(&sound.object().scene(), &e.survivors());

    // A set keeps each pointer once, so two fields sharing one source would bring the count down
    // to four.
    std::set<const engine::AudioSource*> channels;
    for (const auto& channel :
         {sound.mainSource, sound.btn1source, sound.extramsource, sound.starsource, sound.blastsrc}) {
        ASSERT_TRUE(channel);
        EXPECT_TRUE(channel->object().isDescendantOf(sound.object())) << "channels travel with the manager";
        channels.insert(channel.get());
    }
    EXPECT_EQ(channels.size(), 5u) << "five separate channels";

    auto name = [](const std::shared_ptr<engine::AudioClip>& clip) { return clip ? clip->name() : "<none>"; };
    EXPECT_EQ(name(sound.menusnd), "music_menu");
    EXPECT_EQ(name(sound.playsnd), "music_level");
    EXPECT_EQ(name(sound.lcsnd), "level_complete");
    EXPECT_EQ(name(sound.failsnd), "level_fail");
    EXPECT_EQ(name(sound.crsh1), "crash_1");
    EXPECT_EQ(name(sound.crash2), "crash_2");
    EXPECT_EQ(name(sound.btnsnd), "click_1");
    EXPECT_EQ(name(sound.btnsnd2), "click_2");
    EXPECT_EQ(name(sound.finishline), "finish_line");
    EXPECT_EQ(name(sound.blast), "blast");
    // Asserted, not just expected, because the loop below indexes three entries; entry 0 has to be
    // star_1.
    ASSERT_EQ(sound.starsnd.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(name(sound.starsnd[i]), "star_" + std::to_string(i + 1));
}

TEST_F(MenuSceneTest, StartsTheMenuMusicAndFillsTheBar) {
    ASSERT_TRUE(loaded) << e.failure();
    world.run(1);
    ASSERT_FALSE(e.failed()) << e.failure();
    const engine::AudioSource& music = *soundManger::mee->mainSource;
    EXPECT_TRUE(music.isPlaying());
    EXPECT_EQ(music.clip(), soundManger::mee->menusnd);
    EXPECT_FLOAT_EQ(music.volume(), 0.3f);
    EXPECT_TRUE(music.loop());

    MenuPage& page = *findInScene<MenuPage>(e.activeScene());
    // After one second the bar must be partly full; a range leaves room for the exact frame on
    // which the run stops.
    EXPECT_GT(page.Loadbar->fillAmount, 0.7f);
    EXPECT_LT(page.Loadbar->fillAmount, 0.8f);
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the text begins with Loading.. and leaves the rest open.
    EXPECT_EQ(page.loadingtxt->text.rfind("Loading..", 0), 0u) << page.loadingtxt->text;
}

TEST_F(MenuSceneTest, MovesOnToTheInGameSceneAndTheSoundManagerGoesAlong) {
    ASSERT_TRUE(loaded) << e.failure();
    // Taken before the scene changes: it turns false if the manager is destroyed on the way, and
    // the comparison at the end also rules out a second manager in its place.
    const engine::Ref<soundManger> menuManager = soundManger::mee;
    world.run(2.5);
    EXPECT_EQ(e.activeScene().name(), MenuPage::IngameScene);
    EXPECT_FALSE(e.failed()) << e.failure();
    EXPECT_TRUE(menuManager);
    EXPECT_EQ(soundManger::mee, menuManager);
}

TEST_F(MenuSceneTest, MainCameraFramesTheChosenBike) {
    ASSERT_TRUE(loaded) << e.failure();
    // Half a second lets the scene start up while staying well short of the move to the level.
    world.run(0.5);
    engine::Object* camera = e.findWithTag("MainCamera");
    ASSERT_TRUE(BikeUpgrade::Instance);
    engine::Object* bike = BikeUpgrade::Instance->Bike.get();
    EXPECT_EQ(bike, e.find("Bike01")) << "the first of the seven models at first";
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(bike, nullptr);
    const engine::Vec3 toBike = bike->transform().position() - camera->transform().position();
    const float distance = toBike.length();
    // The dot product of two unit vectors is the cosine of the angle between them, and it grows as
    // the angle shrinks: 1 is straight ahead, and the limit of 25 degrees is about 0.906.
    const float cosine = engine::Vec3::dot(camera->transform().forward(), toBike.normalized());
    EXPECT_GT(cosine, std::cos(25.0f * 3.14159265f / 180)) << "the bike is near the middle of the view";
    EXPECT_LT(distance, 8) << "close enough to show it off";
}

TEST_F(MenuSceneTest, EachShowroomBikeShowsItsVehicleAsItStandsAndNothingElse) {
    ASSERT_TRUE(loaded) << e.failure();
    // The vehicles come from the prefab, so the showroom is compared with their source and not
    // with a second copy in the menu.
    engine::Object* vehicles = e.sceneSource()->prefab("Vehicles");
    ASSERT_NE(vehicles, nullptr);
    // Finds an object by its bare name at any depth, the root included, and returns null if there
    // is none. It takes the last child first, so of two siblings with the same name the later one
    // is found.
    auto named = [](engine::Object& root, const std::string& name) {
        engine::Object* found = nullptr;
        std::vector<engine::Object*> pending{&root};
        while (!pending.empty() && !found) {
            engine::Object* o = pending.back();
            pending.pop_back();
            if (o->name() == name) found = o;
            for (std::size_t i = 0; i < o->childCount(); ++i) pending.push_back(&o->child(i));
        }
        return found;
    };
    // Painted parts, wheels (their rims in the vehicle's colour), the seat and the rider.
    engine::Object* garage = e.find("Garage");
    ASSERT_NE(garage, nullptr);
    const char* const parts[] = {"Tank", "Seat", "FrontFender", "coll_front_wheel", "coll_rear_wheel",
                                 "Head", "ShinL"};
    for (const char* bikeName : {"Bike01", "Bike02", "Bike03", "Bike04", "Bike05", "Bike06", "Bike07"}) {
        SCOPED_TRACE(bikeName);
        engine::Object* showroom = garage->findChild(bikeName);
        engine::Object* body = vehicles->findChild(std::string(bikeName) + "/Body");
        ASSERT_TRUE(showroom && body);
        showroom->setActive(true);
        for (const char* part : parts) {
            engine::Object* shown = showroom->findChild(part);
            engine::Object* original = named(*body, part);
            ASSERT_TRUE(shown && original) << part;
            const auto* look = shown->getComponent<engine::MeshRenderer>();
            const auto* own = original->getComponent<engine::MeshRenderer>();
            EXPECT_EQ(look->color, own->color) << part;
            EXPECT_EQ(look->material, own->material) << part << ": the garage dresses the shared materials";
            // The showroom bike and the vehicle stand in different places, so each part's position
            // is first turned into its own bike's local space; only there must the two agree.
            const engine::Vec3 apart =
                showroom->transform().inverseTransformPoint(shown->transform().position()) -
                body->transform().inverseTransformPoint(original->transform().position());
            EXPECT_LT(apart.length(), 1e-4f) << part;
        }
        EXPECT_EQ(named(*showroom, "Jacket"), nullptr) << "the rider's hidden stand-ins stay hidden";
        // Lists what is allowed rather than what is forbidden, so a kind of component added later
        // fails here too until it is accepted.
        for (engine::Component* c : showroom->getComponentsInChildren<engine::Component>(true))
            EXPECT_TRUE(dynamic_cast<engine::MeshRenderer*>(c) || dynamic_cast<ShowroomBike*>(c))
                << "a body, collider or script on '" << c->object().path() << "'";
    }
}

TEST(MenuToLevel, TheGarageOutfitShowsOnTheRiderOfTheLevel) {
    fixtures::GameWorld world;  // a fresh world starts from the process's first selection
    // Set after the world is built, which starts from the first selection, and before the menu
    // loads. The three numbers differ, so a mix-up between garments would show; 5 is expected as
    // helmet_05, with two digits.
    BikeUpgrade::current_helmet = 5;
    BikeUpgrade::current_jacket = 3;
    BikeUpgrade::current_pant = 9;
    engine::Engine& e = world.engine();
    ASSERT_TRUE(e.loadSceneNow("MENU_VELTRAMOND")) << e.failure();
    // The loading bar moves on to the level about 2 s in; the bike starts up with the level.
    for (int frame = 0; frame < 8 * 60 && !RBike::obj; ++frame) world.frame();
    // The wait above ends with the first frame that has a bike or after 480 frames, and this check
    // tells the two apart.
    ASSERT_TRUE(RBike::obj) << "no bike started in " << e.activeScene().name();
    auto texture = [](const engine::Ref<engine::MeshRenderer>& garment) {
        return garment && garment->material && garment->material->mainTexture
                   ? garment->material->mainTexture->name()
                   : "<none>";
    };
    const RBike& bike = *RBike::obj;
    // The riding rider and the ragdoll both wear it.
    const std::pair<const engine::Ref<engine::MeshRenderer>*, const char*> garments[] = {
        {&bike.anim_helmet, "helmet_05"}, {&bike.ragdoll_helmet, "helmet_05"},
        {&bike.anim_jacket, "jacket_03"}, {&bike.ragdoll_jacket, "jacket_03"},
        {&bike.anim_pant, "pant_09"},     {&bike.ragdoll_pant, "pant_09"}};
    for (const auto& [garment, expected] : garments) EXPECT_EQ(texture(*garment), expected);
    game::resetSharedInstances();
}

}  // namespace

// The sun stands clear of the title on a 16:9 and a 20:9 screen, even in its glow's reach.
TEST(MenuLook, TheSunStandsClearOfTheTitle) {
    fixtures::GameWorld world({}, true);
    engine::Engine& e = world.engine();
    ASSERT_TRUE(e.loadSceneNow("MENU_VELTRAMOND")) << e.failure();
    engine::Render& render = *e.find<engine::Render>();
    const engine::Color sun{1, 0.98f, 0.88f, 1}, title{1, 0.6f, 0.1f, 1};
    // Adds up the differences of red, green and blue and ignores alpha. The sun and title colours
    // are 0 + 0.38 + 0.78 = 1.16 apart, so no pixel can count as both with a limit of 0.05.
    const auto near = [](engine::Color a, engine::Color b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 0.05f;
    };
    for (const auto& [width, height] : {std::pair{320, 180}, std::pair{600, 270}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        // The size is set before the frame runs, so that the layout can follow it before the
        // picture is drawn and captured.
        render.setScreenSize(width, height);
        world.frame();
        render.drawFrame();
        const std::shared_ptr<engine::Texture> frame = render.capture();
        // The edges start at the far ends, so the first matching pixel replaces them.
        int sunLeft = width, sunPixels = 0, titleRight = -1, titlePixels = 0;
        // Only the first third of the rows is scanned, 60 of 180 or 90 of 270, so similar colours
        // in the other rows do not count.
        for (int y = 0; y < height / 3; ++y)
            for (int x = 0; x < width; ++x) {
                const engine::Color c = frame->pixel(x, y);
                if (near(c, sun)) sunLeft = std::min(sunLeft, x), ++sunPixels;
                if (near(c, title)) titleRight = std::max(titleRight, x), ++titlePixels;
            }
        // Without these two counts a missing sun or title would pass: the edges would keep their
        // starting values, and the gap would look wide.
        ASSERT_GT(sunPixels, 20) << "the sun shows";
        ASSERT_GT(titlePixels, 100) << "the title shows";
        // The glow reaches out a little more than the sun's own width.
        const int sunWidth = static_cast<int>(0.084f * static_cast<float>(height));
        // The gap must be wider than 15 pixels on the 180 pixel high screen (0.084 * 180 = 15.12,
        // cut) and 22 on the 270 pixel high one.
        EXPECT_GT(sunLeft - titleRight, sunWidth)
            << "sun from x " << sunLeft << ", title to x " << titleRight;
    }
}

// On a 4:3, a 16:9 and a 20:9 screen the Garage button stands clear of the loading bar.
TEST(MenuLook, TheGarageButtonStandsClearOfTheLoadingBar) {
    for (const auto& [width, height] : {std::pair{1024, 768}, std::pair{1280, 720}, std::pair{2400, 1080}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        // The screen size is given when the world is built, so each size gets a world of its own.
        fixtures::GameWorld world(fixtures::GameWorld::Screen{false, width, height});
        engine::Engine& e = world.engine();
        ASSERT_TRUE(e.loadSceneNow("MENU_VELTRAMOND")) << e.failure();
        // One frame runs before the rectangles are read, so they are those of a scene that has
        // started.
        world.frame();
        const engine::Rect b = e.find("Canvas/GarageButton")->getComponent<engine::Graphic>()->screenRect();
        const engine::Rect l = e.find("Canvas/LoadingPage")->getComponent<engine::Graphic>()->screenRect();
        // Two rectangles are apart when one ends before the other begins on at least one axis.
        // Touching edges count as apart: a button ending at x 100 clears a bar that starts at 100.
        const bool apart =
            b.x + b.width <= l.x || l.x + l.width <= b.x || b.y + b.height <= l.y || l.y + l.height <= b.y;
        EXPECT_TRUE(apart) << "button to x " << b.x + b.width << ", bar from x " << l.x;
    }
}

// The start scene and the rate-us popup prefab as the game ships them.

#include <gtest/gtest.h>

#include "engine/platform/platform.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "game_world.h"
#include "services/ad_manager.h"
#include "services/rate_pop_handler.h"

namespace {

TEST(StartScene, HoldsTheSurvivingAdvertManagerAndMovesOnToTheMenu) {
    fixtures::GameWorld world;
    engine::Engine& e = world.engine();
    // Loads the first scene in the shipped order directly, so the manager can be looked up before
    // any frame runs.
    ASSERT_TRUE(e.loadSceneNow(e.sceneSource()->sceneNames().front()));
    EXPECT_EQ(e.activeScene().name(), "start");
    AdManager* ads = AdManager::Instance(e);
    ASSERT_NE(ads, nullptr);
    ASSERT_NE(ads->rewardedView(), nullptr);
    // The world's catalogue address refuses connections: the scene learns so within two frames
    // and moves on.
    world.frame();
    world.frame();
    EXPECT_EQ(e.activeScene().name(), e.sceneSource()->sceneNames().at(1));
    // The same pointer after the scene change shows that the manager was carried over, not created
    // again. It lives in the engine's survivors scene, which a load of another scene leaves in
    // place.
    EXPECT_EQ(AdManager::Instance(e), ads);
    EXPECT_EQ(&ads->object().scene(), &e.survivors());
    world.run(0.5);
    EXPECT_TRUE(ads->rewardedView()->isLoaded()) << "an advert is ready by the time a level can ask";
}

/// Clicks the button on the object at `path` under the popup's root.
void click(engine::Object& root, std::string_view path) {
    engine::Object* o = root.findChild(path);
    ASSERT_NE(o, nullptr) << path;
    auto* button = o->getComponent<engine::Button>();
    ASSERT_NE(button, nullptr) << path;
    button->click();
}

TEST(RatePopupPrefab, IsWiredToItsStarsAndButtons) {
    fixtures::GameWorld world;
    engine::Engine& e = world.engine();
    e.newScene("popup test");
    engine::Object* root = e.instantiatePrefab("RatePopup");
    ASSERT_NE(root, nullptr);
    auto* popup = root->getComponent<RatePopHandler>();
    ASSERT_NE(popup, nullptr);
    // Instantiating the prefab already wakes the handler: it has registered itself and hidden the
    // root before Open is called.
    EXPECT_EQ(RatePopHandler::instance.get(), popup);
    EXPECT_FALSE(root->activeSelf()) << "hidden until opened";
    ASSERT_EQ(popup->FillStars.size(), 5u);
    for (const auto& star : popup->FillStars) EXPECT_TRUE(star);
    EXPECT_TRUE(popup->PopUp && popup->RateBtn && popup->ThankYouBtn && popup->Desc);

    popup->Open();
    click(*root, "PopUp/Stars/Star4");
    EXPECT_TRUE(popup->RateBtn->activeSelf());
    // Stars are named from 1 but stored from 0, so Star4 lights index 3.
    EXPECT_TRUE(popup->FillStars[3]->activeSelf());
    click(*root, "PopUp/Stars/Star2");
    EXPECT_TRUE(popup->ThankYouBtn->activeSelf());
    EXPECT_FALSE(popup->RateBtn->activeSelf());
    // Going down to two stars puts out the third, index 2, and swaps the buttons.
    EXPECT_FALSE(popup->FillStars[2]->activeSelf());
    click(*root, "PopUp/Stars/Star5");
    // One click does three things: it stores IsRated, hides the popup and opens a single address
    // carrying the application's own id.
    click(*root, "PopUp/RateBtn");
    EXPECT_EQ(e.find<engine::Store>()->getString("IsRated", "false"), "true");
    EXPECT_FALSE(root->activeSelf());
    const auto& opened = e.find<engine::AddressOpener>()->opened();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find("/store/apps/details?id=" + e.find<engine::AppInfo>()->applicationId()),
              std::string::npos);
}

}  // namespace

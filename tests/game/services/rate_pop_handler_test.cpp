/*
 * Checks the rate popup on a hand-built object tree: which stars light up, which of the two
 * buttons a choice brings up, and what an answer stores and opens. A popup is wired while
 * inactive, then activated, which registers and hides it; after that come Open, StarClick and one
 * of the two answers. The handler's instance and its success callback are static, so they are
 * shared by the tests in the process, while the stored rating lives in a ServicesWorld.
 */
#include <gtest/gtest.h>

#include "engine/store/store.h"
#include "engine/ui/text.h"
#include "services/ad_manager.h"
#include "services/rate_pop_handler.h"
#include "services_world.h"

namespace {

using services_test::ServicesWorld;

/// A popup built by hand: five stars, the two buttons and the description under its panel.
struct Popup {
    // The pointers own nothing. The objects belong to the world's scene, so a Popup must not be
    // used after its world is gone.
    engine::Object* root = nullptr;
    RatePopHandler* handler = nullptr;
    engine::Object* panel = nullptr;
    std::vector<engine::Object*> fills;
    engine::Object* rate = nullptr;
    engine::Object* thanks = nullptr;
    engine::Text* desc = nullptr;

    int filledStars() const {
        int n = 0;
        for (auto* f : fills) n += f->activeSelf() ? 1 : 0;
        return n;
    }
};

Popup buildPopup(ServicesWorld& world, bool startActive = true) {
    engine::Scene& scene = world.scene();
    Popup p;
    p.root = &scene.createObject("RatePopup");
    // Kept inactive until the handler's fields are set, so that it does not wake with them empty.
    p.root->setActive(false);
    p.handler = &p.root->addComponent<RatePopHandler>();
    p.panel = &scene.createObject("PopUp", p.root);
    // An off-centre position, so the slide test can tell that Open sets both coordinates itself.
    p.panel->transform().setLocalPosition({12, 34, 0});
    for (int i = 0; i < 5; ++i) {
        p.fills.push_back(&scene.createObject("Fill" + std::to_string(i + 1), p.panel));
        p.handler->FillStars.push_back(p.fills.back());
    }
    p.rate = &scene.createObject("RateBtn", p.panel);
    p.thanks = &scene.createObject("ThankYouBtn", p.panel);
    p.desc = &scene.createObject("Desc", p.panel).addComponent<engine::Text>();
    p.handler->PopUp = p.panel;
    p.handler->RateBtn = p.rate;
    p.handler->ThankYouBtn = p.thanks;
    p.handler->Desc = p.desc;
    // Activation wakes the handler, which hides the root again. The root is therefore inactive
    // after either kind of build; only a woken handler has set `instance`.
    if (startActive) p.root->setActive(true);
    return p;
}

class RatePopHandlerTest : public ::testing::Test {
protected:
    Popup build(bool startActive = true) { return buildPopup(world, startActive); }
    AdManager& addManager() { return world.scene().createObject("AdManager").addComponent<AdManager>(); }

    ServicesWorld world;
};

TEST_F(RatePopHandlerTest, CreationHidesThePopupAndHandsItToTheManager) {
    // The manager is created before the popup, because the handler looks for it when it wakes.
    AdManager& ads = addManager();
    Popup p = build();
    EXPECT_EQ(RatePopHandler::instance.get(), p.handler);
    EXPECT_FALSE(p.root->activeSelf());
    EXPECT_EQ(ads.Ratepopup.get(), p.root);
}

TEST_F(RatePopHandlerTest, StarRules) {
    struct Case {
        int stars;
        int filled;
        bool rateShown;
    };
    // The line lies between 3 and 4 stars: four or more offer the rate button, fewer the thank-you
    // button, and zero counts as fewer.
    const std::vector<Case> cases = {{0, 0, false}, {1, 1, false}, {3, 3, false}, {4, 4, true}, {5, 5, true}};
    Popup p = build();
    p.handler->Open();
    for (const Case& c : cases) {
        p.handler->StarClick(c.stars);
        EXPECT_EQ(p.filledStars(), c.filled) << c.stars << " stars";
        // Together with the count this fixes the whole row. For 3 stars, a count of 3 with the
        // first three lit leaves the last two dark.
        for (int i = 0; i < c.filled; ++i) EXPECT_TRUE(p.fills[i]->activeSelf()) << "star " << i + 1;
        EXPECT_EQ(p.rate->activeSelf(), c.rateShown) << c.stars << " stars";
        EXPECT_NE(p.thanks->activeSelf(), c.rateShown) << c.stars << " stars: exactly one button";
    }
    // Down again from five: the stars above the choice go out.
    p.handler->StarClick(2);
    EXPECT_EQ(p.filledStars(), 2);
    EXPECT_TRUE(p.thanks->activeSelf());
    EXPECT_FALSE(p.rate->activeSelf());
}

TEST_F(RatePopHandlerTest, OpenStartsAfreshAndSlidesThePanelIn) {
    AdManager& ads = addManager();
    ads.Ratetext = "Enjoying the ride?";
    Popup p = build();
    p.handler->Open();
    // Leaves five stars lit and the rate button showing, so the second Open has something to
    // clear.
    p.handler->StarClick(5);
    p.handler->Close();
    p.handler->Open();
    EXPECT_TRUE(p.root->activeSelf());
    EXPECT_EQ(p.filledStars(), 0);
    EXPECT_FALSE(p.rate->activeSelf());
    EXPECT_FALSE(p.thanks->activeSelf());
    EXPECT_EQ(p.desc->text, "Enjoying the ride?");
    // Read before any frame has run: the panel waits 1000 units up, with x already moved from the
    // builder's 12 to 0. Half a second, or 30 frames, later it rests at the origin.
    EXPECT_FLOAT_EQ(p.panel->transform().localPosition().y, 1000);
    EXPECT_FLOAT_EQ(p.panel->transform().localPosition().x, 0);
    world.run(0.5f);
    const engine::Vec3 end = p.panel->transform().localPosition();
    EXPECT_NEAR(end.y, 0, 1e-3);
    EXPECT_NEAR(end.x, 0, 1e-3);
}

TEST_F(RatePopHandlerTest, PopupThatStartsInactiveWakesHiddenThenOpens) {
    AdManager& ads = addManager();
    Popup p = build(false);
    EXPECT_EQ(RatePopHandler::instance.get(), nullptr);
    // What the level-complete flow does: activate, then Open on the instance.
    ads.Ratepopup = p.root;
    ads.Ratepopup->setActive(true);
    ASSERT_EQ(RatePopHandler::instance.get(), p.handler);
    // Waking hides the root from within setActive(true), so it reads as inactive straight after
    // being activated. Open must come second to bring it back.
    EXPECT_FALSE(p.root->activeSelf());
    RatePopHandler::instance->Open();
    EXPECT_TRUE(p.root->activeSelf());
}

TEST_F(RatePopHandlerTest, BothAnswersStoreIsRatedAndOnlyRateOpensTheStore) {
    struct Case {
        bool rate;
        std::vector<std::string> opened;
    };
    const std::vector<Case> cases = {
        {true, {"https://store.example.com/store/apps/details?id=com.ridgeline.testgame"}},
        {false, {}},
    };
    for (const Case& c : cases) {
        // A new world for each case, because IsRated is stored and the first answer would
        // otherwise still be there for the second.
        ServicesWorld fresh;
        Popup p = buildPopup(fresh);
        EXPECT_EQ(fresh.store().getString("IsRated", "false"), "false");
        int raised = 0;
        // The callback list is static and outlives both worlds. The token is removed before the
        // turn ends, since the lambda refers to `raised`, a local of this turn.
        const int token = RatePopHandler::RateSuccessCallBack.add([&] { ++raised; });
        p.handler->Open();
        p.handler->StarClick(c.rate ? 5 : 1);
        if (c.rate)
            p.handler->RateClick();
        else
            p.handler->ThankYouClick();
        RatePopHandler::RateSuccessCallBack.remove(token);
        EXPECT_EQ(fresh.store().getString("IsRated", "false"), "true");
        // The expected address combines the store host and application id that ServicesWorld sets.
        // The thank-you answer leaves the opener's list empty.
        EXPECT_EQ(fresh.opener().opened(), c.opened);
        EXPECT_EQ(raised, 1);
        EXPECT_FALSE(p.root->activeSelf());
    }
    EXPECT_TRUE(RatePopHandler::RateSuccessCallBack.empty());
}

}  // namespace

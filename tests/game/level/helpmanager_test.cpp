/*
 * Checks the hint manager, which uses the stored "helpnum" and a level number to decide whether
 * the second hint panel opens. Most cases go through CheckHelp, which updates the stored number,
 * switches the panels and, when the hint is due, starts the timed tweens of its items. The Hints
 * fixture builds two hidden panels under one root, and HintsWithControls adds the shared level
 * handler and bike instances whose controls the hint switches on. The last test runs the same
 * checks on the HintPanel prefab instead of hand-built panels.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "bike/rbike.h"
#include "engine/store/store.h"
#include "engine/tween/tween.h"
#include "game_world.h"
#include "level/helpmanager.h"
#include "level/level_handler.h"
#include "menu/tween_objects.h"

namespace {

using engine::Vec3;

// One frame is the tolerance of the timing checks, because a tween's change can only be seen once
// a frame has been stepped.
constexpr double kFrame = fixtures::GameWorld::kFrame;

// The hint manager with two hidden hint panels, the second holding three items that pop in.
class Hints : public ::testing::Test {
protected:
    Hints() : scene_(world_.engine().newScene("hints")), store_(*world_.engine().find<engine::Store>()) {
        engine::Object& root = scene_.createObject("HintPanel");
        first_ = &panel(root, "Help1", 1);
        second_ = &panel(root, "Help2", 3);
        hints_ = &root.addComponent<helpmanager>();
        // The order matters: index 0 is the hint that level 1 puts away, index 1 the one that
        // opens.
        hints_->AllHelps = {first_, second_};
    }

    // Items get a scale of 2 rather than 1, so a tween that returns them to their own size can be
    // told from one that ends at a fixed 1.
    TweenObjects& panel(engine::Object& root, const std::string& name, int items) {
        engine::Object& o = scene_.createObject(name, &root);
        o.setActive(false);
        auto& tweens = o.addComponent<TweenObjects>();
        for (int i = 0; i < items; ++i) {
            engine::Object& item = scene_.createObject("Item" + std::to_string(i), &o);
            item.transform().setLocalScale({2, 2, 2});
            tweens.scalObjs.push_back(&item);
        }
        return tweens;
    }

    double now() { return world_.engine().time().preciseTime(); }
    engine::Object& item(int i) { return *second_->scalObjs.at(i); }
    // An absent key gives no value instead of a number, which keeps a fresh install apart from a
    // stored 0.
    std::optional<int> stored() const {
        return store_.hasKey("helpnum") ? std::optional<int>(store_.getInt("helpnum")) : std::nullopt;
    }

    // Declared first because scene_ and store_ are bound from it in the constructor, and members
    // are built in declaration order. It is also destroyed last, after everything that refers into
    // it.
    fixtures::GameWorld world_;
    engine::Scene& scene_;
    engine::Store& store_;
    TweenObjects* first_ = nullptr;
    TweenObjects* second_ = nullptr;
    helpmanager* hints_ = nullptr;
};

// Each row is one CheckHelp call. Levels 1 and 2 open the hint while the stored number is absent
// or below 2, and opening it stores 2, so a stored 1 on level 2 opens it and a stored 2 does not.
// The later levels tried keep a stored number as it was.
TEST_F(Hints, WhoSeesTheSecondHint) {
    struct Case {
        std::optional<int> before;  // stored "helpnum"; nothing = a fresh install
        int level;
        bool shown;
        // Every row has a value here, which the check below relies on when it dereferences it.
        std::optional<int> after;
        // What currentHelpNum() gives afterwards: 2 for levels 1 and 2 whether or not the hint
        // opened, and the level itself for 3, 7 and 50.
        int current;
    };
    const std::vector<Case> cases = {
        {std::nullopt, 1, true, 2, 2},
        {std::nullopt, 2, true, 2, 2},
        {std::nullopt, 3, false, 0, 3},
        {0, 1, true, 2, 2},
        {1, 1, true, 2, 2},
        {1, 2, true, 2, 2},
        {2, 1, false, 2, 2},
        {2, 2, false, 2, 2},
        {1, 7, false, 1, 7},
        {2, 50, false, 2, 50},
    };
    for (const Case& c : cases) {
        // A world for each row keeps the number stored by one row from deciding the next; the
        // fixture's own world_ is not used in this test.
        fixtures::GameWorld world;
        engine::Store& store = *world.engine().find<engine::Store>();
        if (c.before) store.setInt("helpnum", *c.before);
        engine::Scene& scene = world.engine().newScene("hints");
        engine::Object& root = scene.createObject("HintPanel");
        std::vector<engine::Object*> panels;
        auto& hints = root.addComponent<helpmanager>();
        for (const char* name : {"Help1", "Help2"}) {
            engine::Object& o = scene.createObject(name, &root);
            // The first hint is left showing here to see that level 1 puts it away.
            o.setActive(panels.empty());
            hints.AllHelps.push_back(&o.addComponent<TweenObjects>());
            panels.push_back(&o);
        }

        hints.CheckHelp(c.level);
        const std::string label = "helpnum " + (c.before ? std::to_string(*c.before) : "absent") +
                                  ", level " + std::to_string(c.level);
        EXPECT_EQ(panels[1]->activeSelf(), c.shown) << label;
        EXPECT_EQ(panels[0]->activeSelf(), c.level != 1) << label;
        // The key has to exist even where nothing was stored and nothing opens: level 3 on a fresh
        // install writes 0.
        ASSERT_TRUE(store.hasKey("helpnum")) << label;
        EXPECT_EQ(store.getInt("helpnum"), *c.after) << label;
        EXPECT_EQ(hints.currentHelpNum(), c.current) << label;
    }
}

// Item i starts to shrink 2.5 + i seconds after CheckHelp and is gone 0.8 s later. The last one, i
// = 2, leaves at 4.5 s and ends at 5.3 s, inside the 6 s loop.
TEST_F(Hints, SecondHintItemsPopInThenShrinkAwayOneSecondApart) {
    const double start = now();
    hints_->CheckHelp(1);
    ASSERT_TRUE(second_->object().activeSelf());
    // The panel's own entrance has them at nothing first, grown back by 1.8 s.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(item(i).transform().localScale(), (Vec3{0, 0, 0}));
    while (now() - start < 2.4) world_.frame();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(item(i).transform().localScale(), (Vec3{2, 2, 2})) << i;

    // -1 marks a moment not seen yet. The checks on it in the loop record only the first such
    // frame, and an item that never shrank keeps -1 and fails the lower bound.
    std::vector<double> shrinkStart(3, -1), gone(3, -1);
    while (now() - start < 6) {
        world_.frame();
        for (int i = 0; i < 3; ++i) {
            const float x = item(i).transform().localScale().x;
            if (shrinkStart[i] < 0 && x < 2) shrinkStart[i] = now() - start;
            if (gone[i] < 0 && x == 0) gone[i] = now() - start;
        }
    }
    for (int i = 0; i < 3; ++i) {
        // The shrinking shows on the first frame past the delay, so it must fall within one frame
        // after 2.5 + i; the 1e-6 absorbs rounding in the times.
        EXPECT_GT(shrinkStart[i], 2.5 + i - 1e-6) << i;
        EXPECT_LE(shrinkStart[i], 2.5 + i + kFrame + 1e-6) << i;
        EXPECT_NEAR(gone[i], 3.3 + i, kFrame + 1e-6) << i;
        EXPECT_EQ(item(i).transform().localScale(), (Vec3{0, 0, 0})) << i;
    }
}

TEST_F(Hints, SecondHintShowsOnlyOnceAcrossSceneLoads) {
    hints_->CheckHelp(1);
    EXPECT_EQ(stored(), 2);

    // The next attempt builds a fresh hint manager; the stored progress keeps the hint away.
    engine::Scene& again = world_.engine().newScene("again");
    engine::Object& root = again.createObject("HintPanel");
    engine::Object& hint = again.createObject("Help2", &root);
    hint.setActive(false);
    auto& fresh = root.addComponent<helpmanager>();
    // The first entry can be null because level 2 does not put the first hint away.
    fresh.AllHelps = {nullptr, &hint.addComponent<TweenObjects>()};
    // A new manager begins at 1 although the store already holds 2: the current number is its own
    // and is not read back.
    EXPECT_EQ(fresh.currentHelpNum(), 1);
    fresh.CheckHelp(2);
    EXPECT_FALSE(hint.activeSelf());
    // The count covers the whole engine, so tweens started by the first CheckHelp must be gone as
    // well.
    EXPECT_EQ(world_.engine().find<engine::Tweens>()->count(), 0u);
}

// call() looks a step up by its name in a string, so a renamed method would show up here at run
// time, not at compile time.
TEST_F(Hints, NamedStepsReachTheHintsFromButtonsAndMessages) {
    // From hint 1, the next step is hint 2, which is due on a fresh install.
    EXPECT_TRUE(hints_->call("IncreaseHelp"));
    EXPECT_TRUE(second_->object().activeSelf());
    EXPECT_EQ(hints_->currentHelpNum(), 2);
    EXPECT_TRUE(hints_->call("CheckHelp", 9));
    EXPECT_EQ(hints_->currentHelpNum(), 9);
    EXPECT_EQ(stored(), 2);
}

TEST_F(Hints, WithoutLevelControllerOrBikeTheHintStillShows) {
    // Neither a level controller nor a bike has registered in this scene.
    engine::log::Capture log;
    hints_->CheckHelp(2);
    EXPECT_TRUE(second_->object().activeSelf());
    EXPECT_EQ(stored(), 2);
    EXPECT_TRUE(log.lines().empty());
}

// The level controller's two control groups and the current bike's controls set, all hidden. The
// controller and the bike stay asleep: only their shared instances and fields matter here.
class HintsWithControls : public Hints {
protected:
    void SetUp() override {
        engine::Object& level = scene_.createObject("Level");
        // Switched off before the component is added, so that the handler does not wake; its
        // shared instance is then set by hand below. The bike follows the same order.
        level.setActive(false);
        auto& handler = level.addComponent<LevelHandler>();
        for (const char* name : {"Controls0", "Controls1"}) {
            engine::Object& group = scene_.createObject(name);
            group.setActive(false);
            handler.Controls.push_back(&group);
        }
        LevelHandler::mee = &handler;

        engine::Object& bikeObject = scene_.createObject("Bike");
        bikeObject.setActive(false);
        auto& bike = bikeObject.addComponent<RBike>();
        engine::Object& controls = scene_.createObject("UICamera(Controls)");
        controls.setActive(false);
        bike.UiControls = &controls;
        RBike::obj = &bike;
    }
    // Lists whichever of the three control objects are active: three means both groups and the
    // bike's set, empty means none was switched on.
    std::vector<engine::Object*> shown() const {
        std::vector<engine::Object*> out;
        for (const auto& group : LevelHandler::mee->Controls)
            if (group->activeSelf()) out.push_back(group.get());
        if (RBike::obj->UiControls->activeSelf()) out.push_back(RBike::obj->UiControls.get());
        return out;
    }
};

TEST_F(HintsWithControls, ShowingTheHintShowsBothControlGroupsAndTheBikesControls) {
    hints_->CheckHelp(1);
    EXPECT_EQ(shown().size(), 3u);
}

TEST_F(HintsWithControls, ASeenHintLeavesTheControlsAlone) {
    store_.setInt("helpnum", 2);
    hints_->CheckHelp(1);
    hints_->CheckHelp(2);
    EXPECT_TRUE(shown().empty());
}

TEST(HintPanelPrefab, HoldsTheHintManagerWithBothPanelsHidden) {
    fixtures::GameWorld world;
    world.engine().newScene("prefab");
    engine::log::Capture log;
    engine::Object* root = world.engine().instantiatePrefab("HintPanel");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(root->name(), "HintPanel");
    auto* hints = root->getComponent<helpmanager>();
    ASSERT_NE(hints, nullptr);
    ASSERT_EQ(hints->AllHelps.size(), 2u);
    const char* names[] = {"Help1", "Help2"};
    for (std::size_t i = 0; i < 2; ++i) {
        // The fatal check comes first because the next line dereferences the entry.
        ASSERT_TRUE(hints->AllHelps[i]) << names[i];
        engine::Object& panel = hints->AllHelps[i]->object();
        EXPECT_EQ(panel.name(), names[i]);
        EXPECT_TRUE(panel.isDescendantOf(*root));
        EXPECT_FALSE(panel.activeSelf()) << names[i];
        ASSERT_FALSE(hints->AllHelps[i]->scalObjs.empty()) << names[i];
        for (const auto& item : hints->AllHelps[i]->scalObjs) {
            ASSERT_TRUE(item) << names[i];
            EXPECT_TRUE(item->isDescendantOf(panel)) << item->name();
        }
    }
    EXPECT_EQ(hints->AllHelps[1]->scalObjs.size(), 4u);

    hints->CheckHelp(1);
    // Checks the whole chain of parents: a panel switched on under an inactive parent would still
    // not be seen.
    EXPECT_TRUE(hints->AllHelps[1]->object().activeInHierarchy());
}

}  // namespace

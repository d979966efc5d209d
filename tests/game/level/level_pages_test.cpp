/*
 * Checks what is shown and stored when a level ends, on the complete page through showLC and on
 * the fail page through failpage. The tests start a level in the rig, ask for a page, then step
 * frames and compare positions, scales and active flags with the game time since that request. The
 * positions and scales the rig gives its items are part of the expected numbers, since the
 * entrances start or end there. expectEntrances does the frame-by-frame timing for both pages.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../menu/sound_rig.h"
#include "level_rig.h"
#include "services/ad_manager.h"

namespace {

using level_test::LevelRig;

// Completing pays 500 coins, 1000 to 1500 here, and raises the stored level only when the level
// just played is the stored one: 7 becomes 8, but level 12 with 13 stored stays at 13. Level 50 is
// the last, so it opens the final page instead of the complete page and schedules no rating popup.
TEST(LevelComplete, AddsCoinsUnlocksTheNextLevelAndShowsTheStage) {
    struct Case {
        int level;
        int storedBefore;  // what "leveldata" holds when the level ends
        int storedAfter;
    };
    // Completing a replayed level leaves the unlock where it was.
    for (Case c : {Case{7, 7, 8}, Case{49, 49, 50}, Case{50, 50, 51}, Case{12, 13, 13}}) {
        LevelRig rig(c.level);
        rig.store().setInt("coinsdata", 1000);
        rig.startLevel();
        // The level is already running from the rig's own number, so this only changes what its
        // end finds in the store.
        rig.store().setInt("leveldata", c.storedBefore);
        rig.handler().showLC();
        SCOPED_TRACE("level " + std::to_string(c.level));
        EXPECT_EQ(rig.store().getInt("coinsdata"), 1500);
        EXPECT_EQ(rig.handler().LcCoinsTxt->text, "1500");
        EXPECT_EQ(rig.handler().Lcstagestxt->text, "STAGES " + std::to_string(c.level) + "/50");
        EXPECT_EQ(rig.store().getInt("leveldata"), c.storedAfter);
        EXPECT_EQ(rig.handler().LCobj->activeSelf(), c.level != 50);
        EXPECT_EQ(rig.handler().finalpage->activeSelf(), c.level == 50);
        EXPECT_EQ(rig.handler().isInvoking("callratepopup"), c.level != 50);
    }
}

TEST(LevelComplete, StarsParticlesAndButtonsAppearOnTheirTimes) {
    LevelRig rig(3);
    menu_test::addSoundManager(rig.engine());
    rig.startLevel();
    LevelHandler& h = rig.handler();
    // Items 5 and 7 are watched because the rig builds them hidden, so turning active is what
    // marks their entrance.
    std::map<std::string, engine::Object*> watched = {{"star 1", h.Star_obj[0].get()},
                                                      {"star 2", h.Star_obj[1].get()},
                                                      {"star 3", h.Star_obj[2].get()},
                                                      {"burst 1", h.Star_particles[0].get()},
                                                      {"burst 2", h.Star_particles[1].get()},
                                                      {"burst 3", h.Star_particles[2].get()},
                                                      {"confetti", h.LcParticlesObj.get()},
                                                      {"item 5", h.lcbtn[5].get()},
                                                      {"item 7", h.lcbtn[7].get()}};
    // Stars come half a second apart and each burst follows its star by 0.3 s: star 2 at 0.5,
    // burst 2 at 0.8.
    const std::map<std::string, double> expected = {{"star 1", 0},      {"burst 1", 0.3}, {"star 2", 0.5},
                                                    {"burst 2", 0.8},   {"star 3", 1.0},  {"burst 3", 1.3},
                                                    {"confetti", 1.85}, {"item 5", 1.95}, {"item 7", 2.25}};
    auto* audio = rig.engine().find<engine::Audio>();
    audio->clearEvents();
    double shown = rig.now();
    h.showLC();
    std::map<std::string, double> seen;
    while (rig.now() < shown + 3) {
        // The first look comes before any frame is stepped, so an object that showLC switches on
        // itself is recorded at 0.
        for (auto& [name, object] : watched)
            if (object->activeSelf() && !seen.count(name)) seen[name] = rig.now() - shown;
        rig.world.frame();
    }
    // Each wait ends on the first frame past it, so later steps may trail by a frame per wait.
    for (const auto& [name, at] : expected) {
        ASSERT_TRUE(seen.count(name)) << name;
        EXPECT_GE(seen[name], at - 1e-6) << name;
        // 0.12 s is about seven frames at 60 a second, which leaves room for the frames lost along
        // the chain of waits.
        EXPECT_LT(seen[name], at + 0.12) << name;
    }
    std::vector<std::string> clips;
    for (const engine::AudioEvent& e : audio->events())
        if (e.kind == engine::AudioEventKind::Play) clips.push_back(e.source + ": " + e.clip);
    // The source is part of the text, so this also checks that the star clips share one source and
    // the blast has another. Three bursts go with a single blast.
    EXPECT_EQ(clips, (std::vector<std::string>{"SoundManager/Stars: star_1", "SoundManager/Stars: star_2",
                                               "SoundManager/Stars: star_3", "SoundManager/Blast: blast"}));
}

TEST(LevelComplete, EntranceTweensSlideAndPopTheItems) {
    LevelRig rig(3);
    rig.startLevel();
    LevelHandler& h = rig.handler();
    double shown = rig.now();
    h.showLC();
    // "From" tweens put the items at their start values at once, even before their delay.
    EXPECT_FLOAT_EQ(h.lcbtn[0]->transform().localPosition().x, -800);
    EXPECT_FLOAT_EQ(h.lcbtn[1]->transform().localPosition().x, 800);
    // The slide changes x only; y keeps the 50 the rig gave item 1. In the same way the pop below
    // leaves z at 1.
    EXPECT_FLOAT_EQ(h.lcbtn[1]->transform().localPosition().y, 50);
    EXPECT_FLOAT_EQ(h.lcbtn[4]->transform().localScale().x, 0);
    EXPECT_FLOAT_EQ(h.lcbtn[4]->transform().localScale().z, 1);
    EXPECT_FLOAT_EQ(h.Star_obj[0]->transform().localScale().x, 5);
    rig.runUntil(shown, 0.15);
    // The turn is applied to the star's parent, so the angle is read there.
    EXPECT_GT(h.Star_obj[0]->parent()->transform().localEulerAngles().z, 1);
    rig.runUntil(shown, 1.0);
    // The slides are over by 0.7 s, while the pops have not begun, so both states can be checked
    // at 1.0 s.
    EXPECT_FLOAT_EQ(h.lcbtn[0]->transform().localPosition().x, 100);
    EXPECT_FLOAT_EQ(h.lcbtn[3]->transform().localPosition().x, 100);
    EXPECT_FLOAT_EQ(h.lcbtn[4]->transform().localScale().x, 0);  // still waiting for its delay
    rig.runUntil(shown, 2.9);
    for (int i : {4, 6, 8, 9}) EXPECT_FLOAT_EQ(h.lcbtn[i]->transform().localScale().x, 1) << i;
    EXPECT_FLOAT_EQ(h.Star_obj[2]->transform().localScale().y, 1);
    // An angle just below zero can read as just under 360, so 359.9995 is turned into -0.0005
    // before it is compared with 0.
    float turn = h.Star_obj[2]->parent()->transform().localEulerAngles().z;
    EXPECT_NEAR(turn > 180 ? turn - 360 : turn, 0, 1e-3);
}

/// An item's tweened value: when it leaves where the page put it and when it arrives.
struct Entrance {
    const char* item;
    // Called again after every frame, so it must read the live object and not a value taken once.
    std::function<float()> value;
    // Both are compared exactly: leaving the first marks the start, and reaching the second marks
    // the end.
    float from, to;
    double starts, ends;  // game seconds after the page was asked for
};

/// Each entrance starts on the first frame past its delay and ends on the first past its end.
void expectEntrances(LevelRig& rig, std::vector<Entrance> entrances) {
    // Time zero is this call, so the page has to be asked for just before it, with no frame in
    // between.
    const double shown = rig.now();
    std::map<std::string, double> started, ended;
    // 200 frames are about 3.3 s at 60 a second, past the latest end either caller expects, 2.5 s.
    for (int f = 0; f < 200; ++f) {
        rig.world.frame();
        const double at = rig.now() - shown;
        for (const Entrance& e : entrances) {
            const float v = e.value();
            if (!started.count(e.item) && v != e.from) started[e.item] = at;
            if (!ended.count(e.item) && v == e.to) ended[e.item] = at;
        }
    }
    constexpr double kFrame = 1.0 / 60;
    for (const Entrance& e : entrances) {
        // Stops at an entrance that never moved or never arrived; the lookups below would
        // otherwise add a 0 for it. A fatal check in a helper leaves only the helper, not the test
        // that called it.
        ASSERT_TRUE(started.count(e.item) && ended.count(e.item)) << e.item;
        EXPECT_GE(started[e.item], e.starts - 1e-6) << e.item;
        // A delay of 0.2 s allows a start from 0.2 s to just under 0.2333 s.
        EXPECT_LT(started[e.item], e.starts + 2 * kFrame) << e.item;
        EXPECT_GE(ended[e.item], e.ends - 1e-6) << e.item;
        EXPECT_LT(ended[e.item], e.ends + 2 * kFrame) << e.item;
    }
}

// The reference is copied into the function, so it does not depend on the argument living on, and
// the position is read at each call.
std::function<float()> localX(const engine::Ref<engine::Object>& o) {
    return [o] { return o->transform().localPosition().x; };
}
std::function<float()> scaleX(const engine::Ref<engine::Object>& o) {
    return [o] { return o->transform().localScale().x; };
}

// Each end is the delay plus 0.5 s: item 4 waits 1.8 s and arrives at 2.3 s. The slides end at
// 100, the local x the rig gives every item of this page.
TEST(LevelComplete, EachEntranceStartsAfterItsDelayAndLastsHalfASecond) {
    LevelRig rig(3);
    rig.startLevel();
    LevelHandler& h = rig.handler();
    h.showLC();
    const auto& b = h.lcbtn;
    expectEntrances(rig, {{"item 0", localX(b[0]), -800, 100, 0.1, 0.6},
                          {"item 1", localX(b[1]), 800, 100, 0.2, 0.7},
                          {"item 2", localX(b[2]), -800, 100, 0.1, 0.6},
                          {"item 3", localX(b[3]), 800, 100, 0.2, 0.7},
                          {"item 4", scaleX(b[4]), 0, 1, 1.8, 2.3},
                          {"item 9", scaleX(b[9]), 0, 1, 2.0, 2.5}});
}

// Item 0 takes 0.5 s and the others 0.3 s. Items 3 to 5 grow from 0.5 because the rig builds them
// at that scale.
TEST(LevelFail, EachEntranceStartsAfterItsDelayAndTakesItsTime) {
    LevelRig rig(6);
    rig.startLevel();
    LevelHandler& h = rig.handler();
    // The test switches the fail page on itself, whereas showLC switches on the complete page
    // without help.
    h.Lfobj->setActive(true);
    h.failpage();
    const auto& b = h.lfbtn;
    expectEntrances(rig, {{"item 0", localX(b[0]), 800, 20, 0.1, 0.6},
                          {"item 1", localX(b[1]), 800, 20, 0.1, 0.4},
                          {"item 2", localX(b[2]), -800, 20, 0.2, 0.5},
                          {"item 3", scaleX(b[3]), 0.5f, 1, 0.4, 0.7},
                          {"item 4", scaleX(b[4]), 0.5f, 1, 0.6, 0.9},
                          {"item 5", scaleX(b[5]), 0.5f, 1, 0.9, 1.2}});
}

// A stored "true" keeps the popup shut, while a stored "false" does not.
TEST(LevelComplete, RatePopupOpensOnTheCatalogueLevelUntilRated) {
    for (const char* rated : {"", "false", "true"}) {
        LevelRig rig(5);
        engine::Object& ads = rig.engine().activeScene().createObject("Ads");
        ads.addComponent<AdManager>();
        engine::Object& popup = rig.engine().activeScene().createObject("Popup");
        popup.setActive(false);
        // Equal to the rig's level, which makes this the level that asks for a rating.
        AdManager::_instance->Ratelvlnum = 5;
        AdManager::_instance->Ratepopup = &popup;
        if (*rated) rig.store().setString("IsRated", rated);
        rig.startLevel();
        double shown = rig.now();
        rig.handler().showLC();
        // 0.9 s and 1.1 s lie on either side of the one-second delay before the popup.
        rig.runUntil(shown, 0.9);
        EXPECT_FALSE(popup.activeSelf());
        rig.runUntil(shown, 1.1);
        EXPECT_EQ(popup.activeSelf(), std::string(rated) != "true") << "IsRated '" << rated << "'";
    }
}

// Unlike the complete page, failing pays nothing and unlocks nothing: the level stays at 6 and the
// coins at 300, though the coin label is still filled in.
TEST(LevelFail, EntranceTweensAndNothingStored) {
    LevelRig rig(6);
    rig.store().setInt("coinsdata", 300);
    rig.startLevel();
    LevelHandler& h = rig.handler();
    h.Lfobj->setActive(true);
    double shown = rig.now();
    h.failpage();
    EXPECT_FLOAT_EQ(h.lfbtn[0]->transform().localPosition().x, 800);
    EXPECT_FLOAT_EQ(h.lfbtn[2]->transform().localPosition().x, -800);
    EXPECT_FLOAT_EQ(h.lfbtn[3]->transform().localScale().x, 0.5f);
    // Item 1 has arrived by now, at 0.4 s, while item 5 has not begun.
    rig.runUntil(shown, 0.45);
    EXPECT_FLOAT_EQ(h.lfbtn[1]->transform().localPosition().x, 20);
    EXPECT_FLOAT_EQ(h.lfbtn[5]->transform().localScale().x, 0.5f);  // waits until 0.9 s
    rig.runUntil(shown, 1.3);
    EXPECT_FLOAT_EQ(h.lfbtn[0]->transform().localPosition().x, 20);
    for (int i : {3, 4, 5}) {
        EXPECT_FLOAT_EQ(h.lfbtn[i]->transform().localScale().x, 1) << i;
        EXPECT_FLOAT_EQ(h.lfbtn[i]->transform().localScale().y, 1) << i;
    }
    EXPECT_EQ(rig.store().getInt("leveldata"), 6);
    EXPECT_EQ(rig.store().getInt("coinsdata"), 300);
    EXPECT_EQ(h.LfCoinsTxt->text, "300");
}

}  // namespace

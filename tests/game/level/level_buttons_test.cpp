/*
 * Calls the level controller's button and reward handlers directly and checks what they leave
 * behind: time scale, volume, icons, labels, stored keys or the loaded scene. Each test builds a
 * LevelRig for a stored level and runs startLevel before it touches the handler. The store carries
 * the result across a reload, with "leveldata" holding the level to play.
 */
#include <gtest/gtest.h>

#include "../menu/sound_rig.h"
#include "engine/platform/platform.h"
#include "level_rig.h"
#include "menu/menu_page.h"
#include "services/ad_manager.h"

namespace {

using level_test::LevelRig;

// Keeps only the Play events of the audio log, in order and with repeats, so two clicks give two
// entries.
std::vector<std::string> playedClips(engine::Engine& e) {
    std::vector<std::string> clips;
    for (const engine::AudioEvent& event : e.find<engine::Audio>()->events())
        if (event.kind == engine::AudioEventKind::Play) clips.push_back(event.clip);
    return clips;
}

TEST(LevelButtons, PauseStopsTimeAndSoundCloseBringsThemBack) {
    LevelRig rig(2);
    menu_test::addSoundManager(rig.engine());
    // Set before the level starts, so music is the one switch of the three that the pause page
    // shows as off.
    rig.store().setString("music", "off");
    rig.startLevel();
    LevelHandler& h = rig.handler();
    auto* audio = rig.engine().find<engine::Audio>();
    // Drops whatever the start of the level played, so the clip list at the end holds only what
    // the buttons caused.
    audio->clearEvents();

    h.PausePage();
    EXPECT_EQ(rig.engine().time().timeScale(), 0);
    EXPECT_EQ(audio->listenerVolume(), 0);
    EXPECT_FALSE(h.Controls[0]->activeSelf());
    EXPECT_FALSE(h.Controls[1]->activeSelf());
    // Sprite 0 is the off picture and sprite 1 the on picture, in the order the rig fills them.
    EXPECT_EQ(h.MusicImage->sprite, h.MuscSp[0]);
    EXPECT_EQ(h.SoundImage->sprite, h.MuscSp[1]);
    EXPECT_EQ(h.VibrationImage->sprite, h.MuscSp[1]);
    EXPECT_EQ(h.mtxet[0]->text, "sound on");
    EXPECT_EQ(h.mtxet[1]->text, "music off");

    // The switch changes its icon at once; the label waits for the page to close.
    h.SwitchOnOffMusic();
    EXPECT_EQ(rig.store().getString("music"), "on");
    EXPECT_EQ(h.MusicImage->sprite, h.MuscSp[1]);
    EXPECT_EQ(h.mtxet[1]->text, "music off");
    h.SwitchOnOffSound();
    EXPECT_EQ(h.SoundImage->sprite, h.MuscSp[0]);
    h.SwitchOnOffVibration();
    EXPECT_EQ(h.VibrationImage->sprite, h.MuscSp[0]);
    EXPECT_EQ(rig.store().getString("vibration"), "off");

    h.CloseSettings();
    EXPECT_EQ(rig.engine().time().timeScale(), 1);
    EXPECT_EQ(audio->listenerVolume(), 1);
    EXPECT_TRUE(h.Controls[0]->activeSelf());
    EXPECT_TRUE(h.Controls[1]->activeSelf());
    EXPECT_EQ(h.mtxet[0]->text, "sound off");
    EXPECT_EQ(h.mtxet[1]->text, "music on");
    // A click on the way in and out; the second is silent, since the sounds were switched off.
    EXPECT_EQ(playedClips(rig.engine()), (std::vector<std::string>{"click_1", "click_1"}));
    EXPECT_EQ(audio->events().back().value, 0);
}

// The handlers have to finish without a sound manager. If one stopped early, the time scale could
// stay at 0 after the pause page closed.
TEST(LevelButtons, ButtonsWorkWithoutASoundManager) {
    LevelRig rig(2);
    rig.startLevel();
    LevelHandler& h = rig.handler();
    h.PausePage();
    h.SwitchOnOffMusic();
    h.CloseSettings();
    h.fblike();
    EXPECT_EQ(rig.engine().time().timeScale(), 1);
    EXPECT_EQ(h.mtxet[1]->text, "music ");
    EXPECT_TRUE(playedClips(rig.engine()).empty());
}

// RestLvl on level 12 takes a stored 13 back to 12, OnNextClick keeps the 13, and Onfinalrest
// turns 51 into 1. The other two restarts leave the stored 9 alone.
TEST(LevelButtons, ReplayNextAndRestartsStoreTheLevelToPlayAndReloadTheInGameScene) {
    struct Case {
        // A pointer to a member function lets one loop press a different button for each row.
        void (LevelHandler::*press)();
        int level;
        int storedBefore;
        int storedAfter;
    };
    for (Case c : {Case{&LevelHandler::RestLvl, 12, 13, 12}, Case{&LevelHandler::OnNextClick, 12, 13, 13},
                   Case{&LevelHandler::Onfinalrest, 50, 51, 1}, Case{&LevelHandler::RestLvlFail, 9, 9, 9},
                   Case{&LevelHandler::RestLvlIngame, 9, 9, 9}}) {
        LevelRig rig(c.level);
        rig.startLevel();
        // Written after the start, so it changes what the button finds in the store but not the
        // level being played.
        rig.store().setInt("leveldata", c.storedBefore);
        (rig.handler().*c.press)();
        EXPECT_EQ(rig.store().getInt("leveldata"), c.storedAfter) << c.level;
        // The load is asynchronous: it ends a frame after the one it was asked in.
        rig.world.frame();
        rig.world.frame();
        EXPECT_EQ(rig.engine().activeScene().name(), MenuPage::IngameScene) << c.level;
    }
}

// 0 asks for the skip and 1 for the coins. The field is static, so the second press has to
// overwrite what the first one left.
TEST(LevelButtons, AdvertButtonsNameTheRewardTheyAskFor) {
    LevelRig rig(4);
    rig.startLevel();
    rig.handler().SkipLevel();
    EXPECT_EQ(AdManager::rewardType, 0);
    rig.handler().watch1000Coins();
    EXPECT_EQ(AdManager::rewardType, 1);
}

// Level 50 is included because it has no successor: the stored number still goes up to 51, one
// past the rig's last level.
TEST(LevelRewards, SkipUnlocksTheNextLevelAndReloadsASecondLater) {
    for (int level : {4, 50}) {
        LevelRig rig(level);
        rig.startLevel();
        LevelHandler& h = rig.handler();
        h.SkipThisLevel();
        EXPECT_EQ(rig.store().getInt("leveldata"), level + 1);
        EXPECT_FALSE(h.Controls[0]->activeSelf());
        EXPECT_FALSE(h.Controls[1]->activeSelf());
        EXPECT_TRUE(h.SkipObj->activeSelf());
        const double skipped = rig.now();
        // 0.95 s and 1.1 s lie on either side of the one-second wait, with room after it for the
        // frames the load takes.
        rig.runUntil(skipped, 0.95);
        EXPECT_EQ(rig.engine().activeScene().name(), "level-rig") << "the skip panel shows for a second";
        rig.runUntil(skipped, 1.1);
        EXPECT_EQ(rig.engine().activeScene().name(), MenuPage::IngameScene) << "then the next level loads";
    }
}

TEST(LevelRewards, CoinsRewardAddsAThousandAndDisablesBothCoinButtons) {
    LevelRig rig(4);
    rig.startLevel();
    LevelHandler& h = rig.handler();
    h.CoinsReward();
    EXPECT_EQ(rig.store().getInt("coinsdata"), 1000);
    EXPECT_EQ(h.LcCoinsTxt->text, "1000");
    EXPECT_EQ(h.LfCoinsTxt->text, "1000");
    EXPECT_FALSE(h.watch1btn->interactable);
    EXPECT_FALSE(h.watch2btn->interactable);
    // CoinsReward does not look at the buttons it disabled, so a second direct call pays again,
    // from 1000 to 2000.
    h.CoinsReward();
    EXPECT_EQ(rig.store().getInt("coinsdata"), 2000);
}

TEST(LevelButtons, LikeIsStoredOnce) {
    LevelRig rig(4);
    rig.startLevel();
    rig.handler().fblike();
    EXPECT_EQ(rig.store().getInt("FBlikeEvent"), 1);
    // A 5 tells a skipped write from a repeated one: had fblike stored again, the value would be
    // back at 1.
    rig.store().setInt("FBlikeEvent", 5);
    rig.handler().fblike();
    EXPECT_EQ(rig.store().getInt("FBlikeEvent"), 5);
}

}  // namespace

namespace {

TEST(LevelButtons, RateOpensTheGamesStorePage) {
    level_test::LevelRig rig(4);
    rig.startLevel();
    rig.handler().RateUs();
    auto* app = rig.engine().find<engine::AppInfo>();
    auto* opener = rig.engine().find<engine::AddressOpener>();
    // Fatal, because the next line reads the first entry.
    ASSERT_EQ(opener->opened().size(), 1u);
    // Only the application id is looked for, so the rest of the address is free to change.
    EXPECT_NE(opener->opened()[0].find(app->applicationId()), std::string::npos) << opener->opened()[0];
}

}  // namespace

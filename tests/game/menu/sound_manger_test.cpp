/*
 * Checks how the stored switches "music", "sounds" and "vibration" steer a sound manager built by
 * hand from one object, its channels and test clips. The manager consults the store when it is
 * asked to play or vibrate, so one manager can serve a whole table while the test rewrites a key
 * between calls. A muted play still starts its clip, at volume 0, whereas a toggle changes both
 * the stored value and the volume of certain channels at once. The tables name channels, clips and
 * methods by pointer to member, so they can be written before a manager exists.
 */
#include "menu/sound_manger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/vibration.h"
#include "engine/store/store.h"
#include "game_world.h"
#include "sound_rig.h"

namespace {

using Channel = engine::Ref<engine::AudioSource> soundManger::*;
using Clip = std::shared_ptr<engine::AudioClip> soundManger::*;

// The five channels of the manager. The toggle test walks this list to prove that channels it does
// not expect to change kept their volume, so a channel missing here would go unchecked.
const std::vector<Channel> kChannels = {&soundManger::mainSource, &soundManger::btn1source,
                                        &soundManger::extramsource, &soundManger::starsource,
                                        &soundManger::blastsrc};

// An empty scene of the test content.
constexpr const char* kStandIn = "ingame_kovel_@6";

class SoundManagerTest : public ::testing::Test {
protected:
    // addSoundManager creates its objects in the active scene, so one has to exist before a test
    // body runs.
    SoundManagerTest() { e.newScene("test"); }

    // The fallback tells a missing key from a stored value, which a plain read could not.
    std::string stored(const char* key) const { return store.getString(key, "<absent>"); }

    fixtures::GameWorld world{MENU_TEST_CONTENT_DIR};
    engine::Engine& e = world.engine();
    engine::Store& store = *e.find<engine::Store>();
};

TEST_F(SoundManagerTest, FreshInstallTurnsEverySwitchOnAndBecomesTheSharedInstance) {
    // No frame runs before the checks, so the defaults and the shared instance have to be in place
    // as soon as the component has been added.
    soundManger& sound = menu_test::addSoundManager(e);
    EXPECT_EQ(soundManger::mee.get(), &sound);
    EXPECT_EQ(stored("music"), "on");
    EXPECT_EQ(stored("sounds"), "on");
    EXPECT_EQ(stored("vibration"), "on");
}

TEST_F(SoundManagerTest, FirstRunIsToldByMusicAlone) {
    struct Case {
        std::optional<std::string> music, sounds, vibration;
        std::string wantMusic, wantSounds, wantVibration;
    };
    // The first and third rows are the opposites: without "music", two stored "off" values both
    // turn "on"; with "music" stored as "off", the two missing keys stay missing.
    const Case cases[] = {
        // "music" missing: the other two are reset even where they were off.
        {std::nullopt, "off", "off", "on", "on", "on"},
        {std::nullopt, std::nullopt, "off", "on", "on", "on"},
        // "music" present: nothing is written, even where the others are missing.
        {"off", std::nullopt, std::nullopt, "off", "<absent>", "<absent>"},
        {"on", "off", "maybe", "on", "off", "maybe"},
    };
    for (const Case& c : cases) {
        // The test is about absent keys, and adding a manager writes them, so each row needs a
        // world with its own store.
        fixtures::GameWorld fresh{MENU_TEST_CONTENT_DIR};
        engine::Engine& engine = fresh.engine();
        engine::Store& settings = *engine.find<engine::Store>();
        if (c.music) settings.setString("music", *c.music);
        if (c.sounds) settings.setString("sounds", *c.sounds);
        if (c.vibration) settings.setString("vibration", *c.vibration);
        // The keys are set before this point because the manager looks at them while it is being
        // added.
        engine.newScene("test");
        menu_test::addSoundManager(engine);
        SCOPED_TRACE("music " + c.music.value_or("<absent>") + ", sounds " + c.sounds.value_or("<absent>"));
        EXPECT_EQ(settings.getString("music", "<absent>"), c.wantMusic);
        EXPECT_EQ(settings.getString("sounds", "<absent>"), c.wantSounds);
        EXPECT_EQ(settings.getString("vibration", "<absent>"), c.wantVibration);
    }
}

TEST_F(SoundManagerTest, SurvivesSceneLoadsAndALaterOneTakesOverBesideIt) {
    soundManger& first = menu_test::addSoundManager(e);
    EXPECT_EQ(&first.object().scene(), &e.survivors());
    // Replaces the active scene. An object left in it would be destroyed, and the shared reference
    // would then test false.
    ASSERT_TRUE(e.loadSceneNow(kStandIn));
    ASSERT_TRUE(soundManger::mee);
    EXPECT_EQ(soundManger::mee.get(), &first);
    EXPECT_TRUE(first.mainSource) << "the channels travel with the manager";

    // A Ref notices when its target is destroyed, which the plain reference first could not show.
    engine::Ref<soundManger> earlier = first;
    soundManger& second = menu_test::addSoundManager(e);
    // The newest manager takes the shared place when it is added, without removing the one before
    // it.
    EXPECT_EQ(soundManger::mee.get(), &second);
    ASSERT_TRUE(e.loadSceneNow(kStandIn));
    // Gives a removal of the older manager that waits for the next frame the chance to show.
    world.frame();
    EXPECT_TRUE(earlier) << "the first one stays alive";
    EXPECT_EQ(soundManger::mee.get(), &second);
}

TEST_F(SoundManagerTest, PlaySoundFollowsTheMusicSwitch) {
    // The expected volume depends on the switch, the channel and the clip together, so each row
    // fixes all three.
    struct Case {
        const char* music;
        Channel channel;
        Clip clip;
        float volume;
    };
    // Compare the first and third rows: playsnd gets 0.07 on mainSource but 0.3 on extramsource,
    // so neither the clip nor the channel decides alone.
    const Case cases[] = {
        {"on", &soundManger::mainSource, &soundManger::playsnd, 0.07f},
        {"on", &soundManger::mainSource, &soundManger::menusnd, 0.3f},
        // The level music anywhere but the music channel is not the level music.
        {"on", &soundManger::extramsource, &soundManger::playsnd, 0.3f},
        {"on", &soundManger::extramsource, &soundManger::crash2, 0.3f},
        {"on", &soundManger::btn1source, &soundManger::btnsnd2, 0.3f},
        {"off", &soundManger::mainSource, &soundManger::playsnd, 0},
        {"off", &soundManger::extramsource, &soundManger::crash2, 0},
        // Only an exact "off" mutes.
        {"OFF", &soundManger::mainSource, &soundManger::menusnd, 0.3f},
        {"", &soundManger::mainSource, &soundManger::playsnd, 0.07f},
    };
    soundManger& sound = menu_test::addSoundManager(e);
    // The effects switch has no say over playSound.
    store.setString("sounds", "off");
    for (const Case& c : cases) {
        store.setString("music", c.music);
        engine::AudioSource& source = *(sound.*c.channel);
        // 0.5 is none of the expected volumes, so a play that left the volume untouched would
        // fail.
        source.setVolume(0.5f);
        sound.playSound(sound.*c.clip, sound.*c.channel);
        SCOPED_TRACE(std::string("music \"") + c.music + "\", " + source.object().name() + " playing " +
                     (sound.*c.clip)->name());
        // Holds for the "off" rows too: muting sets the volume and does not stop the source, so
        // the music can become audible again without a new play.
        EXPECT_TRUE(source.isPlaying());
        EXPECT_EQ(source.clip(), sound.*c.clip);
        EXPECT_FLOAT_EQ(source.volume(), c.volume);
    }
}

TEST_F(SoundManagerTest, EffectAndBlastSoundsFollowTheSoundsSwitch) {
    using Play = void (soundManger::*)(std::shared_ptr<engine::AudioClip>, engine::Ref<engine::AudioSource>);
    // effectSound and blastSound share one signature, so a pointer to member lets a single table
    // drive both.
    struct Case {
        const char* sounds;
        Play play;
        Channel channel;
        Clip clip;
        float volume;
    };
    // Volume is 1 unless the switch is exactly "off"; "junk" therefore plays in full. Unlike
    // playSound, neither method picks a volume by clip.
    const Case cases[] = {
        {"on", &soundManger::effectSound, &soundManger::btn1source, &soundManger::btnsnd, 1},
        {"off", &soundManger::effectSound, &soundManger::btn1source, &soundManger::btnsnd, 0},
        {"off", &soundManger::effectSound, &soundManger::extramsource, &soundManger::finishline, 0},
        {"on", &soundManger::blastSound, &soundManger::blastsrc, &soundManger::blast, 1},
        {"off", &soundManger::blastSound, &soundManger::blastsrc, &soundManger::blast, 0},
        {"junk", &soundManger::effectSound, &soundManger::extramsource, &soundManger::finishline, 1},
    };
    soundManger& sound = menu_test::addSoundManager(e);
    // The music switch has no say over effects.
    store.setString("music", "off");
    for (const Case& c : cases) {
        store.setString("sounds", c.sounds);
        engine::AudioSource& source = *(sound.*c.channel);
        // Again a volume that no row expects, here neither 0 nor 1.
        source.setVolume(0.5f);
        (sound.*c.play)(sound.*c.clip, sound.*c.channel);
        SCOPED_TRACE(std::string("sounds \"") + c.sounds + "\", " + (sound.*c.clip)->name());
        EXPECT_TRUE(source.isPlaying());
        EXPECT_EQ(source.clip(), sound.*c.clip);
        EXPECT_FLOAT_EQ(source.volume(), c.volume);
    }
}

TEST_F(SoundManagerTest, StopAndMissingChannels) {
    soundManger& sound = menu_test::addSoundManager(e);
    // Started first, so that the silence checked below is the result of StopSound and not of a
    // channel that never played.
    sound.playSound(sound.crash2, sound.extramsource);
    sound.StopSound(sound.extramsource);
    EXPECT_FALSE(sound.extramsource->isPlaying());

    // A channel the scene left empty is skipped quietly.
    engine::log::Capture log;
    // The null turns into an empty Ref. The capture begins after the valid calls, so it judges
    // these four alone, and it expects no line of any level.
    sound.playSound(sound.crash2, nullptr);
    sound.effectSound(sound.btnsnd, nullptr);
    sound.blastSound(sound.blast, nullptr);
    sound.StopSound(nullptr);
    EXPECT_TRUE(log.lines().empty());
}

// A toggle returns the state it leaves behind, true for on. A value other than "on" or "off"
// returns true and changes neither the store nor a volume.
TEST_F(SoundManagerTest, TogglesFlipTheSwitchAndTheirChannelsOnly) {
    using Toggle = bool (soundManger::*)();
    struct Case {
        Toggle toggle;
        const char* key;
        const char* before;
        bool result;
        const char* after;
        // Channels whose volume the toggle has to set; the others must keep the 0.5 given before
        // the call. Vibration has no channel, so its rows leave this empty.
        std::vector<Channel> changed;
        float volume;  // of the changed channels
    };
    // First row traced: "music" is "on", ToggleMusic returns false and stores "off", mainSource
    // and extramsource drop to 0, and the other three stay at 0.5. No row lists blastsrc, since
    // neither ToggleMusic nor ToggleSound touches it.
    const Case cases[] = {
        {&soundManger::ToggleMusic,
         "music",
         "on",
         false,
         "off",
         {&soundManger::mainSource, &soundManger::extramsource},
         0},
        {&soundManger::ToggleMusic,
         "music",
         "off",
         true,
         "on",
         {&soundManger::mainSource, &soundManger::extramsource},
         0.3f},
        {&soundManger::ToggleMusic, "music", "maybe", true, "maybe", {}, 0},
        {&soundManger::ToggleSound,
         "sounds",
         "on",
         false,
         "off",
         {&soundManger::btn1source, &soundManger::starsource},
         0},
        {&soundManger::ToggleSound,
         "sounds",
         "off",
         true,
         "on",
         {&soundManger::btn1source, &soundManger::starsource},
         1},
        {&soundManger::ToggleSound, "sounds", "", true, "", {}, 0},
        {&soundManger::ToggleVibration, "vibration", "on", false, "off", {}, 0},
        {&soundManger::ToggleVibration, "vibration", "off", true, "on", {}, 0},
        {&soundManger::ToggleVibration, "vibration", "On", true, "On", {}, 0},
    };
    soundManger& sound = menu_test::addSoundManager(e);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " was \"" + c.before + "\"");
        store.setString(c.key, c.before);
        // Repeated for each row, because the row before may have left some channels at 0, 0.3 or
        // 1.
        for (Channel channel : kChannels) (sound.*channel)->setVolume(0.5f);
        // The inner parentheses are required: a call binds tighter than .*, so without them the
        // expression would not compile.
        EXPECT_EQ((sound.*c.toggle)(), c.result);
        EXPECT_EQ(stored(c.key), c.after);
        for (Channel channel : kChannels) {
            // Pointers to members compare equal when they name the same member, so this finds
            // whether the row lists the channel.
            const bool changed = std::find(c.changed.begin(), c.changed.end(), channel) != c.changed.end();
            EXPECT_FLOAT_EQ((sound.*channel)->volume(), changed ? c.volume : 0.5f)
                << (sound.*channel)->object().name();
        }
    }
}

// ToggleMusic sets a fixed volume without looking at the clip, while playSound chooses by clip and
// channel. The music channel therefore goes 0.07, 0, 0.3 and back to 0.07 only with the next play.
TEST_F(SoundManagerTest, AToggledVolumeLastsUntilTheChannelsNextPlay) {
    soundManger& sound = menu_test::addSoundManager(e);
    sound.playSound(sound.playsnd, sound.mainSource);
    EXPECT_FLOAT_EQ(sound.mainSource->volume(), 0.07f);
    EXPECT_FALSE(sound.ToggleMusic());
    EXPECT_FLOAT_EQ(sound.mainSource->volume(), 0);
    // Music back on mid-level: the channel's on volume, not the level music's.
    EXPECT_TRUE(sound.ToggleMusic());
    EXPECT_FLOAT_EQ(sound.mainSource->volume(), 0.3f);
    sound.playSound(sound.playsnd, sound.mainSource);
    EXPECT_FLOAT_EQ(sound.mainSource->volume(), 0.07f);

    // Sounds off leaves the blast channel as it was until the next blast, which is silent.
    sound.blastSound(sound.blast, sound.blastsrc);
    // The stored switch is now "off" but blastsrc still stands at 1. Only the next blastSound
    // reads the switch and brings it to 0.
    EXPECT_FALSE(sound.ToggleSound());
    EXPECT_FLOAT_EQ(sound.blastsrc->volume(), 1);
    sound.blastSound(sound.blast, sound.blastsrc);
    EXPECT_FLOAT_EQ(sound.blastsrc->volume(), 0);
}

TEST_F(SoundManagerTest, VibratesOnlyWhenTheSwitchIsExactlyOn) {
    struct Case {
        const char* vibration;
        int requests;
    };
    // Each row asks twice, once directly and once by message, so the count is 2 or 0. An unknown
    // value counts as off here, the reverse of "music" and "sounds", where anything but "off" is
    // heard.
    const Case cases[] = {{"on", 2}, {"off", 0}, {"On", 0}, {"", 0}};
    soundManger& sound = menu_test::addSoundManager(e);
    const auto& vibration = *e.find<engine::Vibration>();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("vibration \"") + c.vibration + "\"");
        store.setString("vibration", c.vibration);
        // The count runs on across rows, so only the difference belongs to this one.
        const int before = vibration.requestCount();
        sound.VibrateNow();
        // Props and the bike may also ask by name.
        sound.object().sendMessage("VibrateNow");
        // Read with no frame in between, so the request sent by name has to be handled before
        // sendMessage returns.
        EXPECT_EQ(vibration.requestCount() - before, c.requests);
    }
}

}  // namespace

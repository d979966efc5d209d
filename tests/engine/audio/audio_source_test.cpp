/*
 * Tests audio sources mostly against the null backend, which plays nothing and records what it is
 * asked to do as a list of events. A source passes on its settings and its plays and stops,
 * engine.frame() moves the playing clip forward, and the tests compare the events and the source's
 * own state. The rest covers fields written as a scene file would, a source with no Audio at all,
 * sample conversion, and the fallback on a machine without a sound device.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio.h"
#include "engine/core/core.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60;

// At 1000 samples a second, 0.5 s makes 500 zero samples.
std::shared_ptr<AudioClip> silence(std::string name, double seconds) {
    return std::make_shared<AudioClip>(std::move(name),
                                       std::vector<float>(static_cast<std::size_t>(seconds * 1000)), 1000);
}

/// An engine with the null backend and one source on an object named "Speaker".
struct NullAudio : ::testing::Test {
    // The members are built in the order they are declared, and each needs those before it: the
    // audio and the scene need the engine, the source needs its object. The references point at
    // things the engine keeps, so the engine has to come first.
    Engine engine;
    Audio& audio = engine.emplace<Audio>(engine, AudioBackendKind::Null);
    Object& speaker = engine.newScene("t").createObject("Speaker");
    AudioSource& source = speaker.addComponent<AudioSource>();
    std::shared_ptr<AudioClip> clip = silence("beep", 0.5);

    void run(double seconds) {
        // Rounded, not cut off, since kFrame is a float and the quotient can fall just short of a
        // whole number: 0.1 s has to give 6 frames, not 5.
        for (int frames = static_cast<int>(std::lround(seconds / kFrame)); frames > 0; --frames)
            engine.frame(kFrame);
    }
    // Drops names and values for tests that care just about what happened and in which order.
    std::vector<AudioEventKind> kinds() const {
        std::vector<AudioEventKind> out;
        for (const AudioEvent& e : audio.events()) out.push_back(e.kind);
        return out;
    }
};

TEST_F(NullAudio, RecordsPlayStopVolumeAndPitchWithSourceAndClip) {
    ASSERT_EQ(audio.backendKind(), AudioBackendKind::Null);
    // Setting a clip on a silent source records nothing, so the list below begins with the volume.
    source.setClip(clip);
    source.setVolume(0.3f);
    source.play();
    source.setPitch(1.5f);
    source.setLoop(true);
    source.setMute(true);
    source.stop();
    // The listener belongs to no source, so its event has empty names.
    audio.setListenerVolume(0);
    const std::vector<AudioEvent> expected{
        {AudioEventKind::Volume, "Speaker", "beep", 0.3f}, {AudioEventKind::Play, "Speaker", "beep", 0.3f},
        {AudioEventKind::Pitch, "Speaker", "beep", 1.5f},  {AudioEventKind::Loop, "Speaker", "beep", 1},
        {AudioEventKind::Mute, "Speaker", "beep", 1},      {AudioEventKind::Stop, "Speaker", "beep", 0},
        {AudioEventKind::ListenerVolume, "", "", 0},
    };
    EXPECT_EQ(audio.events(), expected);
    EXPECT_EQ(audio.listenerVolume(), 0);
}

// Headless runs reload scenes for hours: the record keeps the latest events, not all of them.
TEST_F(NullAudio, KeepsOnlyTheLatestEvents) {
    source.setClip(clip);
    // The volume alternates because a repeated value would record nothing; this way each pass adds
    // an event, three times what the record may hold.
    for (int i = 1; i <= 3 * static_cast<int>(Audio::kMaxEvents); ++i)
        source.setVolume(i % 2 ? 0.25f : 0.75f);
    source.setVolume(0.5f);
    // Between half full and full is accepted, which lets old events be dropped in blocks instead
    // of one at a time.
    ASSERT_LE(audio.events().size(), Audio::kMaxEvents);
    EXPECT_GE(audio.events().size(), Audio::kMaxEvents / 2);
    EXPECT_EQ(audio.events().back(), (AudioEvent{AudioEventKind::Volume, "Speaker", "beep", 0.5f}));
}

TEST_F(NullAudio, SourcesSharingAnObjectAreToldApartByIndex) {
    // As a child of the speaker its path is "Speaker/Manager". The index in brackets appears
    // because two sources share the object; the lone source on "Speaker" has none.
    Object& manager = engine.activeScene().createObject("Manager", &speaker);
    AudioSource& music = manager.addComponent<AudioSource>();
    AudioSource& clicks = manager.addComponent<AudioSource>();
    music.setVolume(0.07f);
    // A source starts at volume 1, so this changes nothing and is missing from the expected
    // events.
    clicks.setVolume(1.0f);
    clicks.setVolume(0.5f);
    EXPECT_EQ(audio.events(),
              (std::vector<AudioEvent>{{AudioEventKind::Volume, "Speaker/Manager[0]", "", 0.07f},
                                       {AudioEventKind::Volume, "Speaker/Manager[1]", "", 0.5f}}));
}

TEST_F(NullAudio, UnchangedSettingsAndRedundantStopsRecordNothing) {
    // Callers re-apply their volume every frame; only real changes reach the backend.
    source.setClip(clip);
    // Nothing is playing yet, so there is nothing to stop. The values set below are the ones a
    // source and the listener start with.
    source.stop();
    source.setVolume(1);
    source.setPitch(1);
    audio.setListenerVolume(1);
    EXPECT_TRUE(audio.events().empty());
    source.play();
    source.play();  // a restart: the old play ends, a new one begins
    EXPECT_EQ(kinds(), (std::vector{AudioEventKind::Play, AudioEventKind::Stop, AudioEventKind::Play}));
}

TEST_F(NullAudio, SettingsAreClampedIntoRange) {
    struct Case {
        float given, volume, pitch;
    };
    // The cases are below, inside and above the range, then not a number. -1 gives volume 0 and
    // the lowest pitch, and 2 gives volume 1 but stays 2 as a pitch. NAN compares false with
    // everything and would slip through a plain clamp, so it has results of its own: volume 0,
    // pitch 1.
    for (Case c :
         {Case{-1, 0, AudioSource::kMinPitch}, Case{0.5f, 0.5f, 0.5f}, Case{2, 1, 2}, Case{NAN, 0, 1}}) {
        source.setVolume(c.given);
        source.setPitch(c.given);
        audio.setListenerVolume(c.given);
        EXPECT_EQ(source.volume(), c.volume) << c.given;
        EXPECT_EQ(source.pitch(), c.pitch) << c.given;
        EXPECT_EQ(audio.listenerVolume(), c.volume) << c.given;
    }
}

TEST_F(NullAudio, OneShotStopsAfterLengthOverPitchOfRealTimeWhateverTheTimeScale) {
    source.setClip(clip);           // 0.5 s
    engine.time().setTimeScale(0);  // paused game: sounds still run out
    for (float pitch : {0.5f, 1.0f, 2.0f}) {
        source.setPitch(pitch);
        source.play();
        // The half-second clip lasts 1 s at pitch 0.5, 0.5 s at pitch 1 and 0.25 s at pitch 2.
        const double playsFor = clip->length() / pitch;
        run(playsFor - 0.1);
        EXPECT_TRUE(source.isPlaying()) << "pitch " << pitch;
        // time() is the place in the clip, not the time since play(). At pitch 2, 0.15 s of
        // running puts it at 0.3.
        EXPECT_NEAR(source.time(), (playsFor - 0.1) * pitch, 1e-3) << "pitch " << pitch;
        // Drops the pitch and play events, so that the stop at the clip's end is the sole one left
        // to find.
        audio.clearEvents();
        // Two frames past the end leave room for rounding in the frame steps.
        run(0.1 + 2 * kFrame);
        EXPECT_FALSE(source.isPlaying()) << "pitch " << pitch;
        EXPECT_EQ(source.time(), 0);
        EXPECT_EQ(kinds(), std::vector{AudioEventKind::Stop}) << "pitch " << pitch;
    }
}

TEST_F(NullAudio, LoopingClipWrapsAndPausedClipHolds) {
    source.setClip(clip);
    source.setLoop(true);
    source.play();
    // 1.25 s over a clip of 0.5 s is two whole rounds and 0.25 s into the third.
    run(1.25);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.25, 1e-3);
    source.pause();
    run(1);
    EXPECT_TRUE(source.isPaused());
    EXPECT_NEAR(source.time(), 0.25, 1e-3);
    source.unpause();
    // Goes on from the held place: 0.25 + 0.1 = 0.35. The second spent paused does not count.
    run(0.1);
    EXPECT_NEAR(source.time(), 0.35, 1e-3);
}

TEST_F(NullAudio, DisablingOrDestroyingStopsTheSource) {
    source.setClip(clip);
    source.setLoop(true);
    source.play();
    // A source falls silent in three ways here: its component is disabled, its object is made
    // inactive, or the object is destroyed. Each is tried on a source that was just told to play.
    source.setEnabled(false);
    EXPECT_FALSE(source.isPlaying());
    source.setEnabled(true);
    source.play();
    speaker.setActive(false);
    EXPECT_FALSE(source.isPlaying());
    speaker.setActive(true);
    source.play();
    audio.clearEvents();
    engine.destroy(speaker);
    // Frames run so that the destruction is carried out. The source is gone by then, so the check
    // reads the recorded events and not the source.
    run(2 * kFrame);
    EXPECT_EQ(kinds(), std::vector{AudioEventKind::Stop});
}

TEST_F(NullAudio, PlayWithoutClipOrWhileDisabledIsALoggedErrorAndPlaysNothing) {
    // Collects the log lines from here on, so the messages can be checked as well as the silence.
    log::Capture capture;
    source.play();
    EXPECT_TRUE(capture.contains("AudioSource on 'Speaker' has no clip"));
    source.setClip(clip);
    source.setEnabled(false);
    source.play();
    EXPECT_TRUE(capture.contains("AudioSource on 'Speaker' is disabled"));
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(audio.events().empty());
}

TEST_F(NullAudio, NewClipStopsThePlayingOne) {
    source.setClip(clip);
    source.play();
    // The stop has to come before the clips are exchanged: its event still names "beep", the clip
    // that was playing.
    source.setClip(silence("other", 1));
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(audio.events().back(), (AudioEvent{AudioEventKind::Stop, "Speaker", "beep", 0}));
}

TEST(AudioSourceFields, SceneFieldsAreRegisteredAndReadInRangeWhenTheSourceWakes) {
    Engine engine;
    engine.emplace<Audio>(engine, AudioBackendKind::Null);
    // Without this the registry could not find the type by its name.
    registerAudioComponents(engine.registry());
    const ComponentType* type = engine.registry().find("AudioSource");
    ASSERT_NE(type, nullptr);
    for (const char* name : {"clip", "volume", "pitch", "loop", "playOnAwake", "mute"})
        EXPECT_NE(type->field(name), nullptr) << name;

    // As a scene file does it: build, write the fields, then attach to a live object.
    std::unique_ptr<Component> made = type->create();
    *static_cast<float*>(type->field("volume")->address(*made)) = 3;
    *static_cast<float*>(type->field("pitch")->address(*made)) = -1;
    *static_cast<bool*>(type->field("playOnAwake")->address(*made)) = true;
    // A clip is not a plain value, so it goes through writeAsset(), which reports whether the
    // field took it. The numbers above are written straight to memory past the setters, and so are
    // still out of range at this point.
    ASSERT_TRUE(type->field("clip")->writeAsset(type->field("clip")->address(*made), silence("hum", 1)));
    // Attaching wakes the source, which brings volume 3 down to 1 and pitch -1 up to the minimum,
    // then starts the clip. Fields written after this would come too late for that.
    auto& source =
        static_cast<AudioSource&>(engine.newScene("t").createObject("Hum").attach(std::move(made)));
    EXPECT_EQ(source.volume(), 1);
    EXPECT_EQ(source.pitch(), AudioSource::kMinPitch);
    EXPECT_TRUE(source.isPlaying()) << "playOnAwake starts the clip when the source is enabled";
}

TEST(AudioSourceFields, SourcesWorkWithoutAnAudioSubsystem) {
    // No Audio is added to this engine; the source still has to keep track of whether it plays.
    Engine engine;
    AudioSource& source = engine.newScene("t").createObject("Quiet").addComponent<AudioSource>();
    source.setClip(silence("beep", 0.1));
    source.setVolume(0.5f);
    source.play();
    EXPECT_TRUE(source.isPlaying());
    source.stop();
    EXPECT_FALSE(source.isPlaying());
}

TEST(AudioClip, SixteenBitSamplesRoundTripAndLoudFloatsAreClipped) {
    // 32767 stands for 1.0, and the list holds both ends of that scale, zero and the smallest step
    // below it, which must survive the way to float and back.
    const std::vector<std::int16_t> pcm{0, 32767, -32767, 16384, -1};
    const AudioClip fromPcm("pcm", pcm, 8000);
    EXPECT_EQ(fromPcm.toPcm16(), pcm);
    EXPECT_FLOAT_EQ(fromPcm.samples()[1], 1.0f);
    EXPECT_DOUBLE_EQ(fromPcm.length(), 5.0 / 8000);
    // Samples beyond full scale are held at 32767 and -32767 instead of wrapping round. The rate
    // of 0 becomes 1, since the length divides by it.
    const AudioClip loud("loud", std::vector<float>{2.0f, -3.0f}, 0);
    EXPECT_EQ(loud.toPcm16(), (std::vector<std::int16_t>{32767, -32767}));
    EXPECT_EQ(loud.sampleRate(), 1) << "a bad rate still gives a finite length";
}

TEST(AudioDevice, MissingSoundCardFallsBackToNullWithOneInfoLine) {
    // Made before the Audio, because the line is logged while that is being built.
    log::Capture capture;
    Engine engine;
    Audio& audio = engine.emplace<Audio>(engine, AudioBackendKind::Device);
    // With a sound device there is no fallback to test, so the outcome depends on the machine.
    if (audio.backendKind() == AudioBackendKind::Device) GTEST_SKIP() << "this machine has a sound device";
    EXPECT_EQ(audio.backendKind(), AudioBackendKind::Null);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].level, log::Level::Info);
    EXPECT_TRUE(capture.contains("sound is off", log::Level::Info));
}

}  // namespace
}  // namespace engine

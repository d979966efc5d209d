/*
 * Plays a generated tone through the engine's audio and measures the samples that come back, so
 * loudness and pitch are checked as numbers. The fixture gives one looping source the tone; a test
 * changes its state, then calls listen(), which advances the mix, and judges the result by rms()
 * or crossingRate(). Source and mixer keep their state from one listen() to the next, so the order
 * of steps within a test matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/audio/audio.h"
#include "engine/core/core.h"

namespace engine {
namespace {

constexpr int kClipRate = 22050;
constexpr int kToneHz = 441;  // whole cycles in a one-second loop

// Fifty samples make a cycle (22050 / 441), so the last sample leads straight into the first when
// looped. The 0.5 peak gives the clip an rms near 0.35, well above the 0.1 that the tests call
// audible.
std::shared_ptr<AudioClip> tone() {
    std::vector<float> samples(kClipRate);
    for (int i = 0; i < kClipRate; ++i)
        samples[i] = 0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * kToneHz * i / kClipRate));
    return std::make_shared<AudioClip>("tone", std::move(samples), kClipRate);
}

/// A real OpenAL mix, read back from memory. Skips when this machine's OpenAL has no loopback.
struct Loopback : ::testing::Test {
    // Declared first because the members below are built from it, in this order.
    Engine engine;
    Audio& audio = engine.emplace<Audio>(engine, AudioBackendKind::Loopback);
    Scene& scene = engine.newScene("t");
    AudioSource& source = scene.createObject("Speaker").addComponent<AudioSource>();

    void SetUp() override {
        if (audio.backendKind() != AudioBackendKind::Loopback)
            GTEST_SKIP() << "OpenAL loopback mixing (ALC_SOFT_loopback) is not available here";
        source.setClip(tone());
        source.setLoop(true);
    }

    /// Mixes a quarter second and keeps the last fifth of a second, past any gain ramps.
    std::vector<float> listen() {
        std::vector<float> mix(Audio::kLoopbackRate / 4);
        EXPECT_TRUE(audio.renderLoopback(mix));
        return {mix.end() - Audio::kLoopbackRate / 5, mix.end()};
    }
    // The mix must not be empty, as the sum is divided by its size; listen() hands over a fifth of
    // a second.
    static double rms(const std::vector<float>& mix) {
        double sum = 0;
        for (float s : mix) sum += static_cast<double>(s) * s;
        return std::sqrt(sum / mix.size());
    }
    /// Sign changes per second of the mix.
    static double crossingRate(const std::vector<float>& mix) {
        int crossings = 0;
        // A sine changes sign twice per cycle, so the 441 Hz tone scores about 882.
        for (std::size_t i = 1; i < mix.size(); ++i) crossings += (mix[i - 1] < 0) != (mix[i] < 0);
        return crossings * static_cast<double>(Audio::kLoopbackRate) / mix.size();
    }
};

TEST_F(Loopback, PlayingSourceIsAudibleAndStopsBeingSoWhenStoppedOrMuted) {
    EXPECT_LT(rms(listen()), 1e-6) << "nothing plays yet";
    source.play();
    const double loud = rms(listen());
    EXPECT_GT(loud, 0.1);
    source.setVolume(0.5f);
    EXPECT_NEAR(rms(listen()) / loud, 0.5, 0.05);
    source.setMute(true);
    EXPECT_LT(rms(listen()), 1e-6);
    // Unmuted before stopping, so the silence below has to come from stop().
    source.setMute(false);
    source.stop();
    EXPECT_LT(rms(listen()), 1e-6);
}

TEST_F(Loopback, ListenerVolumeZeroSilencesEverythingWithoutStoppingIt) {
    source.play();
    audio.setListenerVolume(0);
    EXPECT_LT(rms(listen()), 1e-6);
    EXPECT_TRUE(source.isPlaying());
    audio.setListenerVolume(1);
    EXPECT_GT(rms(listen()), 0.1);
}

TEST_F(Loopback, PitchTwoDoublesTheFrequency) {
    source.play();
    const double base = crossingRate(listen());
    EXPECT_NEAR(base, 2.0 * kToneHz, 0.05 * kToneHz);
    source.setPitch(2);
    EXPECT_NEAR(crossingRate(listen()) / base, 2.0, 0.05);
}

TEST_F(Loopback, RunningOutOfVoicesPlaysSilentlyWithOneLogLine) {
    log::Capture capture;
    std::vector<AudioSource*> crowd;
    for (int i = 0; i < 100; ++i) {
        AudioSource& s = scene.createObject("Crowd" + std::to_string(i)).addComponent<AudioSource>();
        s.setClip(source.clip());
        s.setVolume(0.01f);
        s.play();
        crowd.push_back(&s);
    }
    for (AudioSource* s : crowd) EXPECT_TRUE(s->isPlaying());
    // One line covers however many sources found no voice, and those sources still report that
    // they are playing.
    EXPECT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(capture.contains("no free voice", log::Level::Info));
    // Voices freed by stopped sources serve the next ones.
    for (int i = 0; i < 50; ++i) crowd[i]->stop();
    source.play();
    EXPECT_GT(rms(listen()), 0.1);
}

}  // namespace
}  // namespace engine

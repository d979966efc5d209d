/*
 * Checks the clips that the engine synthesises in code by reading their samples, without playing
 * them: names, repeatability, level, loop seams, quiet ends and distinct engine sounds. The sample
 * checks share the set from clips(), and isLoopingClip() decides whether a clip must join its own
 * start or begin and end quietly. The repeatability test makes a second set and holds it against
 * the shared one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"

namespace engine {
namespace {

/// Clips are made once for the whole binary: the checks below only read them.
const std::vector<std::shared_ptr<AudioClip>>& clips() {
    static const auto made = synthesiseClips();
    return made;
}

// The yardstick for loop seams: the biggest change between neighbouring samples, or 0 when there
// are fewer than two.
float largestStep(const std::vector<float>& s) {
    float step = 0;
    for (std::size_t i = 1; i < s.size(); ++i) step = std::max(step, std::abs(s[i] - s[i - 1]));
    return step;
}

TEST(Synthesis, EveryNamedClipIsRegistered) {
    AssetLibrary assets;
    registerSynthesisedClips(assets);
    const std::vector<std::string> wanted{
        "engine_start",  "engine_idle",   "engine_rolling", "engine_loop_1", "engine_loop_2", "engine_loop_3",
        "engine_loop_4", "engine_loop_5", "engine_loop_6",  "music_menu",    "music_level",   "click_1",
        "click_2",       "crash_1",       "crash_2",        "finish_line",   "star_1",        "star_2",
        "star_3",        "blast",         "level_complete", "level_fail"};
    // Vectors compare in order, so a clip that changes place in the list fails here just like a
    // missing one.
    EXPECT_EQ(synthesisedClipNames(), wanted);
    for (const std::string& name : wanted) EXPECT_NE(assets.find<AudioClip>(name), nullptr) << name;
}

TEST(Synthesis, SameSamplesEveryTime) {
    const auto again = synthesiseClips();
    // The loop indexes both sets by i, so unequal sizes must stop the test here.
    ASSERT_EQ(again.size(), clips().size());
    for (std::size_t i = 0; i < again.size(); ++i) {
        // Exact equality, with no tolerance: the samples may not depend on anything that differs
        // between two calls.
        EXPECT_EQ(again[i]->samples(), clips()[i]->samples()) << again[i]->name();
        EXPECT_EQ(again[i]->sampleRate(), clips()[i]->sampleRate());
    }
}

TEST(Synthesis, ClipsAreAudibleAndWithinFullScale) {
    for (const auto& clip : clips()) {
        SCOPED_TRACE(clip->name());
        const auto& s = clip->samples();
        // Compares magnitudes, so a trough of -0.9 outranks a crest of 0.8.
        const float peak = std::abs(*std::max_element(
            s.begin(), s.end(), [](float a, float b) { return std::abs(a) < std::abs(b); }));
        EXPECT_GT(peak, 0.5f);
        EXPECT_LE(peak, 1.0f);
        EXPECT_GT(clip->length(), 0.03);
        EXPECT_LT(clip->length(), 5.0) << "short loops and effects only";
    }
}

TEST(Synthesis, LoopsRunOnFromTheirEndIntoTheirStartWithoutAJump) {
    int loops = 0;
    for (const auto& clip : clips()) {
        if (!isLoopingClip(clip->name())) continue;
        ++loops;
        const auto& s = clip->samples();
        // The seam is just one more step of the waveform: no larger than its steps elsewhere.
        EXPECT_LE(std::abs(s.front() - s.back()), largestStep(s)) << clip->name();
        EXPECT_LE(std::abs(s.front() - s.back()), 0.1f) << clip->name();
    }
    // Without this count the test would pass even if no clip were taken for a loop.
    EXPECT_EQ(loops, 10) << "engine idle, rolling, six engines, two music loops";
}

TEST(Synthesis, OneShotsStartAndEndInSilence) {
    for (const auto& clip : clips()) {
        if (isLoopingClip(clip->name())) continue;
        EXPECT_LT(std::abs(clip->samples().front()), 0.05f) << clip->name();
        EXPECT_EQ(clip->samples().back(), 0.0f) << clip->name();
    }
}

TEST(Synthesis, VehicleEnginesSoundDifferent) {
    // Distinct timbres: compare the waveforms' zero-crossing rates, a rough pitch-and-brightness measure.
    std::vector<int> rates;
    for (int i = 1; i <= 6; ++i) {
        const auto& name = "engine_loop_" + std::to_string(i);
        auto it =
            std::find_if(clips().begin(), clips().end(), [&](const auto& c) { return c->name() == name; });
        // Stops the test before the iterator is dereferenced below.
        ASSERT_NE(it, clips().end());
        int crossings = 0;
        const auto& s = (*it)->samples();
        for (std::size_t k = 1; k < s.size(); ++k) crossings += (s[k - 1] < 0) != (s[k] < 0);
        rates.push_back(crossings);
    }
    // Sorting brings equal counts side by side, where adjacent_find sees them; reaching the end
    // means all six differ.
    std::sort(rates.begin(), rates.end());
    EXPECT_EQ(std::adjacent_find(rates.begin(), rates.end()), rates.end());
}

}  // namespace
}  // namespace engine

/*
 * Computes the game's sound effects, engine loops and music as mono float buffers and hands them
 * out as named clips. A static table of recipes ties each name to a loop flag and a function that
 * builds the samples; the name list, the loop query and both ways of making clips read that table.
 * The builders mix tones and noise into a buffer of fixed length, then scale it to a common peak.
 * Loops must join their end to their start, so engines use whole cycles per buffer and music wraps
 * its tails, while one-shots are faded out.
 */
#include "engine/audio/synthesised_clips.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <numbers>

#include "engine/audio/synth.h"

namespace engine {

namespace {

using synth::addNoise;
using synth::addTone;
using synth::kRate;
using synth::NoiseBurst;
using synth::noteHz;
using synth::Tone;
using synth::Wavetable;
using Samples = std::vector<float>;

constexpr double kTwoPi = 2 * std::numbers::pi;
// One-shots peak a little above loops. Because each buffer is normalised last, the gains inside a
// builder only set the balance between its parts, not the final loudness.
constexpr float kEffectPeak = 0.8f;
constexpr float kLoopPeak = 0.7f;

// --- Engines --------------------------------------------------------------------------------

/// One engine's character. Frequencies are whole hertz so a one-second loop holds whole cycles.
struct EngineTimbre {
    // Must be above 0, or the harmonic loop in engineWave would not end. A value of 16 gives 32
    // firings a second.
    int cycleHz;         ///< one full engine cycle (two firings) per period
    float falloff;       ///< harmonic amplitudes fall as 1 / n^falloff: small is buzzy, large is mellow
    float uneven;        ///< weight of the odd harmonics of the cycle: the lumpy, uneven firing
    float rasp;          ///< exhaust noise riding on each firing
    float darkness;      ///< low-pass coefficient of that noise (small: darker)
    // Whole hertz for the same reason as cycleHz: the swell must be back at its start when the
    // loop repeats.
    int lopeHz;          ///< slow swell of the level
    float lopeDepth;     ///< 0 to 1
    std::uint32_t seed;  ///< harmonic phases and noise
};

constexpr double kHarmonicCeiling = 3000;  // Hz: higher partials only add fizz on a phone speaker

// Builds one engine cycle as a sum of harmonics of cycleHz, stopping below the ceiling: at 16 Hz
// the last is number 187, at 2992 Hz. Each harmonic draws one random phase, so the seed fixes the
// wave's shape, and an extra draw would change every later phase.
Wavetable engineWave(const EngineTimbre& t) {
    std::vector<float> amplitudes;
    std::vector<float> phases;
    synth::Noise random(t.seed);
    for (int h = 1; h * t.cycleHz < kHarmonicCeiling; ++h) {
        // Even harmonics of the cycle are the firing rate and its overtones.
        const bool firing = h % 2 == 0;
        // Pairs each odd harmonic with the even one above it, so both get the same falloff: 1 and
        // 2 give order 1, 3 and 4 give order 2. With falloff 1.2 and uneven 0.5, harmonic 4 gets
        // about 0.44 and harmonic 3 half of that.
        const float order = firing ? h / 2.0f : h / 2.0f + 0.5f;
        amplitudes.push_back((firing ? 1.0f : t.uneven) / std::pow(order, t.falloff));
        // Moves the noise from the range -1 to 1 into a phase of 0 to 1 cycle.
        phases.push_back(0.5f * (random.next() + 1.0f));
    }
    return Wavetable::harmonics(amplitudes, phases);
}

/// The firing pulse that the exhaust noise follows: two smooth bumps per cycle.
const Wavetable& firingPulse() {
    static const Wavetable pulse = Wavetable::from([](double x) {
        // The doubled angle puts peaks at x = 0 and 0.5 and zeros at 0.25 and 0.75. Cubing narrows
        // the bumps: halfway down, at x = 0.125, 0.5 becomes 0.125.
        const double bump = 0.5 + 0.5 * std::cos(2 * kTwoPi * x);
        return bump * bump * bump;
    });
    return pulse;
}

/// Low-passed noise that loops: the filter runs over the buffer twice and keeps the second
/// pass, so its state at the end is the state it started the kept pass with.
Samples loopedNoise(std::size_t count, float darkness, std::uint32_t seed) {
    synth::Noise noise(seed);
    Samples white(count);
    // The white noise is stored rather than drawn during filtering, because both passes must see
    // the same input for the ends to meet.
    for (float& s : white) s = noise.next();
    Samples out(count);
    float state = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < count; ++i) {
            // One-pole low-pass: darkness 1 passes the noise unchanged, smaller values follow it
            // more slowly, and 0 would leave silence. The second pass overwrites the first, which
            // only serves to settle the state.
            state += darkness * (white[i] - state);
            out[i] = state;
        }
    return out;
}

// Renders one second of engine: the harmonic wave plus noise gated by the firing pulse, both under
// a slow swell. The result repeats without a jump because the wave, the swell and the noise each
// end where they began.
Samples engineLoop(const EngineTimbre& t) {
    const long count = kRate;  // one second: whole cycles of every whole-hertz partial
    const Wavetable wave = engineWave(t);
    // The next seed keeps the noise from repeating the random sequence that chose the harmonic
    // phases.
    const Samples noise = loopedNoise(count, t.darkness, t.seed + 1);
    const Wavetable& pulse = firingPulse();
    const Wavetable& swell = synth::sine();
    Samples out(count);
    // Phases kept as whole steps out of `count`, so sample `count` would be exactly sample 0 again.
    long cycleStep = 0;
    long lopeStep = 0;
    for (long n = 0; n < count; ++n) {
        const double cycle = static_cast<double>(cycleStep) / count;
        // The swell moves the level around 1: a depth of 0.15 gives 0.85 to 1.15.
        const double level = 1.0 + t.lopeDepth * swell.at(static_cast<double>(lopeStep) / count);
        // Wave and pulse are read at the same cycle position, so the rasp stays locked to the
        // firings.
        out[n] = static_cast<float>(level * (wave.at(cycle) + t.rasp * pulse.at(cycle) * noise[n]));
        // The remainder is kept on wrapping, not reset to 0: at 16 Hz the step goes from 22048 to
        // 14. One subtraction is enough while the frequency is below the sample rate.
        if ((cycleStep += t.cycleHz) >= count) cycleStep -= count;
        if ((lopeStep += t.lopeHz) >= count) lopeStep -= count;
    }
    synth::normalise(out, kLoopPeak);
    return out;
}

constexpr EngineTimbre kIdle{16, 1.2f, 0.5f, 0.25f, 0.15f, 3, 0.15f, 11};
constexpr EngineTimbre kRolling{28, 1.0f, 0.35f, 0.35f, 0.25f, 5, 0.08f, 12};
// The order matters: entry i becomes the clip "engine_loop_" followed by i + 1, so reordering
// changes which sound a name gives.
constexpr std::array<EngineTimbre, 6> kVehicleEngines{{
    {20, 1.1f, 0.4f, 0.3f, 0.2f, 4, 0.1f, 21},     // mid-size single
    {24, 0.8f, 0.6f, 0.45f, 0.3f, 6, 0.12f, 22},   // raspy
    {18, 1.5f, 0.8f, 0.2f, 0.12f, 2, 0.2f, 23},    // thumping twin
    {32, 0.9f, 0.2f, 0.3f, 0.35f, 7, 0.06f, 24},   // high-revving four
    {22, 1.3f, 0.3f, 0.5f, 0.18f, 3, 0.1f, 25},    // smoky
    {38, 0.7f, 0.15f, 0.25f, 0.4f, 8, 0.05f, 26},  // small and buzzy
}};

/// The starter turns over, the engine catches, revs once and settles towards idle.
Samples engineStart() {
    Samples out(synth::samples(2.0));
    static const Wavetable buzz = Wavetable::harmonics(std::array{1.0f, 0.5f, 0.33f, 0.25f});
    addTone(
        out,
        {.start = 0, .length = 0.6, .hz = 150, .endHz = 260, .gain = 0.12f, .decay = 0.5f, .shape = &buzz});
    // Five cranking puffs start at 0.05 to 0.45 s. The last ends at 0.53 s, just before the engine
    // catches at 0.55 s, and each has its own seed so they don't sound identical.
    for (int k = 0; k < 5; ++k)
        addNoise(out, {.start = 0.05 + 0.1 * k,
                       .length = 0.08,
                       .gain = 0.3f,
                       .decay = 30,
                       .smoothing = 0.2f,
                       .seed = 100u + k});
    const Wavetable wave = engineWave(kIdle);
    const double catchAt = 0.55;
    const double revTop = 1.0;
    double phase = 0;
    for (std::size_t n = synth::samples(catchAt); n < out.size(); ++n) {
        const double t = static_cast<double>(n) / kRate;
        // Cycle rate climbs from 10 to 32 Hz by 1.0 s, then falls to the idle rate by 1.9 s and
        // holds: at 1.45 s it is 24 Hz. Both branches give 32 at the top, so the pitch has no jump
        // there.
        const double hz = t < revTop ? 10 + (32 - 10) * (t - catchAt) / (revTop - catchAt)
                                     : 32 + (kIdle.cycleHz - 32) * std::min((t - revTop) / 0.9, 1.0);
        const double rise = std::min((t - catchAt) / 0.15, 1.0);
        out[n] += static_cast<float>(0.5 * rise * wave.at(phase));
        // The phase is accumulated from the current rate, since multiplying a changing rate by the
        // time would bend the pitch. It needs no wrap, as the wavetable uses only the fraction.
        phase += hz / kRate;
    }
    synth::fadeOut(out, 0.15);
    synth::normalise(out, kEffectPeak);
    return out;
}

// --- Music ----------------------------------------------------------------------------------

struct Chord {
    int root, third, fifth;  ///< MIDI notes
};

/// A loop of four chords, two beats each; every part wraps its tail round to the start.
struct Song {
    // A whole number of samples per beat makes the loop exactly eight beats long, with no rounding
    // gap at the seam.
    int beatSamples;
    std::array<Chord, 4> chords;
    double beat() const { return static_cast<double>(beatSamples) / kRate; }
    std::size_t size() const { return static_cast<std::size_t>(beatSamples) * 8; }
    // Two beats share a chord: 0 and 1 give the first, 6 and 7 the last. There is no wrap, so
    // beatIndex must stay within 0 to 7.
    const Chord& chordAt(int beatIndex) const { return chords[beatIndex / 2]; }
};

// The tables behind the instruments are function statics because a Tone keeps only a pointer to
// its shape; each is built on first use and then shared.
const Wavetable& roundBass() {
    static const Wavetable w = Wavetable::harmonics(std::array{1.0f, 0.5f, 0.25f});
    return w;
}
const Wavetable& mellow() {
    static const Wavetable w = Wavetable::harmonics(std::array{1.0f, 0.0f, 0.3f, 0.0f, 0.1f});
    return w;
}
const Wavetable& brass() {
    static const Wavetable w = Wavetable::harmonics(std::array{1.0f, 0.6f, 0.4f, 0.25f, 0.15f});
    return w;
}

Samples menuMusic() {
    // 120 beats a minute; C, A minor, F, G.
    const Song song{kRate / 2, {{{48, 52, 55}, {45, 48, 52}, {41, 45, 48}, {43, 47, 50}}}};
    // Eight beats of 11025 samples, 88200 in all, or 4 seconds.
    Samples out(song.size());
    const double beat = song.beat();
    for (int b = 0; b < 8; ++b) {
        const Chord& c = song.chordAt(b);
        addTone(out,
                {.start = b * beat,
                 .length = beat,
                 .hz = noteHz(c.root),
                 .gain = 0.35f,
                 .decay = 3,
                 .shape = &roundBass()},
                true);
        // Two eighths per beat step through the pattern, so each chord plays root, third, fifth,
        // third once and starts on its root. Notes last 0.8 of a beat and overlap; the last one
        // ends at beat 8.3 and wraps 0.3 of a beat into the start.
        const std::array<int, 4> arpeggio{c.root, c.third, c.fifth, c.third};
        for (int e = 0; e < 2; ++e)
            addTone(out,
                    {.start = (b + 0.5 * e) * beat,
                     .length = 0.8 * beat,
                     .hz = noteHz(arpeggio[(2 * b + e) % 4] + 24),
                     .gain = 0.15f,
                     .decay = 7,
                     .shape = &mellow()},
                    true);
        // The held chord is added only on a chord's first beat and lasts both beats, ending as the
        // next one begins.
        if (b % 2 == 0)
            for (int note : {c.root, c.third, c.fifth})
                addTone(out,
                        {.start = b * beat,
                         .length = 2 * beat,
                         .hz = noteHz(note + 12),
                         .gain = 0.05f,
                         .decay = 0.6f,
                         .attack = 0.08f},
                        true);
    }
    synth::normalise(out, kLoopPeak);
    return out;
}

Samples levelMusic() {
    // About 129 beats a minute with a whole number of samples per beat; A minor, F, C, G.
    const Song song{10290, {{{45, 48, 52}, {41, 45, 48}, {48, 52, 55}, {43, 47, 50}}}};
    // Eight beats of 10290 samples, 82320 in all, or about 3.73 seconds.
    Samples out(song.size());
    const double beat = song.beat();
    for (int b = 0; b < 8; ++b) {
        const Chord& c = song.chordAt(b);
        const double at = b * beat;
        // A falling sine thud on each beat, from 110 down to 45 Hz.
        addTone(out, {.start = at, .length = 0.18, .hz = 110, .endHz = 45, .gain = 0.5f, .decay = 14}, true);
        for (int e = 0; e < 2; ++e) {
            const double eighth = at + 0.5 * e * beat;
            // The bass alternates octaves within the beat: for the A minor chord, note 33 (55 Hz)
            // and then 45 (110 Hz).
            addTone(out,
                    {.start = eighth,
                     .length = 0.5 * beat,
                     .hz = noteHz(c.root - 12 + 12 * e),
                     .gain = 0.3f,
                     .decay = 5,
                     .shape = &roundBass()},
                    true);
        }
        // A short hiss on the off-beat, with a different seed for each beat.
        addNoise(out,
                 {.start = at + 0.5 * beat,
                  .length = 0.05,
                  .gain = 0.12f,
                  .decay = 60,
                  .bright = true,
                  .seed = 200u + b},
                 true);
        // The index runs over four beats while chords last two, so the first and third chords play
        // fifth then third, and the second and fourth play the raised root then third.
        const std::array<int, 4> lead{c.fifth, c.third, c.root + 12, c.third};
        addTone(out,
                {.start = at,
                 .length = beat,
                 .hz = noteHz(lead[b % 4] + 12),
                 .gain = 0.12f,
                 .decay = 4,
                 .shape = &mellow()},
                true);
    }
    synth::normalise(out, kLoopPeak);
    return out;
}

// --- Effects --------------------------------------------------------------------------------

/// Finishes a one-shot: no click at the end, a common loudness.
Samples finish(Samples out, double fade) {
    // Fading comes before scaling so that the peak is measured on the finished sound; the other
    // way round, a loudest sample inside the fade would end up below the peak.
    synth::fadeOut(out, fade);
    synth::normalise(out, kEffectPeak);
    return out;
}

/// A struck bell: the note plus an inharmonic partial that dies away sooner.
void bell(Samples& out, double start, double length, int note, float gain) {
    addTone(
        out,
        {.start = start, .length = length, .hz = noteHz(note), .gain = gain, .decay = 5, .attack = 0.002f});
    // 2.76 is not a whole multiple, which gives the metallic ring. Its decay is twice as fast:
    // after 0.2 s the note is at about 37% and this partial at 14%.
    addTone(out, {.start = start,
                  .length = length,
                  .hz = 2.76 * noteHz(note),
                  .gain = 0.3f * gain,
                  .decay = 10,
                  .attack = 0.002f});
}

Samples click1() {
    Samples out(synth::samples(0.06));
    // The attack is about 11 samples, against 110 for the default, which would blunt so short a
    // click.
    addTone(out, {.length = 0.05, .hz = 2200, .endHz = 1800, .gain = 0.6f, .decay = 80, .attack = 0.0005f});
    addNoise(out, {.length = 0.02, .gain = 0.3f, .decay = 200, .bright = true, .seed = 301});
    return finish(std::move(out), 0.005);
}

Samples click2() {
    Samples out(synth::samples(0.09));
    addTone(out, {.length = 0.04, .hz = 1400, .gain = 0.5f, .decay = 60, .attack = 0.0005f});
    // The lower second tick starts 5 ms before the first ends, so the two run together.
    addTone(out, {.start = 0.035, .length = 0.05, .hz = 950, .gain = 0.5f, .decay = 60, .attack = 0.0005f});
    addNoise(out, {.length = 0.015, .gain = 0.25f, .decay = 200, .bright = true, .seed = 302});
    return finish(std::move(out), 0.005);
}

/// An impact: a dark noise body, a falling thud and a few metal partials.
void impact(Samples& out, double start, float gain, std::uint32_t seed, std::initializer_list<double> metal) {
    // This body lasts 0.9 s and may outlast the buffer, as in crash_1 with 0.8 s. Without wrapping
    // the excess is dropped, and the caller's fade hides the cut.
    addNoise(
        out,
        {.start = start, .length = 0.9, .gain = 0.8f * gain, .decay = 5, .smoothing = 0.3f, .seed = seed});
    // Each impact uses its seed and the next one, so impacts mixed in one clip need seeds at least
    // 2 apart, like 402 and 404.
    addNoise(out, {.start = start,
                   .length = 0.15,
                   .gain = 0.35f * gain,
                   .decay = 20,
                   .bright = true,
                   .seed = seed + 1});
    addTone(out, {.start = start, .length = 0.45, .hz = 85, .endHz = 35, .gain = 0.7f * gain, .decay = 7});
    float partial = 0.2f * gain;
    for (double hz : metal) {
        addTone(out,
                {.start = start, .length = 0.6, .hz = hz, .gain = partial, .decay = 9, .attack = 0.001f});
        // Each further partial is quieter: at gain 1 they run 0.2, 0.15, 0.1125, 0.084.
        partial *= 0.75f;
    }
}

Samples crash1() {
    Samples out(synth::samples(0.8));
    impact(out, 0, 1.0f, 401, {680, 1130});
    return finish(std::move(out), 0.05);
}

Samples crash2() {
    Samples out(synth::samples(1.3));
    impact(out, 0, 1.0f, 402, {420, 1130, 1870, 2650});
    // A weaker second hit 0.22 s later; its noise ends at 1.12 s, within the 1.3 s buffer.
    impact(out, 0.22, 0.6f, 404, {530, 1410});
    return finish(std::move(out), 0.08);
}

Samples finishLine() {
    Samples out(synth::samples(1.1));
    const std::array<int, 4> notes{84, 88, 91, 96};
    // Notes enter 0.1 s apart and each is shortened by its delay, so all of them ring until the
    // end of the clip.
    for (std::size_t i = 0; i < notes.size(); ++i) bell(out, 0.1 * i, 1.1 - 0.1 * i, notes[i], 0.4f);
    return finish(std::move(out), 0.05);
}

/// Each star rings a step higher than the one before.
Samples star(int index) {
    Samples out(synth::samples(0.6));
    const std::array<int, 3> notes{88, 91, 96};
    // The index is not checked and must be 0 to 2, the range that the recipe table passes.
    bell(out, 0, 0.6, notes[index], 0.5f);
    addTone(out, {.length = 0.6, .hz = noteHz(notes[index] + 7), .gain = 0.15f, .decay = 8});
    addNoise(out, {.length = 0.08, .gain = 0.1f, .decay = 40, .bright = true, .seed = 500u + index});
    return finish(std::move(out), 0.05);
}

Samples blast() {
    Samples out(synth::samples(1.2));
    addNoise(out, {.length = 1.2, .gain = 1.0f, .decay = 3.5f, .smoothing = 0.12f, .seed = 601});
    addNoise(out, {.length = 0.15, .gain = 0.5f, .decay = 25, .bright = true, .seed = 602});
    addTone(out, {.length = 0.9, .hz = 80, .endHz = 30, .gain = 0.9f, .decay = 4});
    return finish(std::move(out), 0.1);
}

Samples levelComplete() {
    Samples out(synth::samples(2.2));
    const std::array<int, 3> rise{72, 76, 79};
    // Notes start 0.15 s apart and last 0.2 s, so each overlaps the next; the last also overlaps
    // the chord that enters at 0.45 s.
    for (std::size_t i = 0; i < rise.size(); ++i)
        addTone(out, {.start = 0.15 * i,
                      .length = 0.2,
                      .hz = noteHz(rise[i]),
                      .gain = 0.35f,
                      .decay = 3,
                      .shape = &brass()});
    for (int note : {72, 76, 79, 84})
        addTone(out, {.start = 0.45,
                      .length = 1.7,
                      .hz = noteHz(note),
                      .gain = 0.25f,
                      .decay = 1.5f,
                      .attack = 0.02f,
                      .shape = &brass()});
    return finish(std::move(out), 0.1);
}

Samples levelFail() {
    Samples out(synth::samples(1.8));
    const std::array<int, 3> fall{67, 66, 65};
    // Three falling semitones, each 0.33 s long at 0.35 s spacing, leave small gaps before the
    // long last note.
    for (std::size_t i = 0; i < fall.size(); ++i)
        addTone(out, {.start = 0.35 * i,
                      .length = 0.33,
                      .hz = noteHz(fall[i]),
                      .gain = 0.4f,
                      .decay = 2,
                      .attack = 0.02f,
                      .shape = &brass()});
    // The closing note is one semitone lower still, and its vibrato moves the pitch by 3% either
    // way, about 10 Hz around 330 Hz.
    addTone(out, {.start = 1.05,
                  .length = 0.75,
                  .hz = noteHz(64),
                  .gain = 0.4f,
                  .decay = 1.5f,
                  .attack = 0.02f,
                  .vibrato = 0.03f,
                  .shape = &brass()});
    return finish(std::move(out), 0.1);
}

// Building the table synthesises nothing; the samples are computed each time make is called.
struct Recipe {
    std::string name;
    bool loops;
    std::function<Samples()> make;
};

// The table is built once and never changed afterwards, so references and pointers to its entries
// stay valid for the rest of the process. registerSynthesisedClips relies on this.
const std::vector<Recipe>& recipes() {
    static const std::vector<Recipe> all = [] {
        std::vector<Recipe> r{
            {"engine_start", false, engineStart},
            {"engine_idle", true, [] { return engineLoop(kIdle); }},
            {"engine_rolling", true, [] { return engineLoop(kRolling); }},
        };
        // The index is captured by value because the function runs long after this loop has ended.
        for (std::size_t i = 0; i < kVehicleEngines.size(); ++i)
            r.push_back({"engine_loop_" + std::to_string(i + 1), true,
                         [i] { return engineLoop(kVehicleEngines[i]); }});
        r.push_back({"music_menu", true, menuMusic});
        r.push_back({"music_level", true, levelMusic});
        r.push_back({"click_1", false, click1});
        r.push_back({"click_2", false, click2});
        r.push_back({"crash_1", false, crash1});
        r.push_back({"crash_2", false, crash2});
        r.push_back({"finish_line", false, finishLine});
        for (int i = 0; i < 3; ++i)
            r.push_back({"star_" + std::to_string(i + 1), false, [i] { return star(i); }});
        r.push_back({"blast", false, blast});
        r.push_back({"level_complete", false, levelComplete});
        r.push_back({"level_fail", false, levelFail});
        return r;
    }();
    return all;
}

}  // namespace

const std::vector<std::string>& synthesisedClipNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Recipe& r : recipes()) out.push_back(r.name);
        return out;
    }();
    return names;
}

// An unknown name counts as not looping.
bool isLoopingClip(const std::string& name) {
    const auto& all = recipes();
    auto it = std::find_if(all.begin(), all.end(), [&](const Recipe& r) { return r.name == name; });
    return it != all.end() && it->loops;
}

// Computes every clip anew on each call and does not share those made by registerSynthesisedClips.
std::vector<std::shared_ptr<AudioClip>> synthesiseClips() {
    std::vector<std::shared_ptr<AudioClip>> clips;
    for (const Recipe& r : recipes()) clips.push_back(std::make_shared<AudioClip>(r.name, r.make(), kRate));
    return clips;
}

void registerSynthesisedClips(AssetLibrary& assets) {
    // A clip never changes once made, so it is made when a scene first names it and every engine
    // of the process shares it: a start no longer waits for the music.
    for (const Recipe& r : recipes()) {
        // Capturing the recipe by reference is valid because it lives in the static table, not in
        // this loop.
        assets.addOnFirstUse<AudioClip>(r.name, [&r] {
            static std::mutex guard;
            // All the lambdas from this loop share one body and so one map, which is why clips are
            // keyed by recipe.
            static std::map<const Recipe*, std::shared_ptr<AudioClip>> made;
            // The lock is held while the samples are computed, so two threads asking for the same
            // clip make it once; a request for another clip waits too.
            const std::lock_guard lock(guard);
            // The first lookup inserts a null pointer that the next line fills. If making the clip
            // throws, the slot stays null and a later request tries again.
            std::shared_ptr<AudioClip>& clip = made[&r];
            if (!clip) clip = std::make_shared<AudioClip>(r.name, r.make(), kRate);
            return clip;
        });
    }
}

}  // namespace engine

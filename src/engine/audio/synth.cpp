#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::synth {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kRelease = 0.01;  // seconds: every note ends on a ramp, never on a step
constexpr double kVibratoHz = 5.5;

/// Linear rise over `attack`, ramp down over the last kRelease of `length`.
double edges(double t, double attack, double length) {
    double level = attack > 0 && t < attack ? t / attack : 1.0;
    const double tail = length - t;
    if (tail < kRelease) level *= std::max(tail, 0.0) / kRelease;
    return level;
}

/// The slot of sample `start + i`, or -1 when it falls outside a non-circular clip.
long slot(long start, long i, long size, bool circular) {
    const long at = start + i;
    if (circular) return ((at % size) + size) % size;
    return at < size ? at : -1;
}

}  // namespace

int samples(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }

double noteHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

Wavetable Wavetable::harmonics(std::span<const float> amplitudes, std::span<const float> phases) {
    return from([&](double x) {
        double sum = 0;
        for (std::size_t h = 0; h < amplitudes.size(); ++h) {
            const double phase = h < phases.size() ? phases[h] : 0.0;
            sum += amplitudes[h] * std::sin(kTwoPi * (static_cast<double>(h + 1) * x + phase));
        }
        return sum;
    });
}

float Wavetable::at(double cycles) const {
    const double position = (cycles - std::floor(cycles)) * kSize;
    const int i = std::min(static_cast<int>(position), kSize - 1);
    const float t = static_cast<float>(position - i);
    return table_[i] + (table_[i + 1] - table_[i]) * t;
}

const Wavetable& sine() {
    static const Wavetable table = Wavetable::from([](double x) { return std::sin(kTwoPi * x); });
    return table;
}

float Noise::next() {
    // xorshift32: cheap, and the same sequence everywhere for a seed.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_) / 2147483648.0f - 1.0f;
}

void addTone(std::vector<float>& out, const Tone& tone, bool circular) {
    const Wavetable& shape = tone.shape ? *tone.shape : sine();
    const long start = samples(tone.start);
    const long count = samples(tone.length);
    const long size = static_cast<long>(out.size());
    const double endHz = tone.endHz > 0 ? tone.endHz : tone.hz;
    const double fall = std::exp(-static_cast<double>(tone.decay) / kRate);
    double level = tone.gain;
    double phase = 0;
    for (long i = 0; i < count; ++i, level *= fall) {
        const double t = static_cast<double>(i) / kRate;
        const long at = slot(start, i, size, circular);
        if (at < 0) break;
        out[at] += static_cast<float>(level * edges(t, tone.attack, tone.length) * shape.at(phase));
        double hz = tone.hz + (endHz - tone.hz) * (t / tone.length);
        if (tone.vibrato > 0) hz *= 1.0 + tone.vibrato * sine().at(kVibratoHz * t);
        phase += hz / kRate;
    }
}

void addNoise(std::vector<float>& out, const NoiseBurst& burst, bool circular) {
    Noise noise(burst.seed);
    const long start = samples(burst.start);
    const long count = samples(burst.length);
    const long size = static_cast<long>(out.size());
    const double fall = std::exp(-static_cast<double>(burst.decay) / kRate);
    double level = burst.gain;
    float smooth = 0;
    float previous = 0;
    for (long i = 0; i < count; ++i, level *= fall) {
        const long at = slot(start, i, size, circular);
        if (at < 0) break;
        smooth += burst.smoothing * (noise.next() - smooth);
        const float value = burst.bright ? smooth - previous : smooth;
        previous = smooth;
        const double t = static_cast<double>(i) / kRate;
        out[at] += static_cast<float>(level * edges(t, burst.attack, burst.length) * value);
    }
}

void normalise(std::vector<float>& samples, float peak) {
    float loudest = 0;
    for (float s : samples) loudest = std::max(loudest, std::abs(s));
    if (loudest == 0) return;
    const float scale = peak / loudest;
    for (float& s : samples) s *= scale;
}

void fadeOut(std::vector<float>& samples, double seconds) {
    const std::size_t count = std::min(samples.size(), static_cast<std::size_t>(synth::samples(seconds)));
    for (std::size_t i = 0; i < count; ++i)
        samples[samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(count);
}

}  // namespace engine::synth

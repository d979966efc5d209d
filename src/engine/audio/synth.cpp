#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::synth {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kRelease = 0.01;  // seconds: every note ends on a ramp, never on a step
constexpr double kVibratoHz = 5.5;

/// A note's envelope edges: a linear rise over the attack and a ramp down over the last
/// kRelease seconds, so no note starts or ends on a step.
class Edges {
public:
    Edges(double attack, long count)
        : rise_(std::max(samples(attack), 0)),
          count_(count),
          release_(std::min<long>(samples(kRelease), count)) {}
    double at(long i) const {
        double level = i < rise_ ? static_cast<double>(i) / rise_ : 1.0;
        const long tail = count_ - i;
        if (tail < release_) level *= static_cast<double>(tail) / release_;
        return level;
    }

private:
    long rise_, count_, release_;
};

/// Walks through a clip's samples; a circular walk wraps round to the start (loops), any other
/// ends after the last sample.
class Cursor {
public:
    Cursor(std::vector<float>& out, long start, bool circular)
        : out_(out), at_(start), size_(static_cast<long>(out.size())), circular_(circular) {
        if (circular_ && size_ > 0) at_ = ((at_ % size_) + size_) % size_;
    }
    bool inside() const { return at_ >= 0 && at_ < size_; }
    void add(float value) { out_[at_] += value; }
    void next() {
        if (++at_ == size_ && circular_) at_ = 0;
    }

private:
    std::vector<float>& out_;
    long at_, size_;
    bool circular_;
};

}  // namespace

int samples(double seconds) {
    return static_cast<int>(std::lround(seconds * kRate));
}

double noteHz(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

Wavetable Wavetable::harmonics(std::span<const float> amplitudes, std::span<const float> phases) {
    // Harmonic h at slot i is sine slot h * i (plus its phase), wrapped: exact, and cheap enough
    // for the hundred-odd partials of a low engine note.
    static_assert((kSize & (kSize - 1)) == 0, "slots wrap with a mask");
    const auto& table = sine().table_;
    std::array<double, kSize> sum{};
    for (std::size_t h = 0; h < amplitudes.size(); ++h) {
        const double phase = h < phases.size() ? phases[h] : 0.0;
        const auto offset = static_cast<std::size_t>(std::lround((phase - std::floor(phase)) * kSize));
        for (std::size_t i = 0; i < kSize; ++i)
            sum[i] += amplitudes[h] * table[((h + 1) * i + offset) & (kSize - 1)];
    }
    Wavetable w;
    for (int i = 0; i < kSize; ++i) w.table_[i] = static_cast<float>(sum[i]);
    w.table_[kSize] = w.table_[0];
    return w;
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
    const long count = samples(tone.length);
    const double endHz = tone.endHz > 0 ? tone.endHz : tone.hz;
    const double glide = (endHz - tone.hz) / static_cast<double>(std::max(count, 1L));
    const double fall = std::exp(-static_cast<double>(tone.decay) / kRate);
    const Edges edges(tone.attack, count);
    Cursor cursor(out, samples(tone.start), circular);
    double level = tone.gain;
    double phase = 0;
    double step = tone.hz / kRate;  // cycles per sample
    const double glideStep = glide / kRate;
    const double vibrato = tone.vibrato;  // a local: stores into `out` could alias the tone
    for (long i = 0; i < count && cursor.inside(); ++i, cursor.next(), level *= fall, step += glideStep) {
        cursor.add(static_cast<float>(level * edges.at(i) * shape.at(phase)));
        phase += vibrato > 0 ? step * (1.0 + vibrato * sine().at(kVibratoHz / kRate * i)) : step;
        if (phase >= 1) phase -= 1;  // keeps the phase small and exact
    }
}

void addNoise(std::vector<float>& out, const NoiseBurst& burst, bool circular) {
    Noise noise(burst.seed);
    const long count = samples(burst.length);
    const double fall = std::exp(-static_cast<double>(burst.decay) / kRate);
    const Edges edges(burst.attack, count);
    Cursor cursor(out, samples(burst.start), circular);
    double level = burst.gain;
    float smooth = 0;
    float previous = 0;
    for (long i = 0; i < count && cursor.inside(); ++i, cursor.next(), level *= fall) {
        smooth += burst.smoothing * (noise.next() - smooth);
        const float value = burst.bright ? smooth - previous : smooth;
        previous = smooth;
        cursor.add(static_cast<float>(level * edges.at(i) * value));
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

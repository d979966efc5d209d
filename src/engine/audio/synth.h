#pragma once
// Internal: the small synthesiser the game's clips are made with. Everything is computed from
// fixed numbers and seeded noise, so the same binary makes the same samples every time.

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace engine::synth {

/// Samples per second of every synthesised clip: plenty for phone speakers, and quick to make.
constexpr int kRate = 22050;

/// Whole samples in `seconds` at kRate.
int samples(double seconds);
/// Frequency in Hz of a MIDI note number (69 is A 440 Hz).
double noteHz(int note);

/// One period of a waveform, read at any phase with linear interpolation.
class Wavetable {
public:
    static constexpr int kSize = 2048;

    /// Harmonic h (1-based) at amplitudes[h - 1], shifted by phases[h - 1] cycles (0 when absent).
    static Wavetable harmonics(std::span<const float> amplitudes, std::span<const float> phases = {});
    /// Any periodic shape: `shape(x)` for x in [0, 1).
    template <class F>
    static Wavetable from(F shape) {
        Wavetable w;
        for (int i = 0; i < kSize; ++i)
            w.table_[i] = static_cast<float>(shape(static_cast<double>(i) / kSize));
        w.table_[kSize] = w.table_[0];
        return w;
    }
    /// The value at `cycles` (any real number; only the fraction counts).
    float at(double cycles) const {
        // Truncation instead of std::floor, which is a library call on plain x86-64 builds.
        double fraction = cycles - static_cast<double>(static_cast<long long>(cycles));
        if (fraction < 0) fraction += 1;
        const double position = fraction * kSize;
        const int i = std::min(static_cast<int>(position), kSize - 1);
        const float t = static_cast<float>(position - i);
        return table_[i] + (table_[i + 1] - table_[i]) * t;
    }

private:
    std::array<float, kSize + 1> table_{};
};

/// A pure sine period.
const Wavetable& sine();

/// Seeded white noise in [-1, 1].
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1) {}
    float next();

private:
    std::uint32_t state_;
};

/// A note: a waveform under an attack, an exponential decay and a short release.
struct Tone {
    double start = 0;                  ///< seconds into the clip
    double length = 0.2;               ///< seconds, release included
    double hz = 440;                   ///< frequency at the start
    double endHz = 0;                  ///< frequency at the end (a glide); 0 keeps `hz`
    float gain = 0.5f;                 ///< peak amplitude
    float decay = 4;                   ///< per second: the level falls as exp(-decay * t)
    float attack = 0.005f;             ///< seconds of linear rise
    float vibrato = 0;                 ///< depth as a fraction of the frequency, at 5.5 Hz
    const Wavetable* shape = nullptr;  ///< null: sine
};

/// A burst of noise, optionally smoothed (darker) or differentiated (brighter).
struct NoiseBurst {
    double start = 0;
    double length = 0.1;
    float gain = 0.5f;
    float decay = 20;  ///< per second
    float attack = 0.002f;
    float smoothing = 1;  ///< one-pole low-pass coefficient, 0 to 1: 1 white, small values dark
    bool bright = false;  ///< take the difference of successive samples (a hiss instead of a rumble)
    std::uint32_t seed = 1;
};

/// Mixes into `out`. With `circular`, what runs past the end wraps to the start (loops).
void addTone(std::vector<float>& out, const Tone& tone, bool circular = false);
void addNoise(std::vector<float>& out, const NoiseBurst& burst, bool circular = false);

/// Scales so the loudest sample is `peak`.
void normalise(std::vector<float>& samples, float peak);
/// Fades the last `seconds` linearly to silence (one-shots end without a click).
void fadeOut(std::vector<float>& samples, double seconds);

}  // namespace engine::synth

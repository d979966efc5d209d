/*
 * Stores a mono clip as float samples, scaling 16-bit input down on construction and back up in
 * toPcm16().
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Dividing by 32767 makes -32768 land just below -1, so toPcm16() returns it as -32767.
constexpr float kPcmScale = 32767.0f;
}

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : Asset(std::move(name)), samples_(std::move(samples)), sampleRate_(std::max(sampleRate, 1)) {}

AudioClip::AudioClip(std::string name, std::span<const std::int16_t> samples, int sampleRate)
    : Asset(std::move(name)), sampleRate_(std::max(sampleRate, 1)) {
    samples_.reserve(samples.size());
    for (std::int16_t s : samples) samples_.push_back(static_cast<float>(s) / kPcmScale);
}

std::vector<std::int16_t> AudioClip::toPcm16() const {
    std::vector<std::int16_t> out;
    out.reserve(samples_.size());
    for (float s : samples_) {
        // Clipping precedes scaling because 1.5 would become about 49151, which does not fit in 16
        // bits.
        const float clipped = std::clamp(s, -1.0f, 1.0f);
        out.push_back(static_cast<std::int16_t>(std::lround(clipped * kPcmScale)));
    }
    return out;
}

}  // namespace engine

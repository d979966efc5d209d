#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/asset.h"

namespace engine {

/// A mono sound: PCM samples at a sample rate. Clips are shared; sources hold them by pointer.
class AudioClip : public Asset {
public:
    /// Float samples, nominally -1 to 1 (louder ones are clipped when played); `sampleRate` in Hz.
    AudioClip(std::string name, std::vector<float> samples, int sampleRate);
    /// 16-bit samples (full scale ±32767).
    AudioClip(std::string name, std::span<const std::int16_t> samples, int sampleRate);

    const std::vector<float>& samples() const { return samples_; }
    std::size_t sampleCount() const { return samples_.size(); }
    /// Samples per second, at least 1 (a bad rate is taken as 1 so lengths stay finite).
    int sampleRate() const { return sampleRate_; }
    /// Seconds of sound at pitch 1.
    double length() const { return static_cast<double>(samples_.size()) / sampleRate_; }
    /// The samples as 16-bit PCM, clipped to full scale (what the device is given).
    std::vector<std::int16_t> toPcm16() const;

private:
    std::vector<float> samples_;
    int sampleRate_;
};

}  // namespace engine

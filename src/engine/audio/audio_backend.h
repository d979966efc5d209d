#pragma once
// Internal: what the Audio subsystem asks of a backend. Sources are passed whole; a backend reads
// the state it needs (clip, volume, pitch, loop, mute, play position) from them.

#include <memory>
#include <span>
#include <vector>

#include "engine/audio/audio.h"

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual AudioBackendKind kind() const = 0;

    /// The source starts its clip at its play position.
    virtual void play(const AudioSource& source) = 0;
    virtual void stop(const AudioSource& source) = 0;
    virtual void pause(const AudioSource& source) = 0;
    virtual void unpause(const AudioSource& source) = 0;
    /// One setting of the source changed (it may or may not be playing).
    virtual void settingChanged(const AudioSource& source, AudioEventKind setting) = 0;
    virtual void setListenerVolume(float volume) = 0;

    virtual const std::vector<AudioEvent>& events() const;
    virtual void clearEvents() {}
    virtual bool renderMix(std::span<float> /*out*/) { return false; }

protected:
    /// The source's handle, unique within its Audio (never 0 once the source has played).
    static std::uint32_t voiceOf(const AudioSource& source) { return source.voice_; }
};

/// The recording backend.
std::unique_ptr<AudioBackend> makeNullBackend();
/// OpenAL on the sound card or in loopback; null (with one info line logged) when unavailable.
std::unique_ptr<AudioBackend> makeOpenAlBackend(bool loopback, int loopbackRate);

}  // namespace engine

#pragma once
// The public header of the audio subsystem: clips, sources, the listener volume, and the clips
// the game's sounds and music are synthesised into at start-up.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/synthesised_clips.h"
#include "engine/core/engine.h"

namespace engine {

class AudioBackend;

/// Where sound goes.
enum class AudioBackendKind {
    Device,    ///< the sound card (falls back to Null when there is none)
    Loopback,  ///< mixed in memory on request (tests read the mix back); falls back to Null
    Null,      ///< nowhere: records what was played instead (headless runs and tests)
};

/// What the null backend saw a source (or the listener) do.
enum class AudioEventKind { Play, Stop, Pause, Unpause, Volume, Pitch, Loop, Mute, ListenerVolume };

std::string_view toString(AudioEventKind kind);

/// One recorded event. `source` is the path of the source's object ("" for the listener),
/// followed by "[i]" when that object has several sources (i: the source's index among them);
/// `clip` is the name of the source's clip ("" for none). `value`: the volume for Play and Volume,
/// the pitch for Pitch, 1 or 0 for Loop and Mute, the listener volume for ListenerVolume.
struct AudioEvent {
    AudioEventKind kind = AudioEventKind::Play;
    std::string source;
    std::string clip;
    float value = 0;
    friend bool operator==(const AudioEvent&, const AudioEvent&) = default;
};

/// Writes "Play Speaker beep 0.3" (for test failures and logs).
std::ostream& operator<<(std::ostream& out, const AudioEvent& event);

/// The audio subsystem: owns the backend and moves every playing source on each frame (in
/// render(), by the unscaled frame time, so sounds ignore the time scale). Without a sound
/// device it logs one line and carries on silently as the null backend.
class Audio : public Subsystem {
public:
    static constexpr int kLoopbackRate = 44100;  ///< samples per second of renderLoopback()

    Audio(Engine& engine, AudioBackendKind wanted);
    ~Audio() override;

    /// The backend in use, which is Null when the wanted one could not be opened.
    AudioBackendKind backendKind() const;

    /// The overall volume, 0 to 1 (clamped); 0 silences every source without stopping it.
    float listenerVolume() const { return listenerVolume_; }
    void setListenerVolume(float volume);

    /// The most events the null backend keeps; past it the oldest are dropped.
    static constexpr std::size_t kMaxEvents = 8192;
    /// What the null backend recorded, oldest first (empty for the other backends), at most the
    /// latest kMaxEvents.
    const std::vector<AudioEvent>& events() const;
    void clearEvents();

    /// Loopback only: mixes the next `out.size()` mono samples at kLoopbackRate into `out`.
    /// False (and `out` untouched) with any other backend.
    bool renderLoopback(std::span<float> out);

    void render() override;

private:
    friend class AudioSource;
    AudioBackend& backend() { return *backend_; }
    /// Puts a playing source on the list that render() advances.
    void track(AudioSource& source);
    std::uint32_t newVoice() { return ++lastVoice_; }

    Engine& engine_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<Ref<AudioSource>> tracked_;  // in the order they started: keeps runs repeatable
    float listenerVolume_ = 1;
    std::uint32_t lastVoice_ = 0;
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {

class Audio;
class ComponentRegistry;

/// Plays one clip at a time on its object. Scene fields (type "AudioSource"): "clip" (asset),
/// "volume" (0 to 1), "pitch" (> 0), "loop", "playOnAwake", "mute".
///
/// Sources are flat (not positional): every source is heard the same wherever its object is.
/// The play position runs on real time, not game time, so pausing the game does not pause
/// sounds (mute them with Audio::setListenerVolume). A source stops when it is disabled or
/// destroyed; a non-looping one stops by itself after length / pitch seconds.
class AudioSource : public Component {
public:
    static constexpr float kMinPitch = 0.01f;  ///< lower pitches are raised to this

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    /// Gives the source a clip. A playing or paused source stops first; call play() to hear it.
    void setClip(std::shared_ptr<AudioClip> clip);

    /// 0 (silent) to 1 (as recorded); values outside are clamped.
    float volume() const { return volume_; }
    void setVolume(float volume);
    /// Playback rate: 1 as recorded, 2 an octave up and twice as fast. Clamped to kMinPitch or more.
    float pitch() const { return pitch_; }
    void setPitch(float pitch);
    bool loop() const { return loop_; }
    void setLoop(bool loop);
    /// A muted source keeps playing silently.
    bool mute() const { return mute_; }
    void setMute(bool mute);
    /// Plays the clip each time the source is enabled (if it has a clip). Off by default.
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool playOnAwake) { playOnAwake_ = playOnAwake; }

    /// Starts the clip from its beginning (restarts a playing one). Without a clip, or on a
    /// disabled source, nothing plays and an error is logged.
    void play();
    /// Stops and rewinds. Does nothing on a stopped source.
    void stop();
    /// Holds the play position; unpause() goes on from there, play() starts over.
    void pause();
    void unpause();
    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    /// Seconds into the clip (at pitch 1: clip time, not real time); 0 when stopped.
    double time() const { return time_; }

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class Audio;
    friend class AudioBackend;
    friend void registerAudioComponents(ComponentRegistry& registry);
    enum class State { Stopped, Playing, Paused };

    /// The audio subsystem of this source's engine, or null when the engine runs without audio.
    Audio* audio() const;
    /// Moves the play position on by `seconds` of real time; a played-out clip stops.
    void advance(double seconds);

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    bool playOnAwake_ = false;
    bool mute_ = false;

    State state_ = State::Stopped;
    double time_ = 0;
    bool tracked_ = false;     // in the audio subsystem's list of sources to advance
    std::uint32_t voice_ = 0;  // the backend's handle for this source; 0 until first needed
};

/// Registers "AudioSource" and its fields.
void registerAudioComponents(ComponentRegistry& registry);

}  // namespace engine

/*
 * Keeps a source's settings, its play state and its position in the clip, and reports changes to
 * the backend when an Audio subsystem exists. play() and unpause() put the source on Audio's list,
 * whose render() calls advance() to move the position and to wrap or stop at the end. State and
 * position are updated before the backend is told, because it reads them from the source.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/audio/audio_backend.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"

namespace engine {

namespace {
float clampVolume(float volume) {
    return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}
// Pitch has a lower limit but no upper one. NaN falls back to normal speed, whereas a NaN volume
// becomes silence.
float clampPitch(float pitch) {
    return std::isnan(pitch) ? 1.0f : std::max(pitch, AudioSource::kMinPitch);
}
}  // namespace

Audio* AudioSource::audio() const {
    return engine().find<Audio>();
}

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    // Stopping before the swap means the backend still sees the old clip when it is told to stop.
    stop();
    clip_ = std::move(clip);
}

void AudioSource::setVolume(float volume) {
    const float clamped = clampVolume(volume);
    if (clamped == volume_) return;
    volume_ = clamped;
    if (Audio* a = audio()) a->backend().settingChanged(*this, AudioEventKind::Volume);
}

void AudioSource::setPitch(float pitch) {
    const float clamped = clampPitch(pitch);
    if (clamped == pitch_) return;
    pitch_ = clamped;
    if (Audio* a = audio()) a->backend().settingChanged(*this, AudioEventKind::Pitch);
}

void AudioSource::setLoop(bool loop) {
    if (loop == loop_) return;
    loop_ = loop;
    if (Audio* a = audio()) a->backend().settingChanged(*this, AudioEventKind::Loop);
}

void AudioSource::setMute(bool mute) {
    if (mute == mute_) return;
    mute_ = mute;
    if (Audio* a = audio()) a->backend().settingChanged(*this, AudioEventKind::Mute);
}

void AudioSource::play() {
    if (!clip_) {
        log::error("AudioSource on '" + object().name() + "' has no clip to play");
        return;
    }
    if (!isActiveAndEnabled()) {
        log::error("AudioSource on '" + object().name() + "' is disabled; cannot play '" + clip_->name() +
                   "'");
        return;
    }
    Audio* a = audio();
    // Playing again restarts the clip, so a playing or paused voice is ended first.
    if (a && state_ != State::Stopped) a->backend().stop(*this);
    state_ = State::Playing;
    time_ = 0;
    if (!a) return;
    // The voice number is given on the first play and kept for later ones; 0 means none yet.
    if (voice_ == 0) voice_ = a->newVoice();
    a->backend().play(*this);
    a->track(*this);
}

void AudioSource::stop() {
    if (state_ == State::Stopped) return;
    state_ = State::Stopped;
    time_ = 0;
    if (Audio* a = audio()) a->backend().stop(*this);
}

// The position is kept, unlike in stop(). Audio::render() drops a paused source from its list,
// which is why unpause() has to track it again.
void AudioSource::pause() {
    if (state_ != State::Playing) return;
    state_ = State::Paused;
    if (Audio* a = audio()) a->backend().pause(*this);
}

void AudioSource::unpause() {
    if (state_ != State::Paused) return;
    state_ = State::Playing;
    if (Audio* a = audio()) {
        a->backend().unpause(*this);
        a->track(*this);
    }
}

void AudioSource::advance(double seconds) {
    time_ += seconds * pitch_;
    const double length = clip_ ? clip_->length() : 0;
    if (time_ < length) return;
    // With a 2 s loop, a position of 5 s wraps to 1 s, so a long frame may pass several rounds. An
    // empty clip stops even when looping, as fmod by zero gives NaN.
    if (loop_ && length > 0)
        time_ = std::fmod(time_, length);
    else
        stop();
}

void AudioSource::awake() {
    // Scene files write the fields directly; bring them into range once here.
    volume_ = clampVolume(volume_);
    pitch_ = clampPitch(pitch_);
}

void AudioSource::onEnable() {
    if (playOnAwake_ && clip_) play();
}

void AudioSource::onDisable() {
    // Disabling loses the position, so enabling again plays from the start, and only if
    // playOnAwake_ is set.
    stop();
}

void AudioSource::onDestroy() {
    // Does nothing if the source has already stopped, so no second stop reaches the backend.
    stop();
}

void registerAudioComponents(ComponentRegistry& registry) {
    registry.add<AudioSource>("AudioSource")
        .field("clip", &AudioSource::clip_)
        .field("volume", &AudioSource::volume_)
        .field("pitch", &AudioSource::pitch_)
        .field("loop", &AudioSource::loop_)
        .field("playOnAwake", &AudioSource::playOnAwake_)
        .field("mute", &AudioSource::mute_);
}

}  // namespace engine

/*
 * Connects sources to the chosen backend and keeps their play positions moving. A source joins the
 * tracked list when it starts or resumes, and render() advances it each frame until it is no
 * longer playing. The backend makes or records the sound, while this list only drives the sources'
 * own clocks.
 */
#include "engine/audio/audio.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "engine/audio/audio_backend.h"

namespace engine {

std::string_view toString(AudioEventKind kind) {
    switch (kind) {
        case AudioEventKind::Play:
            return "Play";
        case AudioEventKind::Stop:
            return "Stop";
        case AudioEventKind::Pause:
            return "Pause";
        case AudioEventKind::Unpause:
            return "Unpause";
        case AudioEventKind::Volume:
            return "Volume";
        case AudioEventKind::Pitch:
            return "Pitch";
        case AudioEventKind::Loop:
            return "Loop";
        case AudioEventKind::Mute:
            return "Mute";
        case AudioEventKind::ListenerVolume:
            return "ListenerVolume";
    }
    // Reached only by a value outside the enumerators, since each of them returns above.
    return "?";
}

std::ostream& operator<<(std::ostream& out, const AudioEvent& event) {
    return out << toString(event.kind) << ' ' << event.source << ' ' << event.clip << ' ' << event.value;
}

Audio::Audio(Engine& engine, AudioBackendKind wanted)
    : engine_(engine),
      backend_(wanted == AudioBackendKind::Null
                   ? makeNullBackend()
                   : makeOpenAlBackend(wanted == AudioBackendKind::Loopback, kLoopbackRate)) {}

// Defaulted here rather than in the header, where AudioBackend is incomplete and unique_ptr could
// not delete it.
Audio::~Audio() = default;

AudioBackendKind Audio::backendKind() const {
    return backend_->kind();
}

void Audio::setListenerVolume(float volume) {
    // NaN is handled apart because clamp would pass it through, and it would then never equal the
    // stored volume.
    const float clamped = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    if (clamped == listenerVolume_) return;
    listenerVolume_ = clamped;
    backend_->setListenerVolume(clamped);
}

const std::vector<AudioEvent>& Audio::events() const {
    return backend_->events();
}

void Audio::clearEvents() {
    backend_->clearEvents();
}

bool Audio::renderLoopback(std::span<float> out) {
    return backend_->renderMix(out);
}

void Audio::track(AudioSource& source) {
    // A source paused and resumed between two frames is still listed; a second entry would advance
    // it twice per frame.
    if (source.tracked_) return;
    source.tracked_ = true;
    tracked_.emplace_back(source);
}

void Audio::render() {
    const double seconds = engine_.time().unscaledDeltaTime();
    // Sources that stopped, paused or died leave the list; the rest move on in starting order.
    std::erase_if(tracked_, [seconds](const Ref<AudioSource>& ref) {
        AudioSource* source = ref.get();
        if (!source) return true;
        if (source->isPlaying()) source->advance(seconds);
        // Asked again because advance() may just have stopped a clip that reached its end.
        if (source->isPlaying()) return false;
        source->tracked_ = false;
        return true;
    });
}

}  // namespace engine

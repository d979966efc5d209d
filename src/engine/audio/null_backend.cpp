/*
 * Makes no sound and turns playback calls into a list of events: each holds a kind, the source's
 * name, its clip's name and one number. Calls about a source pass through record(), which builds
 * both names at that moment, so an event stays readable after the source is gone. The listener
 * volume belongs to no source and goes straight to keep(), which bounds the list. Backends that
 * record nothing inherit the base events(), which is empty.
 */
#include "engine/audio/audio_backend.h"

#include <algorithm>
#include <string>

namespace engine {

// The result is a reference, so the empty list is a static that outlives the call.
const std::vector<AudioEvent>& AudioBackend::events() const {
    static const std::vector<AudioEvent> kNone;
    return kNone;
}

namespace {

/// The object's path; with several sources on one object, also the source's index among them.
std::string sourceName(const AudioSource& source) {
    std::string name = source.object().path();
    // The index is added just when it is needed to tell sources apart: a lone source gives its
    // plain path, while the second of two gives the path followed by "[1]".
    const std::vector<AudioSource*> siblings = source.object().getComponents<AudioSource>();
    if (siblings.size() > 1) {
        const auto at = std::find(siblings.begin(), siblings.end(), &source) - siblings.begin();
        name.append("[").append(std::to_string(at)).append("]");
    }
    return name;
}
std::string clipName(const AudioSource& source) {
    return source.clip() ? source.clip()->name() : "";
}

/// Plays nothing and remembers everything, so tests and headless runs can check the sound.
class NullBackend final : public AudioBackend {
public:
    AudioBackendKind kind() const override { return AudioBackendKind::Null; }

    void play(const AudioSource& source) override { record(AudioEventKind::Play, source, source.volume()); }
    void stop(const AudioSource& source) override { record(AudioEventKind::Stop, source, 0); }
    void pause(const AudioSource& source) override { record(AudioEventKind::Pause, source, 0); }
    void unpause(const AudioSource& source) override { record(AudioEventKind::Unpause, source, 0); }

    // The value is read back from the source, so the source must already hold the new setting when
    // this is called. Switches are stored as 1 or 0.
    void settingChanged(const AudioSource& source, AudioEventKind setting) override {
        switch (setting) {
            case AudioEventKind::Volume:
                record(setting, source, source.volume());
                break;
            case AudioEventKind::Pitch:
                record(setting, source, source.pitch());
                break;
            case AudioEventKind::Loop:
                record(setting, source, source.loop() ? 1.0f : 0.0f);
                break;
            case AudioEventKind::Mute:
                record(setting, source, source.mute() ? 1.0f : 0.0f);
                break;
            // Kinds that are not source settings leave no event.
            default:
                break;
        }
    }

    void setListenerVolume(float volume) override { keep({AudioEventKind::ListenerVolume, "", "", volume}); }

    const std::vector<AudioEvent>& events() const override { return events_; }
    void clearEvents() override { events_.clear(); }

private:
    void record(AudioEventKind kind, const AudioSource& source, float value) {
        keep({kind, sourceName(source), clipName(source), value});
    }
    // Dropping a quarter at once means the costly shift of the remaining events happens once per
    // kMaxEvents / 4 additions, not on each one.
    void keep(AudioEvent event) {
        // A long run records without end: the oldest quarter goes when the list is full.
        if (events_.size() >= Audio::kMaxEvents)
            events_.erase(events_.begin(), events_.begin() + Audio::kMaxEvents / 4);
        events_.push_back(std::move(event));
    }

    std::vector<AudioEvent> events_;
};

}  // namespace

std::unique_ptr<AudioBackend> makeNullBackend() {
    return std::make_unique<NullBackend>();
}

}  // namespace engine

/*
 * Plays sources through OpenAL, either on the default sound device or on a loopback device whose
 * mix the caller pulls with renderMix(). A factory opens the device and context and hands both to
 * the backend, which owns them from then on; when a step fails, the null backend takes its place.
 * play() finds or uploads the clip's buffer, gives the source a voice, and sets it going; stop()
 * returns the voice to a pool for the next source. OpenAL calls act on the current context, so
 * public methods that talk to it call bind() first.
 */
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <alsa/asoundlib.h>

#include <cstdlib>
#include <map>
#include <string>

#include "engine/audio/audio_backend.h"
#include "engine/core/log.h"

namespace engine {

namespace {

/// Phones mix a few dozen voices at most; past this, further sources play silently.
constexpr std::size_t kMaxVoices = 64;

// Extension entry points, looked up at run time by openLoopback(). They stay null for a real
// device, where renderMix() returns before using them.
struct LoopbackFunctions {
    LPALCLOOPBACKOPENDEVICESOFT open = nullptr;
    LPALCISRENDERFORMATSUPPORTEDSOFT isFormatSupported = nullptr;
    LPALCRENDERSAMPLESSOFT render = nullptr;
};

/// Sources become OpenAL sources while they play; clips become OpenAL buffers when first played.
class OpenAlBackend final : public AudioBackend {
public:
    OpenAlBackend(ALCdevice* device, ALCcontext* context, AudioBackendKind kind, LoopbackFunctions loopback,
                  int channels)
        : device_(device), context_(context), kind_(kind), loopback_(loopback), channels_(channels) {}

    // The order matters: sources go before buffers, because OpenAL refuses to delete a buffer that
    // is still attached to a source, and the context is released before it is destroyed, with its
    // device closed last.
    ~OpenAlBackend() override {
        bind();
        for (const auto& [id, name] : voices_) alDeleteSources(1, &name);
        for (ALuint name : idle_) alDeleteSources(1, &name);
        for (const auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer.name);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    AudioBackendKind kind() const override { return kind_; }

    // The source must have a clip, since bufferFor() reads it. A source that already has a voice
    // keeps it, so a restart uses no second one.
    void play(const AudioSource& source) override {
        bind();
        ALuint buffer = bufferFor(source.clip());
        ALuint voice = acquire(source);
        if (!voice || !buffer) return;
        // OpenAL rejects a new buffer on a playing or paused source, so the voice is stopped
        // before the buffer is set.
        alSourceStop(voice);
        alSourcei(voice, AL_BUFFER, static_cast<ALint>(buffer));
        applySettings(voice, source);
        alSourcePlay(voice);
    }

    void stop(const AudioSource& source) override {
        bind();
        auto it = voices_.find(voiceOf(source));
        if (it == voices_.end()) return;
        alSourceStop(it->second);
        // Detaching the buffer lets it be deleted later while the voice waits in the idle pool.
        alSourcei(it->second, AL_BUFFER, 0);
        idle_.push_back(it->second);
        voices_.erase(it);
    }

    void pause(const AudioSource& source) override {
        bind();
        if (ALuint voice = find(source)) alSourcePause(voice);
    }

    // For OpenAL, playing a paused source resumes it from where it was held. A source without a
    // voice is skipped.
    void unpause(const AudioSource& source) override {
        bind();
        if (ALuint voice = find(source)) alSourcePlay(voice);
    }

    // The kind of setting is ignored and all of them are applied again, because volume and mute
    // share one gain.
    void settingChanged(const AudioSource& source, AudioEventKind) override {
        bind();
        if (ALuint voice = find(source)) applySettings(voice, source);
    }

    void setListenerVolume(float volume) override {
        bind();
        alListenerf(AL_GAIN, volume);
    }

    // `out` is mono, one float per frame, so its size is also the frame count given to OpenAL.
    bool renderMix(std::span<float> out) override {
        if (kind_ != AudioBackendKind::Loopback) return false;
        bind();
        if (channels_ == 1) {
            loopback_.render(device_, out.data(), static_cast<ALCsizei>(out.size()));
            return true;
        }
        // A stereo mix of flat sources has the same signal on both sides: keep their mean.
        std::vector<float> stereo(out.size() * 2);
        // Stereo frames are interleaved, left then right: frame 3 of the mix is the mean of
        // stereo[6] and stereo[7].
        loopback_.render(device_, stereo.data(), static_cast<ALCsizei>(out.size()));
        for (std::size_t i = 0; i < out.size(); ++i) out[i] = 0.5f * (stereo[2 * i] + stereo[2 * i + 1]);
        return true;
    }

private:
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        ALuint name = 0;
    };

    // Each Audio owns a context; make it the current one before talking to OpenAL.
    void bind() {
        if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
    }

    ALuint find(const AudioSource& source) const {
        auto it = voices_.find(voiceOf(source));
        return it == voices_.end() ? 0 : it->second;
    }

    // Returns the source's present voice, else an idle one, else a new one. New ones are made just
    // when the pool is empty, so voices_.size() is then the number of all voices in existence and
    // kMaxVoices caps the total.
    ALuint acquire(const AudioSource& source) {
        if (ALuint voice = find(source)) return voice;
        ALuint voice = 0;
        if (!idle_.empty()) {
            voice = idle_.back();
            idle_.pop_back();
        } else if (voices_.size() < kMaxVoices) {
            // Clears any earlier error, so the check below reports on alGenSources alone.
            alGetError();
            alGenSources(1, &voice);
            if (alGetError() != AL_NO_ERROR) voice = 0;
        }
        // The message is logged once per backend, not for each source that goes without.
        if (!voice) {
            if (!warnedFull_)
                log::info("Audio: no free voice for '" + source.object().name() + "'; it plays silently");
            warnedFull_ = true;
            return 0;
        }
        // Flat sound: the source sits on the listener.
        alSourcei(voice, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(voice, AL_POSITION, 0, 0, 0);
        voices_[voiceOf(source)] = voice;
        return voice;
    }

    // Uploads a clip the first time it is played and reuses that buffer afterwards. The map is
    // keyed by address, which can be reused, so the weak pointer confirms that the entry still
    // belongs to this very clip.
    ALuint bufferFor(const std::shared_ptr<AudioClip>& clip) {
        auto it = buffers_.find(clip.get());
        if (it != buffers_.end()) {
            if (it->second.clip.lock() == clip) return it->second.name;
            // A new clip at the address of one that is gone.
            alDeleteBuffers(1, &it->second.name);
            buffers_.erase(it);
        }
        const std::vector<std::int16_t> pcm = clip->toPcm16();
        ALuint name = 0;
        alGetError();
        alGenBuffers(1, &name);
        // alBufferData copies the samples, so `pcm` may go when the function returns.
        alBufferData(name, AL_FORMAT_MONO16, pcm.data(),
                     static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), clip->sampleRate());
        if (alGetError() != AL_NO_ERROR) {
            log::error("Audio: could not load clip '" + clip->name() + "'");
            alDeleteBuffers(1, &name);
            // Nothing is stored after a failure, so the next play() tries the upload again.
            return 0;
        }
        buffers_[clip.get()] = {clip, name};
        return name;
    }

    // Mute is a gain of 0, not a stop, so the voice keeps its position and unmuting brings back
    // the volume.
    static void applySettings(ALuint voice, const AudioSource& source) {
        alSourcef(voice, AL_GAIN, source.mute() ? 0.0f : source.volume());
        alSourcef(voice, AL_PITCH, source.pitch());
        alSourcei(voice, AL_LOOPING, source.loop() ? AL_TRUE : AL_FALSE);
    }

    ALCdevice* device_;
    ALCcontext* context_;
    AudioBackendKind kind_;
    LoopbackFunctions loopback_;
    int channels_;
    // A paused source keeps its entry too; stop() is what moves the voice to idle_.
    std::map<std::uint32_t, ALuint> voices_;  // by source voice id, while the source plays
    std::vector<ALuint> idle_;
    std::map<const AudioClip*, Buffer> buffers_;
    bool warnedFull_ = false;
};

// Gives callers a working backend in place of a failure, with the reason in the log.
std::unique_ptr<AudioBackend> silent(const std::string& why) {
    log::info("Audio: " + why + "; sound is off");
    return makeNullBackend();
}

std::unique_ptr<AudioBackend> openLoopback(int rate) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return silent("no loopback mixing");
    LoopbackFunctions fn;
    fn.open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    fn.isFormatSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    fn.render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!fn.open || !fn.isFormatSupported || !fn.render) return silent("no loopback mixing");
    ALCdevice* device = fn.open(nullptr);
    if (!device) return silent("no loopback device");
    int channels = 1;
    ALCenum layout = ALC_MONO_SOFT;
    // Mono is asked for first because it can be rendered straight into the caller's buffer; stereo
    // is the fallback and needs the averaging in renderMix().
    if (!fn.isFormatSupported(device, rate, layout, ALC_FLOAT_SOFT)) {
        channels = 2;
        layout = ALC_STEREO_SOFT;
    }
    // Name and value pairs, ended by a 0.
    const ALCint attributes[] = {
        ALC_FORMAT_CHANNELS_SOFT, layout, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY, rate, 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context) {
        alcCloseDevice(device);
        return silent("no loopback context");
    }
    alcMakeContextCurrent(context);
    return std::make_unique<OpenAlBackend>(device, context, AudioBackendKind::Loopback, fn, channels);
}

// Without a sound card the sound library's ALSA backend writes a dozen lines to stderr while it
// looks for one; the game says once that sound is off instead.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

std::unique_ptr<AudioBackend> openDevice() {
    setenv("ALSOFT_LOGLEVEL", "0", 0);  // the sound library's own error lines; a user's choice wins
    // The handler is global to the ALSA library, so it is replaced just while the device opens;
    // passing null puts the default back.
    snd_lib_error_set_handler(quietAlsa);
    ALCdevice* device = alcOpenDevice(nullptr);
    snd_lib_error_set_handler(nullptr);
    if (!device) return silent("no sound device");
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context) {
        alcCloseDevice(device);
        return silent("the sound device would not start");
    }
    alcMakeContextCurrent(context);
    return std::make_unique<OpenAlBackend>(device, context, AudioBackendKind::Device, LoopbackFunctions{}, 0);
}

}  // namespace

std::unique_ptr<AudioBackend> makeOpenAlBackend(bool loopback, int loopbackRate) {
    return loopback ? openLoopback(loopbackRate) : openDevice();
}

}  // namespace engine

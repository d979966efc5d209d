/*
 * Plays menu and game audio and vibrates the device according to three "on"/"off" strings kept in
 * the store. Each play reads its switch through setting(), picks a volume and passes clip, source
 * and volume to start(). A muted sound is still started, at volume 0, so switching its channel
 * back on can make it audible midway. The toggles share toggle(), which rewrites the switch and
 * adjusts the live volumes.
 */
#include "menu/sound_manger.h"

#include "core/stored_keys.h"
#include "engine/platform/platform.h"
#include "engine/store/store.h"

soundManger::soundManger() {
    operation("VibrateNow", &soundManger::VibrateNow);
}

void soundManger::awake() {
    mee = this;
    engine().dontDestroyOnLoad(object());
    // First run is told by "music" alone: a missing "music" resets the other two switches as well.
    const auto* settings = engine().find<engine::Store>();
    // Without this return, every launch would put the player's saved choices back to "on".
    if (!settings || settings->hasKey(game::keys::music)) return;
    store(game::keys::music, "on");
    store(game::keys::sounds, "on");
    store(game::keys::vibration, "on");
}

void soundManger::playSound(std::shared_ptr<engine::AudioClip> clip,
                            engine::Ref<engine::AudioSource> source) {
    if (!source) return;
    // The mute test comes first, so it silences the in-level music too. With "music" at "on",
    // `playsnd` gets 0.07 on `mainSource` but 0.3 on `extramsource`: both clip and channel must
    // match.
    float volume = kMusicVolume;
    if (setting(game::keys::music) == "off")
        volume = 0;
    else if (source == mainSource && clip == playsnd)
        volume = kLevelMusicVolume;
    start(clip, *source, volume);
}

void soundManger::effectSound(std::shared_ptr<engine::AudioClip> clip,
                              engine::Ref<engine::AudioSource> source) {
    if (!source) return;
    // An absent switch reads as "", which is not "off", so the effect plays at full volume.
    start(clip, *source, setting(game::keys::sounds) == "off" ? 0 : kEffectVolume);
}

void soundManger::blastSound(std::shared_ptr<engine::AudioClip> clip,
                             engine::Ref<engine::AudioSource> source) {
    effectSound(std::move(clip), std::move(source));
}

void soundManger::StopSound(engine::Ref<engine::AudioSource> source) {
    if (source) source->stop();
}

void soundManger::VibrateNow() {
    // The test is the reverse of the audio ones: an absent switch or a missing store means no
    // vibration.
    if (setting(game::keys::vibration) != "on") return;
    if (auto* vibration = engine().find<engine::Vibration>()) vibration->vibrate(kVibrationMs);
}

bool soundManger::ToggleMusic() {
    return toggle(game::keys::music, {mainSource, extramsource}, kMusicVolume);
}

bool soundManger::ToggleSound() {
    return toggle(game::keys::sounds, {btn1source, starsource}, kEffectVolume);
}

bool soundManger::ToggleVibration() {
    return toggle(game::keys::vibration, {}, 0);
}

std::string soundManger::setting(std::string_view key) const {
    const auto* settings = engine().find<engine::Store>();
    return settings ? settings->getString(key) : std::string();
}

void soundManger::store(std::string_view key, std::string_view value) {
    if (auto* settings = engine().find<engine::Store>()) settings->setString(key, value);
}

void soundManger::start(const std::shared_ptr<engine::AudioClip>& clip, engine::AudioSource& source,
                        float volume) {
    // The clip goes in before play(), which would otherwise start whatever the source held before.
    source.setClip(clip);
    source.play();
    source.setVolume(volume);
}

bool soundManger::toggle(std::string_view key,
                         std::initializer_list<engine::Ref<engine::AudioSource>> channels, float onVolume) {
    const std::string value = setting(key);
    if (value != "on" && value != "off") return true;
    // The new state is the opposite of the stored one: "on" stores "off", sets the channels to 0
    // and returns false.
    const bool nowOn = value == "off";
    store(key, nowOn ? "on" : "off");
    // The live volume lasts until the channel's next play, which sets it again from the switch.
    for (const auto& channel : channels)
        if (channel) channel->setVolume(nowOn ? onVolume : 0);
    return nowOn;
}

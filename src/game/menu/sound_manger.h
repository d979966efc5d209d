#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/shared_instances.h"
#include "engine/audio/audio.h"
#include "engine/core/core.h"

/// Music, effect sounds and vibration, following the stored switches. Survives scene loads.
///
/// The switches "music", "sounds" and "vibration" are read from the store at every play, so a
/// change made anywhere is heard on the next sound. Music and effects are muted only by an exact
/// "off"; vibration needs an exact "on".
class soundManger : public engine::Behaviour, public game::soundMangerShared {
public:
    soundManger();

    /// The live sound manager; set on creation (a later one takes over, the earlier stays alive).

    /// Channels: music, button clicks, one-shot game sounds, the complete page's stars, its blast.
    engine::Ref<engine::AudioSource> mainSource, btn1source, extramsource, starsource, blastsrc;
    std::shared_ptr<engine::AudioClip> menusnd, playsnd, lcsnd, failsnd, crsh1, crash2, btnsnd, btnsnd2,
        finishline, blast;
    std::vector<std::shared_ptr<engine::AudioClip>> starsnd;  ///< three

    /// Volume of the in-level music (`playsnd` on `mainSource`), 0 to 1.
    static constexpr float kLevelMusicVolume = 0.07f;
    /// Volume of everything else played through playSound, and of the music channels switched on.
    static constexpr float kMusicVolume = 0.3f;
    /// Volume of effect sounds and of the effect channels switched on.
    static constexpr float kEffectVolume = 1.0f;
    /// Length of one vibration, milliseconds.
    static constexpr int kVibrationMs = 100;

    /// Marks the object to survive scene loads (it must be a root) and, when "music" is absent,
    /// writes the first-run switches: all three "on".
    void awake() override;

    /// Plays `clip` on `source` at the music volume: 0 when "music" is "off", else 0.07 for the
    /// in-level music on the music channel and 0.3 for anything else. A null source is skipped.
    void playSound(std::shared_ptr<engine::AudioClip> clip, engine::Ref<engine::AudioSource> source);
    /// Plays `clip` on `source` at volume 1, or 0 when "sounds" is "off".
    void effectSound(std::shared_ptr<engine::AudioClip> clip, engine::Ref<engine::AudioSource> source);
    /// The complete page's blast; follows "sounds" exactly as effectSound does.
    void blastSound(std::shared_ptr<engine::AudioClip> clip, engine::Ref<engine::AudioSource> source);
    /// Stops the source (a null source is skipped).
    void StopSound(engine::Ref<engine::AudioSource> source);
    /// Vibrates the device for 100 ms if "vibration" is exactly "on" (and the platform can).
    void VibrateNow();
    /// Flips "music" and sets `mainSource` and `extramsource` to 0 or 0.3 at once. True when the
    /// music is now on; a value other than "on"/"off" is left as it is and reports true.
    bool ToggleMusic();
    /// Flips "sounds" and sets `btn1source` and `starsource` to 0 or 1 (`blastsrc` keeps its volume
    /// until its next play). True when sounds are now on; an unknown value is left and reports true.
    bool ToggleSound();
    /// Flips "vibration". True when vibration is now on; an unknown value is left and reports true.
    bool ToggleVibration();

private:
    /// The stored switch, or "" when the key is absent or the engine has no store.
    std::string setting(std::string_view key) const;
    void store(std::string_view key, std::string_view value);
    /// Gives the source the clip, starts it and sets its volume.
    static void start(const std::shared_ptr<engine::AudioClip>& clip, engine::AudioSource& source,
                      float volume);
    /// The three toggles: flips `key`, giving `channels` 0 (off) or `onVolume` (on).
    bool toggle(std::string_view key, std::initializer_list<engine::Ref<engine::AudioSource>> channels,
                float onVolume);
};

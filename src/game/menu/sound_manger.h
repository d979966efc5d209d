#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/core.h"

/// Music, effect sounds and vibration, following the stored switches. Survives scene loads.
class soundManger : public engine::Behaviour {
public:
    soundManger();

    static inline engine::Ref<soundManger> mee;

    engine::Ref<engine::AudioSource> mainSource, btn1source, extramsource, starsource, blastsrc;
    std::shared_ptr<engine::AudioClip> menusnd, playsnd, lcsnd, failsnd, crsh1, crash2, btnsnd, btnsnd2,
        finishline, blast;
    std::vector<std::shared_ptr<engine::AudioClip>> starsnd;  ///< three

    void playSound(std::shared_ptr<engine::AudioClip> clip, engine::Ref<engine::AudioSource> source);
    void effectSound(std::shared_ptr<engine::AudioClip> clip, engine::Ref<engine::AudioSource> source);
    void blastSound(std::shared_ptr<engine::AudioClip> clip, engine::Ref<engine::AudioSource> source);
    void StopSound(engine::Ref<engine::AudioSource> source);
    void VibrateNow();
    bool ToggleMusic();
    bool ToggleSound();
    bool ToggleVibration();
};

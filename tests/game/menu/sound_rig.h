#pragma once
// A sound manager built by hand: one object with a child per channel and the synthesised clips,
// so tests of the menu do not depend on the content's prefab.

#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "menu/sound_manger.h"

namespace menu_test {

inline soundManger& addSoundManager(engine::Engine& e) {
    engine::Object& root = e.activeScene().createObject("SoundManager");
    auto channel = [&](const char* name) {
        return engine::Ref<engine::AudioSource>(
            root.scene().createObject(name, &root).addComponent<engine::AudioSource>());
    };
    auto clip = [&](const char* name) { return e.assets().find<engine::AudioClip>(name); };
    auto& sound = root.addComponent<soundManger>();
    sound.mainSource = channel("Music");
    sound.btn1source = channel("Buttons");
    sound.extramsource = channel("Effects");
    sound.starsource = channel("Stars");
    sound.blastsrc = channel("Blast");
    sound.menusnd = clip("music_menu");
    sound.playsnd = clip("music_level");
    sound.lcsnd = clip("level_complete");
    sound.failsnd = clip("level_fail");
    sound.crsh1 = clip("crash_1");
    sound.crash2 = clip("crash_2");
    sound.btnsnd = clip("click_1");
    sound.btnsnd2 = clip("click_2");
    sound.finishline = clip("finish_line");
    sound.blast = clip("blast");
    sound.starsnd = {clip("star_1"), clip("star_2"), clip("star_3")};
    return sound;
}

}  // namespace menu_test

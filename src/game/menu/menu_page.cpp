/*
 * Fills the loading bar by a tween that calls changeMotionBlur with each new value, and asks for
 * the in-game scene near the end. First-run progress is written before the tween starts, so the
 * keys exist before that scene is requested.
 */
#include "menu/menu_page.h"

#include "engine/store/store.h"
#include "engine/tween/tween.h"
#include "menu/sound_manger.h"

MenuPage::MenuPage() {
    operation("changeMotionBlur", &MenuPage::changeMotionBlur);
}

void MenuPage::start() {
    engine().time().setTargetFrameRate(60);
    writeFirstRunProgress();
    if (auto* tweens = engine().find<engine::Tweens>())
        tweens->start(engine::valueTo(object(), 0, 100, "changeMotionBlur").withTime(kLoadTime));
    if (soundManger* sound = soundManger::mee.get()) sound->playSound(sound->menusnd, sound->mainSource);
}

void MenuPage::changeMotionBlur(int newValue) {
    if (Loadbar) Loadbar->fillAmount = static_cast<float>(newValue) * 0.01f;
    if (loadingtxt) loadingtxt->text = "Loading.." + std::to_string(newValue) + "%";
    // The tween can deliver several values above 94, such as 95 and then 96; runOnce lets only the
    // first request the scene.
    if (newValue > kLoadThreshold && runOnce) {
        runOnce = false;
        engine().loadSceneAsync(IngameScene);
    }
}

void MenuPage::writeFirstRunProgress() {
    auto* store = engine().find<engine::Store>();
    // First run is told by the level alone: a missing level resets the coins and bikes too.
    if (!store || store->hasKey(leveldata)) return;
    store->setInt(leveldata, 1);
    store->setInt(selectedvehicledata, 1);
    store->setInt(coinsdata, 0);
    store->setString(vehicledata, kFirstRunVehicles);
}

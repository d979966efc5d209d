// The level controller's button handlers and the rewards the advertising manager hands back.

#include <string>

#include "core/stored_keys.h"
#include "engine/audio/audio.h"
#include "engine/platform/platform.h"
#include "engine/store/store.h"
#include "level/level_handler.h"
#include "menu/sound_manger.h"
#include "services/ad_manager.h"

namespace {
constexpr int kAdvertCoins = 1000;

// Touches only the first two entries, whereas the second tutorial hint switches on every group in
// the list.
void showControls(const std::vector<engine::Ref<engine::Object>>& controls, bool shown) {
    for (std::size_t i = 0; i < 2 && i < controls.size(); ++i)
        if (controls[i]) controls[i]->setActive(shown);
}
void setListenerVolume(engine::Engine& e, float volume) {
    if (auto* audio = e.find<engine::Audio>()) audio->setListenerVolume(volume);
}
}  // namespace

void LevelHandler::click() {
    if (soundManger* sound = soundManger::mee.get()) sound->effectSound(sound->btnsnd, sound->btn1source);
}

void LevelHandler::reload() {
    // At the end of this frame, so the next frame already shows the new attempt.
    engine().loadScene(game::scenes::IngameScene);
}

// Entry 0 is the "off" picture and entry 1 the "on" picture; a list too short gives null.
std::shared_ptr<engine::Texture> LevelHandler::switchPicture(bool on) const {
    std::size_t index = on ? 1 : 0;
    return index < MuscSp.size() ? MuscSp[index] : nullptr;
}

// The click is requested before the listener is muted. Time scale 0 stops game time until
// CloseSettings() sets it back to 1.
void LevelHandler::PausePage() {
    click();
    showControls(Controls, false);
    engine().time().setTimeScale(0);
    setListenerVolume(engine(), 0);
    SetTexturesMusicThings();
}

// Undoes PausePage(). The volume comes back before the click, which would otherwise start with the
// listener muted.
void LevelHandler::CloseSettings() {
    setListenerVolume(engine(), 1);
    engine().time().setTimeScale(1);
    click();
    SetTexturesMusicThings();
    showControls(Controls, true);
}

// Only the exact string "on" selects the on picture. In the label list, entry 0 is sound and entry
// 1 is music.
void LevelHandler::SetTexturesMusicThings() {
    engine::Store& s = store();
    if (VibrationImage) VibrationImage->sprite = switchPicture(s.getString(game::keys::vibration) == "on");
    if (MusicImage) MusicImage->sprite = switchPicture(s.getString(game::keys::music) == "on");
    if (SoundImage) SoundImage->sprite = switchPicture(s.getString(game::keys::sounds) == "on");
    if (mtxet.size() > 0 && mtxet[0]) mtxet[0]->text = "sound " + s.getString(game::keys::sounds);
    if (mtxet.size() > 1 && mtxet[1]) mtxet[1]->text = "music " + s.getString(game::keys::music);
}

// The switches flip the stored setting through the sound manager, which owns it; without one
// there is nothing to flip.
void LevelHandler::SwitchOnOffMusic() {
    soundManger* sound = soundManger::mee.get();
    if (!sound) return;
    // The toggle's return value picks the picture, so the store is not read again here.
    bool on = sound->ToggleMusic();
    if (MusicImage) MusicImage->sprite = switchPicture(on);
}

void LevelHandler::SwitchOnOffSound() {
    soundManger* sound = soundManger::mee.get();
    if (!sound) return;
    bool on = sound->ToggleSound();
    if (SoundImage) SoundImage->sprite = switchPicture(on);
}

void LevelHandler::SwitchOnOffVibration() {
    soundManger* sound = soundManger::mee.get();
    if (!sound) return;
    bool on = sound->ToggleVibration();
    if (VibrationImage) VibrationImage->sprite = switchPicture(on);
}

void LevelHandler::RestLvlIngame() {
    click();
    reload();
}

void LevelHandler::RestLvlPause() {
    // Closed as Resume closes it, so the new attempt neither starts paused nor silent.
    CloseSettings();
    reload();
}

// Writes this attempt's level back as the one to play, so the reload repeats it even if the stored
// number has moved on.
void LevelHandler::RestLvl() {
    click();
    store().setInt(game::keys::leveldata, lvlNum);
    reload();
}

void LevelHandler::RestLvlFail() {
    click();
    reload();
}

// Does not advance the level itself: the new scene starts whatever leveldata holds, so the next
// number must be stored before this runs.
void LevelHandler::OnNextClick() {
    click();
    reload();
}

// Starts the game over from level 1; the coin total is left as it is.
void LevelHandler::Onfinalrest() {
    store().setInt(game::keys::leveldata, 1);
    click();
    reload();
}

void LevelHandler::SkipLevel() {
    click();
    // Set before the advert is requested, because this value tells which reward is due: 0 skips
    // the level, 1 in watch1000Coins() pays coins.
    AdManager::rewardType = 0;
    if (AdManager* ads = AdManager::Instance(engine())) ads->ShowRewarded();
}

void LevelHandler::watch1000Coins() {
    click();
    AdManager::rewardType = 1;
    if (AdManager* ads = AdManager::Instance(engine())) ads->ShowRewarded();
}

// Unlocks first, since the reload a second later picks its level from the store. The controls are
// hidden for that second while the skip notice shows.
void LevelHandler::SkipThisLevel() {
    unlockNext();
    showControls(Controls, false);
    if (SkipObj) SkipObj->setActive(true);
    // Looked up by name, so the string must match the operation registered in the constructor.
    invoke("newskip", 1);
}

void LevelHandler::newskip() {
    reload();
}

void LevelHandler::CoinsReward() {
    engine::Store& s = store();
    // Adds to the stored total rather than to the copy taken at level start: a stored 250 becomes
    // 1250, and tcoins follows it.
    tcoins = s.getInt(game::keys::coinsdata) + kAdvertCoins;
    s.setInt(game::keys::coinsdata, tcoins);
    showCoins();
    // Both advert buttons are disabled, so neither can be pressed for a second payment on this
    // page.
    if (watch1btn) watch1btn->interactable = false;
    if (watch2btn) watch2btn->interactable = false;
}

void LevelHandler::RateUs() {
    click();
    auto* app = engine().find<engine::AppInfo>();
    auto* opener = engine().find<engine::AddressOpener>();
    if (app && opener) opener->open(engine::AppInfo::storeAppAddress(app->applicationId()));
}

void LevelHandler::fblike() {
    click();
    engine::Store& s = store();
    // Written once; later presses leave the stored mark untouched.
    if (!s.hasKey(game::keys::FBlikeEvent)) s.setInt(game::keys::FBlikeEvent, 1);
}

void LevelHandler::PolicyLink() {
    click();
}

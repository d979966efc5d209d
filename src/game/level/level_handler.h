#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/shared_instances.h"
#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"

class RBike;
class helpmanager;
namespace engine {
class Store;
class Tweens;
}  // namespace engine

/// The level controller of the in-game scene: level start, the complete and fail pages and the
/// in-level buttons. One per in-game scene load.
class LevelHandler : public engine::Behaviour, public game::LevelHandlerShared {
public:
    LevelHandler();

    int lvlNum = -1;  ///< the level being played, 1 to 50
    /// Opponent vehicles; entry 1 rides on level 12.
    std::vector<engine::Ref<engine::Object>> Aivehicle;
    /// One root per level, index = level − 1; all inactive in the scene.
    std::vector<engine::Ref<engine::Object>> AllLevels;
    std::vector<engine::Ref<engine::Object>> themimage;  ///< theme pictures
    /// Every vehicle, index = vehicle number − 1; all inactive in the scene.
    std::vector<engine::Ref<RBike>> AllVehicles;
    engine::Ref<engine::Camera> mCam;                   ///< the level camera whose background the theme sets
    engine::Ref<engine::Object> FinalCam;               ///< the finish camera
    std::vector<engine::Ref<engine::Object>> Controls;  ///< the two on-screen control groups
    engine::Ref<engine::Object> IngameUi;               ///< the in-level interface; optional
    engine::Ref<engine::Object> LCobj;                  ///< the complete page
    engine::Ref<engine::Object> SkipObj;                ///< shown while a rewarded skip loads on
    engine::Ref<engine::Object> Lfobj;                  ///< the fail page
    engine::Ref<engine::Object> finalpage;              ///< the page after level 50
    engine::Ref<helpmanager> helpObj;
    engine::Ref<engine::Text> lvlNumtxt;
    engine::Ref<engine::Text> LfCoinsTxt;
    engine::Ref<engine::Object> LcParticlesObj;
    engine::Ref<engine::Text> LcCoinsTxt;
    engine::Ref<engine::Text> Lcstagestxt;
    std::vector<engine::Ref<engine::Object>> Star_obj;        ///< the three stars
    std::vector<engine::Ref<engine::Object>> Star_particles;  ///< one burst per star
    std::vector<engine::Ref<engine::Object>> lcbtn;           ///< complete-page items 0 to 9
    std::vector<engine::Ref<engine::Object>> lfbtn;           ///< fail-page items 0 to 5
    engine::Ref<engine::AudioSource> _source;                 ///< the vehicle's engine sound source
    std::shared_ptr<engine::AudioClip> starting, rolling, idle;
    std::vector<std::shared_ptr<engine::AudioClip>> vehiclesound;
    bool needReverseControls = false;
    /// World y of the active level's lowest ground (the lowest point of its edge colliders), set
    /// at level start; empty when the level has none. The bike fails below it (RBike).
    std::optional<float> lowestGround;
    int vehiclsndnum = 0;                          ///< index into vehiclesound for this level
    std::vector<engine::Ref<engine::Text>> mtxet;  ///< settings labels: 0 sound, 1 music
    engine::Ref<engine::Button> watch1btn, watch2btn;
    engine::Ref<engine::Image> MusicImage, SoundImage, VibrationImage;
    std::vector<std::shared_ptr<engine::Texture>> MuscSp;  ///< switch pictures: 0 off, 1 on

    /// The vehicle number (1-based into AllVehicles) chosen at level start; -1 before.
    int vehicleNumber() const { return vehNum; }
    /// The coin total as last read or written.
    int coinTotal() const { return tcoins; }

    /// Level start: runs once, before the controller's first frame.
    void start() override;
    /// Sets the fog and the level camera's background from the active level's theme.
    void ChangeFogColor();

    /// The complete page (or the final page after level 50): coins, unlock, stars.
    void showLC();
    /// The fail page's entrance.
    void failpage();

    // Page buttons.
    void PausePage();
    void CloseSettings();
    void SetTexturesMusicThings();
    void SwitchOnOffMusic();
    void SwitchOnOffSound();
    void SwitchOnOffVibration();
    void RestLvlIngame();
    /// Restart from the pause page: closes it as CloseSettings does, then restarts.
    void RestLvlPause();
    void RestLvl();
    void RestLvlFail();
    void OnNextClick();
    void Onfinalrest();
    void SkipLevel();
    void watch1000Coins();
    void RateUs();
    void fblike();
    void PolicyLink();

    /// Rewards, called by the advertising manager.
    void SkipThisLevel();
    void CoinsReward();

private:
    engine::Routine showstars();
    void callratepopup();
    void newskip();

    void click();
    void reload();
    /// Stores lvlNum + 1 unless the stored level is already below the current one.
    void unlockNext();
    void showCoins();
    engine::Store& store() const;
    engine::Tweens& tweens() const;
    /// The off (0) or on (1) switch picture.
    std::shared_ptr<engine::Texture> switchPicture(bool on) const;

    int vehNum = -1;
    int tcoins = 0;
};

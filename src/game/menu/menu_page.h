#pragma once

#include <string>

#include "core/stored_keys.h"
#include "engine/core/core.h"
#include "engine/ui/ui.h"

/// The menu scene's loader. Its class-wide constants name the stored progress keys and the two
/// scenes for the whole game.
///
/// On start it asks for 60 frames per second, writes the first-run progress when "leveldata" is
/// absent, runs a 5 s loading bar (a value tween from 0 to 100, ease-out-expo) and starts the menu
/// music; the in-game scene starts loading, once, at the first bar value above 94 (about 2 s in).
class MenuPage : public engine::Behaviour {
public:
    MenuPage();

    engine::Ref<engine::Text> loadingtxt;  ///< shows "Loading..42%"
    engine::Ref<engine::Image> Loadbar;    ///< filled by the bar's value (fill 0 to 1)

    // The game's names for the stored keys and scenes, kept in core.
    static inline const std::string& vehicledata = game::keys::vehicledata;
    static inline const std::string& leveldata = game::keys::leveldata;
    static inline const std::string& coinsdata = game::keys::coinsdata;
    static inline const std::string& selectedvehicledata = game::keys::selectedvehicledata;
    static inline const std::string& Menuscene = game::scenes::Menuscene;
    static inline const std::string& IngameScene = game::scenes::IngameScene;

    /// Seconds the loading bar takes from 0 to 100.
    static constexpr float kLoadTime = 5;
    /// The in-game scene starts loading at the first bar value above this percent.
    static constexpr int kLoadThreshold = 94;
    /// The bike flags written on the first run: bike 1 owned, the other 14 not.
    static constexpr const char* kFirstRunVehicles = "100000000000000";

    void start() override;
    /// The loading bar's update: `newValue` in percent, 0 to 100 (the tween's value, truncated).
    void changeMotionBlur(int newValue);

private:
    void writeFirstRunProgress();

    bool runOnce = true;  // until the in-game scene load has been asked for
};

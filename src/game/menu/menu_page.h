#pragma once

#include <string>

#include "engine/core/core.h"

/// The menu scene's loader. Its class-wide constants name the stored progress keys and the two
/// scenes for the whole game.
class MenuPage : public engine::Behaviour {
public:
    MenuPage();

    static inline const std::string vehicledata = "vehicledata";
    static inline const std::string leveldata = "leveldata";
    static inline const std::string coinsdata = "coinsdata";
    static inline const std::string selectedvehicledata = "selectedvehicledata";
    static inline const std::string Menuscene = "Menu";
    static inline const std::string IngameScene = "ingame_kovel_@6";
};

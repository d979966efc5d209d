#pragma once

#include <optional>

namespace game {

/// What one level prescribes: the vehicle and its engine sound.
struct LevelVehicle {
    int vehicle = 1;  ///< 1-based into the level controller's AllVehicles
    /// Index into the engine loops; none keeps the value configured on the level controller.
    std::optional<int> sound = 0;
    bool reversedControls = false;  ///< the level is ridden toward negative x
    bool opponent = false;          ///< the opponent vehicle rides too
    /// The vehicle's wheelie factor for this level; none keeps the vehicle's own.
    std::optional<int> raisepower;
};

/// The vehicle table of the 50 levels. A number outside it gets vehicle 1 with sound 0.
LevelVehicle levelVehicle(int level);

}  // namespace game

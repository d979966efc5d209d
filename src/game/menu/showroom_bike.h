#pragma once

#include <string>

#include "engine/core/core.h"

/// One of the menu's showroom bikes: when first switched on, it copies every mesh a vehicle of a
/// prefab shows on its bike body (bodywork, wheels, rider) under itself, posed as the vehicle
/// stands at rest. So the showroom shows each vehicle as it rides, in its own colours and in the
/// shared rider materials the garage dresses, and has no bodies or colliders of its own.
class ShowroomBike : public engine::Behaviour {
public:
    /// The prefab holding the vehicles, and the path of the vehicle's bike body inside it.
    std::string prefab = "Vehicles";
    std::string body;

    void awake() override;
};

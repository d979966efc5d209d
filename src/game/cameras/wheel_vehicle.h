#pragma once

#include "engine/core/core.h"

/// The car kit's four-wheel vehicle, as far as the chase camera uses it: who drives it, whether
/// it is held, and how fast it goes. Drive, sound and trails belong to the car kit.
class WheelVehicle : public engine::Behaviour {
public:
    bool isPlayer = true;    ///< the vehicle takes the player's input
    bool handbrake = false;  ///< the vehicle is held by its handbrake
    float speed = 0;         ///< current speed, km/h
};

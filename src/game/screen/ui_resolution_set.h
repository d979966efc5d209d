#pragma once

#include "engine/core/core.h"

/// Works out the UI correction factor for the device's aspect ratio.
class UIResolutionSet : public engine::Behaviour {
public:
    UIResolutionSet();
    static inline float Multiplier = 1;
};

#pragma once

#include "engine/core/core.h"

/// The gas and brake pedal pair read by the four-wheel vehicle.
class CommonControls : public engine::Behaviour {
public:
    CommonControls();
    static inline engine::Ref<CommonControls> mee;
};

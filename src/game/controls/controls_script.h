#pragma once

#include "engine/core/core.h"

/// The behaviour of the controls set with the hook for levels with reversed controls.
class ControlsScript : public engine::Behaviour {
public:
    ControlsScript();
    void ChangePos();
};

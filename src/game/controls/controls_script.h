#pragma once

#include "engine/core/core.h"

/// The behaviour of the controls set with the hook for levels with reversed controls.
class ControlsScript : public engine::Behaviour {
public:
    ControlsScript();
    /// Keeps the controls' layer in a collision world of its own, so the touch rays of every
    /// physics step look at the buttons alone.
    void awake() override;
    /// Called by the bike on the levels ridden toward negative x. The buttons keep their places
    /// and meaning there (the reversal lives in the drive), so it changes nothing.
    void ChangePos();
};

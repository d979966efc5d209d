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
    /// and their turn (the reversal lives in the drive), but the bike faces the other way there,
    /// so the lean buttons' labels ("Label" children) trade places: counter-clockwise leans it
    /// forward. Call it once per controls set.
    void ChangePos();
};

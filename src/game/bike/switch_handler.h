#pragma once

#include "engine/core/core.h"

/// The floor switch that turns the electric hazards off: every 100 presses reported by the bike
/// switch off the next of the first three children of `TargetObject`.
class switchHandler : public engine::Behaviour {
public:
    switchHandler();

    engine::Ref<engine::Object> switchObj;     ///< the pad that moves down while pressed
    engine::Ref<engine::Object> TargetObject;  ///< its first three children are switched off
    int numm = 0;                              ///< press reports received; never reset
    int currentObjNum = 0;                     ///< the next child to switch off

    /// The bike rests on the switch (once per physics step per bike collider inside it).
    void keepPress();
    void LeavePress();
};

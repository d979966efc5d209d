#pragma once

#include "engine/core/core.h"

/// One ridable vehicle: the side-view bike driven by 2D physics, with its rider.
class RBike : public engine::Behaviour {
public:
    RBike();

    /// The current bike: the last one that started up.
    static inline engine::Ref<RBike> obj;

    int holded = 0;         ///< 0 riding, 1 rider thrown off, 2 crash settled
    int Raisepower = 100;   ///< nose-up angular velocity per unit of throttle at low speed
    float _vertical = 0;    ///< throttle, -1 to 1
    float _horizontal = 0;  ///< lean, -1 to 1
    engine::Ref<engine::Object> Hipp;        ///< the rider's hips, with a 3D rigid body
    engine::Ref<engine::Object> UiControls;  ///< the controls set

    void ConvertAnimToPhyChar();
    void ConvertBodyTo3D();
    // Messages on the bike body's object: "MakeStableinCircle", "SetBoosterForce".
};

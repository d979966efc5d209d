#pragma once

#include "engine/core/core.h"

namespace engine {
class Rigidbody3D;
}

/// Builds a hanging bridge when first enabled: `BridgeLength` − 1 copies of the plank template in
/// a row from the start anchor, each hinged to the one before (the first to `startpoint`), the
/// last held by the hinge on `endpoint`. The first plank lies 0.7 from the start anchor, the others
/// `Spaces` apart, along the track toward the end anchor. The copies are switched on: a level keeps
/// its template switched off, so that it is no plank itself.
///
/// A plank carries a 3D body and hinge (the wreck and the ragdoll land on it) and may carry a 2D
/// body and HingeJoint2D too: those are linked the same way, to the 2D bodies of the previous
/// plank and of the anchors, so the deck the bike rides sags and swings under it.
class bridgegenrator : public engine::Behaviour {
public:
    engine::Ref<engine::Object> RefObj;           ///< plank template: a 3D body and a hinge joint
    int BridgeLength = 10;                        ///< one more than the number of planks
    float Spaces = 1;                             ///< between consecutive planks, world units
    engine::Ref<engine::Rigidbody3D> startpoint;  ///< anchor at the start of the bridge
    engine::Ref<engine::Rigidbody3D> endpoint;    ///< anchor at the end; its hinge takes the last plank
    engine::Ref<engine::Object> aa;               ///< the plank made last
    engine::Ref<engine::Rigidbody3D> prevobj;     ///< the 3D body of the plank made last

    /// Distance of the first plank from the start anchor, world units.
    static constexpr float kFirstGap = 0.7f;

    void onEnable() override;

private:
    void build();
    bool built_ = false;
};

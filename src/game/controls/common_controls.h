#pragma once

#include "core/shared_instances.h"
#include "engine/core/core.h"
#include "engine/render/render.h"

/// The gas and brake pedal pair read by the four-wheel vehicle: the pedals under the held
/// pointer fill up by 0.05 a frame and tilt; releasing the pointer over a pedal empties it.
class CommonControls : public engine::Behaviour, public game::CommonControlsShared {
public:
    CommonControls();

    engine::Ref<engine::Camera> Mcam;               ///< camera of the pointer ray
    float gasVal = 0;                               ///< 0 to about 1
    float BrakeVal = 0;                             ///< 0 to about 1
    engine::Ref<engine::Object> AcclObj, BrakeObj;  ///< the visible pedals

    static constexpr float kReach = 100;  ///< world units the pointer ray reaches

    void awake() override;
    void update() override;

private:
    void tilt(const engine::Ref<engine::Object>& pedal, float degrees) const;
};

#pragma once

#include "engine/core/core.h"

/// Stretches its own object's horizontal position (and, if asked, its scale) by
/// UIResolutionSet::Multiplier, once, when first enabled. A UIResolutionSet of the same scene has
/// measured by then, since every object of a scene is created before any is enabled.
class adjustToScreen : public engine::Behaviour {
public:
    adjustToScreen();

    bool ShouldScale = false;  ///< stretch the horizontal scale
    bool scalexy = false;      ///< stretch horizontal and vertical scale (only without ShouldScale)

    void onEnable() override;

private:
    bool adjusted_ = false;
};

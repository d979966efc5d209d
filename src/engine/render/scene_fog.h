#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

/// Scene fog written in a scene file: when enabled it sets the Render subsystem's fog; when
/// disabled it switches fog off. Code may set Render::fog() directly instead.
class SceneFog : public Component {
public:
    Color colour{0.5f, 0.5f, 0.5f, 1};
    /// World units in front of the camera where the fade starts and where it is complete.
    float start = 0;
    float end = 300;

    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine

#pragma once

#include "engine/core/component.h"

namespace engine {

class WorldPass;

/// Base of everything a camera draws in the scene (meshes, 3D text). While active and enabled
/// it is listed with the Render subsystem, which asks it for triangles once per camera.
class Renderer : public Component {
public:
    /// Adds this renderer's triangles to a camera's pass.
    virtual void submit(WorldPass& pass) = 0;

    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine

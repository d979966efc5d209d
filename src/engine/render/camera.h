#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/rect.h"

namespace engine {

class Render;

/// A camera's projection frozen for one frame: view space (x right, y up, z forward, world
/// units) to pixels. Perspective points need z > 0.
struct Projection {
    Rect viewport;  ///< pixels
    bool orthographic = false;
    float orthographicSize = 5;
    float tanHalfFov = 0.577f;

    float aspect() const { return viewport.height > 0 ? viewport.width / viewport.height : 1.0f; }
    /// Pixels, with z kept.
    Vec3 toScreen(Vec3 view) const {
        float halfHeight = orthographic ? orthographicSize : view.z * tanHalfFov;
        float nx = view.x / (halfHeight * aspect());
        float ny = view.y / halfHeight;
        return {viewport.x + (nx + 1) * 0.5f * viewport.width, viewport.y + (ny + 1) * 0.5f * viewport.height,
                view.z};
    }
};

/// What a camera does to its viewport before it draws. Sky: a gradient from the background colour
/// overhead to the fog colour at the horizon, with a sun or moon and distant silhouettes.
enum class ClearFlags { SolidColor, DepthOnly, Sky };

/// A view into the scene from its object's position, looking along the object's forward (+z)
/// with its up (+y). Screen points are in pixels with the origin at the bottom-left, y up.
/// The screen size comes from the engine's Render subsystem (1280 × 720 without one).
class Camera : public Component {
public:
    bool orthographic = false;
    /// Half the view's height in world units (orthographic only).
    float orthographicSize = 5;
    /// Vertical field of view in degrees (perspective only).
    float fieldOfView = 60;
    /// Distances in world units in front of the camera; nothing nearer or farther is drawn.
    float nearClip = 0.3f;
    float farClip = 1000;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    ClearFlags clearFlags = ClearFlags::SolidColor;
    /// A sky's sun or moon stands this far right of the viewport's middle, in viewport widths: by
    /// default in the level bar's gap between its timer and its buttons.
    float skyLightOffset = 0.13f;
    /// Cameras draw in increasing depth; a later one draws over an earlier one.
    float depth = 0;
    /// The object layers it draws: bit n set draws layer n. −1 draws all.
    int cullingMask = -1;
    /// Draws mesh faces turned away too, lit as their fronts are: a side-on scene seen from behind,
    /// whose ground has only a front face.
    bool drawsBackFaces = false;
    /// Lower-left corner and size of the viewport, as fractions of the screen.
    Vec2 viewportPosition{0, 0};
    Vec2 viewportSize{1, 1};

    /// The viewport in pixels.
    Rect pixelRect() const;
    /// Width over height of the viewport in pixels.
    float aspect() const;
    bool drawsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1; }

    /// Pixels (origin bottom-left) with z the distance in front of the camera in world units.
    Vec3 worldToScreenPoint(Vec3 world) const;
    /// The ray from the near plane through a screen point (pixels), direction normalised.
    Ray screenPointToRay(Vec2 screen) const;
    /// The world point at pixel (x, y) and `z` world units in front of the camera.
    Vec3 screenToWorldPoint(Vec3 screen) const;

    /// World to view space: x right, y up, z forward from the camera, in world units.
    Vec3 worldToView(Vec3 world) const;
    /// The projection at the current screen size.
    Projection projection() const;

    void onEnable() override;
    void onDisable() override;

private:
    /// The view-space point on the plane z = 1 (perspective) or z = 0 (orthographic) under a pixel.
    Vec3 viewUnder(Vec2 screen) const;
    Render* render() const;
};

}  // namespace engine

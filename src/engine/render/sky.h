#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/render/painter.h"

namespace engine {

class Camera;
struct FogSettings;
struct Projection;

/// The backdrop of a camera that clears to its sky: a vertical gradient from the camera's
/// background colour overhead to the fog colour at the horizon, a sun, a setting sun or a moon
/// with stars (picked from how bright and warm the background is), and two ranges of silhouettes
/// far behind the scene (mountains, then hills with trees) that scroll with the camera by their
/// distance and fade into the fog. Everything is drawn in screen space before the world, in
/// flat-coloured triangles and bands, which the software renderer fills fastest.
class Sky {
public:
    void draw(Painter& painter, const Camera& camera, const Projection& projection, const FogSettings& fog);

private:
    struct Layer;
    /// Pixels per world unit of height or width at a distance in front of the camera.
    float scale(float distance) const { return focal_ / distance; }
    /// `covered`: pixels below this row are left to the ranges.
    void gradient(Painter& painter, Color top, Color horizon, float covered);
    /// The gradient's colour at row `y`.
    Color gradientAt(float y, Color top, Color horizon) const;
    /// `offset`: right of the middle, in viewport widths.
    void light(Painter& painter, Color sky, Color horizon, float offset);
    /// The skyline's screen points into `out`; returns its lowest row (at least the viewport's).
    float ridge(const Layer& layer, std::vector<Vec2>& out) const;
    /// Draws a range whose ridge() gave `ridge` and `floor`; pixels below `covered` are left to a
    /// nearer one.
    void silhouettes(Painter& painter, const Layer& layer, const std::vector<Vec2>& ridge, float floor,
                     float covered, Color colour);
    void disc(float x, float y, float radius, Color colour, int segments);
    /// A glow: even out to `flat`, then fading to clear at `reach`.
    void halo(float x, float y, float flat, float reach, Color colour, int segments);
    void flush(Painter& painter);

    Rect viewport_;
    float horizonY_ = 0;  ///< pixels: where the camera's level gaze meets the sky
    float aheadX_ = 0;    ///< pixels: where world +z (into the scene) points
    float focal_ = 1;     ///< pixels per unit of tangent
    Vec3 eye_;
    std::vector<Vertex2D> triangles_;  // reused between frames
    std::vector<Fill> bands_;
    std::vector<Vec2> farRidge_, nearRidge_;
};

}  // namespace engine

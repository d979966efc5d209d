#pragma once

#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace engine {

/// Draws a stretch of ground seen from the side: its front face, its upper surface and its two
/// end walls, in pictures that repeat along it. The solid stands on `surface` (the top outline in
/// the local xy plane, x increasing), reaches down to `bottom` and spans `depth` along z about the
/// local origin. It only draws: colliders keep their own shapes.
///
/// The pictures hold their own light and are drawn as they are (then fogged), which is also the
/// cheapest way the software renderer fills pixels. `face` covers `tile` across and `faceDepth`
/// down from the surface, so its top edge follows the surface; below that the face takes the
/// colour of the picture's last row. `top` covers `tile` along and the whole depth, its last row
/// the front edge. Built the first time it is drawn, so a level never looked at never pays for it.
class TerrainRenderer : public Renderer {
public:
    std::vector<Vec2> surface;
    float bottom = -10;   ///< local y of the foot of the solid
    float depth = 6;      ///< world units along z
    float tile = 6;       ///< world units across one repeat of either picture
    float faceDepth = 9;  ///< world units the face picture covers below the surface
    std::shared_ptr<Texture> face;
    std::shared_ptr<Texture> top;

    /// Builds the meshes now (also done when first drawn); with fewer than two surface points, or
    /// a surface that turns back along x, they stay empty and an error is logged.
    void build();
    /// The front face with its end walls, and the upper surface; null before build().
    const Mesh* faceMesh() const { return faceMesh_.get(); }
    const Mesh* topMesh() const { return topMesh_.get(); }

    void submit(WorldPass& pass) override;

private:
    std::shared_ptr<Mesh> faceMesh_;
    std::shared_ptr<Mesh> topMesh_;
};

}  // namespace engine

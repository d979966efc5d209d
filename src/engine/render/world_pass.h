#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/mesh.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/draw_batches.h"
#include "engine/render/painter.h"

namespace engine {

struct FogSettings;

/// How a mesh's faces get their light.
enum class Lighting {
    Lit,    ///< shaded by the scene's fixed light
    Baked,  ///< the texture holds its light: drawn as they are (a white tint then costs least)
};

/// What one camera draws: renderers add triangles in world space; the pass projects them on
/// the CPU, clips them at the near plane, culls back faces, lights and fogs them, and draws them
/// far to near (painter's order), which suits the side-view scenes where depth overlap is simple.
class WorldPass {
public:
    /// Starts a pass for `camera`; buffers are kept from earlier passes.
    void begin(const Camera& camera, const FogSettings& fog, Painter& painter);
    /// A mesh placed by `transform`, tinted by `color` (alpha blends), optionally textured; its
    /// faces are culled when they face away and fogged. A mesh whose box is out of view is skipped whole.
    void addMesh(const Mesh& mesh, const Transform& transform, Color color, const Texture* texture,
                 Lighting lighting = Lighting::Lit);
    /// A textured quad (3D text) given by its world corners from the bottom-left, counter-
    /// clockwise; seen from both sides and not fogged.
    void addQuad(const std::array<Vec3, 4>& corners, Color color, const Texture* texture);
    /// A quad facing the camera around a world point (particles): its length follows `along` as
    /// seen on the screen (a zero direction keeps it level), `halfLength` and `halfWidth` in world
    /// units; `round` draws only the octagon inside the rectangle's inscribed ellipse (a round
    /// picture). Seen from both sides and not fogged.
    void addBillboard(Vec3 centre, Vec3 along, float halfLength, float halfWidth, Color color,
                      const Texture* texture, bool round = false);
    /// Sorts and draws what was added.
    void finish();
    Painter& painter() { return *painter_; }

private:
    struct Corner {
        Vec3 view;
        Vec2 uv;
    };
    struct Triangle {
        float depth;
        const Texture* texture;
        std::array<Vertex2D, 3> v;
    };
    /// What happens to a polygon before it is drawn.
    enum class Face {
        Lit,       ///< culled when it faces away, lit and fogged
        Baked,     ///< culled and fogged
        TwoSided,  ///< drawn as is from both sides
    };
    /// Whether the mesh's box, its axes and offset taken to view space, lies wholly outside the view.
    bool outOfView(const Mesh& mesh, Vec3 ax, Vec3 ay, Vec3 az, Vec3 offset) const;
    void addPolygon(std::array<Corner, 3> corners, Color color, const Texture* texture, Face face);
    /// Clips, projects, fogs (when `fogged`) and queues a triangle that is to be drawn; a textured
    /// one is first halved, at most `splits` times, where perspective would bend its picture.
    void place(const std::array<Corner, 3>& corners, Color color, const Texture* texture, bool fogged,
               int splits);
    /// How much of a surface's own colour is left at a depth (1: no fog).
    float fogKeep(float depth) const;

    Painter* painter_ = nullptr;
    Vec3 cameraPosition_;
    Quat toView_;
    Vec3 lightInView_;
    bool backFaces_ = false;
    float bentPixels_ = 1;  // how far a textured triangle's picture may bend before it is halved
    bool fogOn_ = false;
    Color fogColour_;
    float fogStart_ = 0, fogEnd_ = 0;
    float near_ = 0, far_ = 0;
    Projection projection_;
    std::vector<Triangle> triangles_;
    std::vector<std::uint32_t> sorted_;
    DrawBatches batches_;
};

}  // namespace engine

#pragma once
// Building flat-shaded meshes in code: faces, a few solids, colours per part and the area of a
// picture each part wears. The shapes of meshes.h and the game's own models are made with it.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/mesh.h"
#include "engine/render/rect.h"

namespace engine {

/// Collects triangles wound so that (b − a) × (c − a) points out of the solid, each with its own
/// three vertices (flat shading). Texture coordinates are projected along each face's main axis
/// and fitted, when the mesh is done, over the bounds of the part they belong to.
class MeshBuilder {
public:
    explicit MeshBuilder(std::string name);

    /// The colour of the faces added from now on (white by default); it multiplies the
    /// renderer's colour. A mesh that never leaves white keeps no colours at all.
    void color(Color c);
    /// Starts a part: the faces added from now on wear `area` of the picture (fractions of its
    /// width and height, `x`, `y` its left and top edge, rows counted from the top), stretched
    /// over the part's own bounds with the part's top at the area's top. Without a call the
    /// whole mesh is one part over the whole picture.
    void textureArea(Rect area);

    void triangle(Vec3 a, Vec3 b, Vec3 c);
    /// A quad a, b, c, d in order around its edge.
    void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d);

    /// A box of full `size`, turned by `turn` about its centre, then placed at `centre`.
    void box(Vec3 centre, Vec3 size, Quat turn = Quat::identity());
    /// A closed outline in the xy plane (either winding, not self-crossing) from z0 to z1 with
    /// both caps. Fewer than three points add nothing.
    void slab(const std::vector<Vec2>& outline, float z0, float z1);
    /// A round bar from `from` to `to`, `radius0` thick at its start and `radius1` at its end,
    /// with flat ends.
    void rod(Vec3 from, Vec3 to, float radius0, float radius1, int sides = 8);
    /// An ellipsoid of the given radii along x, y and z.
    void ellipsoid(Vec3 centre, Vec3 radii, int rings = 6, int segments = 10);
    /// A flat ring about an axle along z: from radius `inner` to `outer`, from z0 to z1, with
    /// its outer and inner walls and both faces; `inner` 0 gives a disc.
    void ring(Vec2 centre, float inner, float outer, float z0, float z1, int segments);

    /// The mesh, with texture coordinates fitted. The builder is empty afterwards.
    std::shared_ptr<Mesh> done();

private:
    struct Part {
        std::size_t first;  // first vertex
        Rect area;
    };
    void push(Vec3 v, Vec3 normal);
    /// Room for `count` more triangles, so a large shape fills its arrays without regrowing them.
    void reserveTriangles(std::size_t count);
    /// A triangle turned, if need be, so that it faces away from `inside`.
    void outward(Vec3 a, Vec3 b, Vec3 c, Vec3 inside);
    void fitUvs();

    std::shared_ptr<Mesh> mesh_;
    Color color_;
    bool coloured_ = false;
    std::vector<Part> parts_;
};

}  // namespace engine

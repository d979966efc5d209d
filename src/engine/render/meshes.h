#pragma once
// Meshes built in code (with engine/render/mesh_builder.h). Every mesh is flat-shaded (vertices are not
// shared between faces), so `normals` holds the face normal at each vertex. Triangles are wound so that the
// cross product (b − a) × (c − a) points out of the solid; the renderer culls faces whose normal points away
// from the camera. Sizes are in world units, centred on the local origin unless said otherwise.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/mesh.h"

namespace engine {

/// A box of the given full size along x, y and z.
std::shared_ptr<Mesh> makeBox(Vec3 size, std::string name = "Box");
/// A cylinder of `radius` whose axis runs along local y over `height`.
std::shared_ptr<Mesh> makeCylinder(float radius, float height, int segments = 16,
                                   std::string name = "Cylinder");
/// A side-view wheel, its axle along local z over `width`: a knobbly tyre of outer `radius` with
/// two sidewall marks, a rim in `rim`, twelve spokes, the hub and a brake disc on the near (−z)
/// side. `segments` is the number of tyre facets and knobs.
std::shared_ptr<Mesh> makeWheel(float radius, float width, int segments = 20, std::string name = "Wheel",
                                Color rim = {});
/// A body of water of full `size` in the colour `water`, for side views: its top is a lighter,
/// barely see-through surface, a bright line runs along its front edge, and below that its front
/// and ends darken and cloud over with depth in bands, so what sinks in fades from sight.
std::shared_ptr<Mesh> makeWater(Vec3 size, Color water, std::string name = "Water");
/// Light rising from the ground over a box of full `size`: its four sides fade in bands from
/// the renderer's colour at the foot to clear at the top, and it has no top or bottom.
std::shared_ptr<Mesh> makeGlow(Vec3 size, std::string name = "Glow");
/// A box of full `size` whose two sides facing along x are checkered in `rows` rows of squares,
/// `dark` and white, as a finish banner is; its other faces are white.
std::shared_ptr<Mesh> makeChecker(Vec3 size, int rows, Color dark, std::string name = "Checker");
/// A closed 2D outline in the xy plane (either winding, not self-crossing) extruded along z from
/// −depth/2 to +depth/2, with both caps. Level ground is its terrain profile closed below.
/// An outline of fewer than three points gives an empty mesh and a logged error.
std::shared_ptr<Mesh> makeExtrusion(const std::vector<Vec2>& outline, float depth,
                                    std::string name = "Extrusion");

}  // namespace engine

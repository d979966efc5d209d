#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/alpha.h"
#include "engine/core/math.h"
#include "engine/core/mesh.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"

namespace engine {

/// Built-in shapes a scene file can ask for instead of naming a mesh asset.
enum class MeshShape { None, Box, Cylinder, Wheel, Extrusion, Plate, Water, Glow, Checker };

/// Draws a mesh with a material, tinted by `color`. The mesh is either an asset (`mesh`) or, when
/// none is named, built from `shape` and its sizes the first time it is drawn (a level that is
/// never looked at, as in a headless ride, never pays for it):
/// Box: `size` (x, y, z); Cylinder: diameter `size.x`, height `size.y` (axis y); Wheel: diameter
/// `size.x`, width `size.z` (axle z), its rim in `paint`; Extrusion: `outline` (xy points) over depth
/// `size.z`; Plate: a slab of `size` whose corners are rounded by a quarter of its shorter side
/// (`segments` points round the four corners); Water: a pool of `size` in `paint`; Glow: light
/// rising over `size`; Checker: a box of `size` whose sides along x are checkered in `segments`
/// rows of `paint` and white squares.
class MeshRenderer : public Renderer, public HasAlpha {
public:
    std::shared_ptr<Mesh> mesh;
    /// Shared with every renderer that names the same material; null draws plain `color`.
    std::shared_ptr<Material> material;
    Color color;
    /// The painted part of a built shape (the Wheel's rim), which keeps its other parts' own
    /// colours, or the colour the Water's shades come from; `color` still tints the whole.
    Color paint;
    MeshShape shape = MeshShape::None;
    Vec3 size{1, 1, 1};
    /// Round shapes: segments around the circle.
    int segments = 16;
    std::vector<Vec2> outline;

    /// Swaps the material (outfits, highlights); null draws plain colour.
    void setMaterial(std::shared_ptr<Material> m) { material = std::move(m); }
    /// Builds the mesh from `shape` now (also done when first drawn without a mesh).
    void buildShape();

    float alpha() const override { return color.a; }
    void setAlpha(float a) override { color.a = clamp01(a); }

    void submit(WorldPass& pass) override;
};

/// Makes `to` draw what `from` draws: the same mesh or shape, material and colours.
void copyLook(const MeshRenderer& from, MeshRenderer& to);

/// Calls `visit` for every enabled renderer on `root` and below it that shows once `root` is
/// switched on: every object between it and `root` is switched on itself. A copy made from a
/// prefab that never woke sees what its copies will show.
void forEachShownMesh(Object& root, const std::function<void(Object&, MeshRenderer&)>& visit);

}  // namespace engine

/*
 * Turns a renderer's shape settings into a mesh and hands it to the world pass with its final tint
 * and texture. Drawing builds only while `mesh` is null, so later changes to the shape or sizes
 * need another explicit build. Copying a look shares the mesh and material pointers, and the tree
 * walk reads switches without building anything.
 */
#include "engine/render/mesh_renderer.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/render/meshes.h"
#include "engine/render/outline.h"
#include "engine/render/world_pass.h"

namespace engine {

// None leaves `mesh` as it was; the other shapes replace it, even a named asset.
void MeshRenderer::buildShape() {
    const std::string& name = object().name();
    switch (shape) {
        case MeshShape::None:
            return;
        case MeshShape::Box:
            mesh = makeBox(size, name);
            return;
        case MeshShape::Cylinder:
            mesh = makeCylinder(size.x * 0.5f, size.y, segments, name);
            return;
        case MeshShape::Wheel:
            mesh = makeWheel(size.x * 0.5f, size.z, segments, name, paint);
            return;
        case MeshShape::Extrusion:
            // Under three points still gives a non-null, empty mesh, so `submit` does not rebuild
            // and log again at each draw.
            mesh = makeExtrusion(outline, size.z, name);
            return;
        case MeshShape::Plate:
            // A 4 by 2 plate gets corner radius 0.5, and 16 segments give 4 points per corner; at
            // least 2 keep both ends of each arc.
            mesh =
                makeExtrusion(roundedRectOutline({-size.x * 0.5f, -size.y * 0.5f, size.x, size.y},
                                                 std::min(size.x, size.y) * 0.25f, std::max(segments / 4, 2)),
                              size.z, name);
            return;
        case MeshShape::Water:
            mesh = makeWater(size, paint, name);
            return;
        case MeshShape::Glow:
            mesh = makeGlow(size, name);
            return;
        case MeshShape::Checker:
            mesh = makeChecker(size, segments, paint, name);
            return;
    }
}

void MeshRenderer::submit(WorldPass& pass) {
    if (!mesh) buildShape();
    if (!mesh) return;
    Color c = color;
    const Texture* texture = nullptr;
    if (material) {
        c = {c.r * material->color.r, c.g * material->color.g, c.b * material->color.b,
             c.a * material->color.a};
        texture = material->mainTexture.get();
    }
    // Tested after the material's alpha is multiplied in, so either one at zero skips the draw.
    if (c.a <= 0) return;
    pass.addMesh(*mesh, transform(), c, texture);
}

// If `from` has no mesh yet, each later builds its own.
void copyLook(const MeshRenderer& from, MeshRenderer& to) {
    to.mesh = from.mesh;
    to.material = from.material;
    to.color = from.color;
    to.paint = from.paint;
    to.shape = from.shape;
    to.size = from.size;
    to.segments = from.segments;
    to.outline = from.outline;
}

void forEachShownMesh(Object& root, const std::function<void(Object&, MeshRenderer&)>& visit) {
    // The climb stops before `root`, whose own switch is therefore ignored.
    auto shown = [&root](const Object& o) {
        for (const Object* at = &o; at != &root; at = at->parent())
            if (!at->activeSelf()) return false;
        return true;
    };
    std::vector<Object*> pending{&root};
    while (!pending.empty()) {
        Object* o = pending.back();
        pending.pop_back();
        if (shown(*o))
            for (MeshRenderer* mesh : o->getComponents<MeshRenderer>())
                if (mesh->enabled()) visit(*o, *mesh);
        // Children are read after `visit`, so any it adds to `o` are walked too; it must not
        // destroy objects still pending.
        for (std::size_t i = 0; i < o->childCount(); ++i) pending.push_back(&o->child(i));
    }
}

}  // namespace engine

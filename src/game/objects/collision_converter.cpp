/*
 * Keeps two lists of colliders for a level piece and switches between them. The first enabling
 * fills both lists; after that the two conversions walk them, and `_in` records the mode so that
 * asking for the current one does nothing. Both conversions are also registered as operations
 * under their own names.
 */
#include "objects/collision_converter.h"

#include "engine/physics2d/physics2d.h"
#include "engine/physics3d/physics3d.h"
#include "engine/render/render.h"

CollisionConverter::CollisionConverter() {
    operation("ConvertCollisionTo3D", &CollisionConverter::ConvertCollisionTo3D);
    operation("ConvertCollisionTo2D", &CollisionConverter::ConvertCollisionTo2D);
}

void CollisionConverter::onEnable() {
    if (collected_) return;
    // Without this flag, enabling the piece again would append every collider to the lists a
    // second time.
    collected_ = true;
    GetAllObjects();
    ConvertCollisionTo2D();
}

void CollisionConverter::GetAllObjects() {
    engine::Object& self = object();
    for (std::size_t i = 0; i < self.childCount(); ++i) {
        engine::Object& child = self.child(i);
        auto* renderer = child.getComponent<engine::MeshRenderer>();
        if (!renderer) continue;
        auto* mesh = child.getComponent<engine::MeshCollider3D>();
        if (!mesh) {
            // The renderer may not have woken yet; its mesh is the one to collide with.
            if (!renderer->mesh) renderer->buildShape();
            mesh = &child.addComponent<engine::MeshCollider3D>();
            mesh->mesh = renderer->mesh;
        }
        // The lists do not run in parallel: a child without exactly one child of its own adds a
        // mesh collider but no 2D one. Never pair them by index.
        MColliders.emplace_back(mesh);
        if (child.childCount() != 1) continue;
        if (auto* collider = child.child(0).getComponent<engine::Collider2D>())
            PCollisers.emplace_back(collider);
        else
            engine::log::error("MISSING 2D COLLIDER -" + child.name());
    }
}

void CollisionConverter::ConvertCollisionTo3D() {
    if (_in == "3D") return;
    if (auto* body = object().getComponent<engine::Rigidbody2D>()) engine().destroy(*body);
    // The whole child object is switched off, so anything else on it goes too. The mesh colliders
    // sit on the drawn children, so only their component is toggled and the piece stays visible.
    for (const auto& collider : PCollisers)
        if (collider) collider->object().setActive(false);
    for (const auto& mesh : MColliders)
        if (mesh) mesh->setEnabled(true);
    _in = "3D";
}

void CollisionConverter::ConvertCollisionTo2D() {
    if (_in == "2D") return;
    for (const auto& collider : PCollisers)
        if (collider) collider->object().setActive(true);
    for (const auto& mesh : MColliders)
        if (mesh) mesh->setEnabled(false);
    _in = "2D";
}

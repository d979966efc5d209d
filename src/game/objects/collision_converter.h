#pragma once

#include <string>
#include <vector>

#include "engine/core/core.h"

namespace engine {
class Collider2D;
class MeshCollider3D;
}  // namespace engine

/// Switches a level piece from its 2D colliders to its 3D ones when the crash reaches it.
/// The piece's drawn children each hold a mesh collider over their drawn mesh, and the 2D collider
/// of their one child: in 2D mode the bike rides the 2D colliders; in 3D mode the wreck and the
/// ragdoll land on the meshes.
class CollisionConverter : public engine::Behaviour {
public:
    CollisionConverter();

    std::string _in = "2D";                                   ///< the current mode, "2D" or "3D"
    std::vector<engine::Ref<engine::Collider2D>> PCollisers;  ///< the piece's 2D colliders, in child order
    std::vector<engine::Ref<engine::MeshCollider3D>> MColliders;  ///< its mesh colliders, in child order

    /// The first time: collects the colliders, then asks for 2D mode (already so; changes nothing).
    void onEnable() override;

    /// Over the direct children that draw a mesh: gives each a mesh collider of that mesh if it has
    /// none, and takes the 2D collider of its one child ("MISSING 2D COLLIDER -" and the child's
    /// name is logged when that child has none; a child with no or several children adds none).
    void GetAllObjects();
    /// Once: destroys the piece's own 2D body, hides the 2D colliders' objects, enables the meshes.
    void ConvertCollisionTo3D();
    /// Once after a switch to 3D: shows the 2D colliders' objects again and disables the meshes.
    /// A 2D body destroyed by the switch to 3D stays gone.
    void ConvertCollisionTo2D();

private:
    bool collected_ = false;
};

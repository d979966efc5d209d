#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics3d/stillness.h"

class btCollisionShape;
class btCollisionObject;

namespace engine {

class Physics3D;
class Rigidbody3D;

/// What a collider's shape is built from; a change rebuilds the shape at the next step.
struct ShapeKey {
    std::array<float, 4> values{};
    const void* data = nullptr;
    std::array<std::size_t, 3> counts{};
    friend bool operator==(const ShapeKey&, const ShapeKey&) = default;
};

/// Base of the 3D colliders. A collider on an object with a Rigidbody3D, or on a child of one that
/// has no body of its own, is part of that body's shape. Any other collider follows its object:
/// it stays static until its object first moves, and from then on counts as a moving collider
/// (pushing dynamic bodies, seen by every trigger). Shapes take their object's lossy scale.
///
/// Triggers report enter, stay and exit (Behaviour::onTriggerEnter and friends) after each fixed
/// step to the behaviours of both objects, and of the body's object when the collider sits on a
/// child of its body. A static trigger ignores static colliders (level pieces resting in it), and
/// two triggers ignore each other.
class Collider3D : public Component {
public:
    Collider3D();
    ~Collider3D() override;

    /// Reports overlaps instead of colliding.
    bool isTrigger = false;
    /// Offset of the shape's centre in the object's local space (scaled with the object).
    Vec3 center{};
    /// As Rigidbody3D::collisionGroup, for a collider that is not part of a body (a part takes its
    /// body's group).
    int collisionGroup = 0;
    /// For a trigger whose listeners heed one collider only: when not empty, the trigger pairs
    /// only with colliders whose object has this name (for a body, any collider in its shape), so
    /// the others cost no contact tests. Names are compared when a pair first overlaps.
    std::string triggeredBy;

    /// The body this collider moves with (its own object's or the nearest parent's), or null.
    Rigidbody3D* attachedRigidbody() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

protected:
    /// The inputs of the shape; compared at every step to notice edits.
    virtual ShapeKey shapeKey() const = 0;
    /// The shape around the collider's centre, with `scale` (the object's lossy scale) applied.
    /// `onBody`: the shape will be part of a body (meshes then use their convex hull). Null when
    /// there is nothing to build (logged by the collider).
    virtual std::unique_ptr<btCollisionShape> buildShape(Vec3 scale, bool onBody) const = 0;

private:
    friend class Physics3D;

    Physics3D* physics_ = nullptr;
    std::uint64_t id_ = 0;
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> standalone_;  // when not part of a body
    Rigidbody3D* attached_ = nullptr;                // as of the last step
    // The body up the parent chain as of the last look-up, and the body set and hierarchy
    // versions it was found under.
    mutable Rigidbody3D* chainBody_ = nullptr;
    mutable std::uint64_t chainBodies_ = 0;
    mutable std::uint64_t chainHierarchy_ = 0;
    Rigidbody3D* owner_ = nullptr;  // the body whose shape holds shape_
    /// What shape_ was built from; any difference at a step rebuilds it.
    struct BuiltFrom {
        Vec3 scale;
        ShapeKey key;
        bool trigger = false;
        int group = 0;
        bool apart = false;  // in the world of colliders kept apart
        friend bool operator==(const BuiltFrom&, const BuiltFrom&) = default;
    };
    bool built_ = false;
    BuiltFrom builtFrom_;
    // In the owner's frame, as built into its shape.
    Vec3 partPosition_;
    Quat partRotation_;
    // Standalone: the world pose last given to Bullet, and whether it has ever moved.
    Vec3 lastPosition_;
    Quat lastRotation_;
    // What lastPosition_ was derived from: the same centre on an unmoved object gives the same pose.
    Vec3 lastCenter_;
    std::uint32_t lastVersion_ = 0;
    bool moving_ = false;
    physics3d_detail::Stillness stillness_;  // standalone and moving only
};

}  // namespace engine

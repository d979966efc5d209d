#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

class btHingeConstraint;

namespace engine {

class Physics3D;
class Rigidbody3D;

/// A hinge between the Rigidbody3D on this object and `connectedBody` (null: the world). The
/// hinge is made at the next fixed step from the poses at that moment: the hinge angle counts from
/// there. Deactivating or destroying the joint's object, the joint, or either body lets go (the
/// constraint is removed); it joins again when they come back. A joint whose connected body is
/// gone (destroyed or cleared) stays loose rather than holding on to the world. Fields are read at
/// every step; an edit re-makes the hinge.
class HingeJoint3D : public Component {
public:
    HingeJoint3D();
    ~HingeJoint3D() override;

    Ref<Rigidbody3D> connectedBody;
    /// The hinge point in this object's local space (scaled with the object).
    Vec3 anchor{};
    /// The hinge axis in this object's local space.
    Vec3 axis{1, 0, 0};
    bool useLimits = false;
    /// Degrees from the pose the hinge was made in.
    float minAngle = -45;
    float maxAngle = 45;
    /// Newtons above which the hinge breaks for good; 0 or less: unbreakable.
    float breakForce = 0;
    /// Lets the two joined bodies collide with each other.
    bool enableCollision = false;

    /// True while the hinge holds two bodies (or a body and the world).
    bool connected() const { return constraint_ != nullptr; }
    /// True once the hinge broke under breakForce.
    bool broken() const { return broken_; }

    void onEnable() override;
    void onDisable() override;

private:
    friend class Physics3D;

    struct Settings {
        Rigidbody3D* connected = nullptr;
        Vec3 anchor, axis;
        bool useLimits = false;
        float minAngle = 0, maxAngle = 0, breakForce = 0;
        bool enableCollision = false;
        friend bool operator==(const Settings&, const Settings&) = default;
    };
    Settings wanted() const;

    Physics3D* physics_ = nullptr;
    // The body on this object, kept while it lives: components never change objects.
    Ref<Rigidbody3D> own_;
    std::unique_ptr<btHingeConstraint> constraint_;
    Rigidbody3D* builtOwn_ = nullptr;
    Settings built_;
    bool broken_ = false;
    bool hadConnected_ = false;  // once joined to a body, never fall back to the world
    bool complained_ = false;    // the missing own body was logged
};

}  // namespace engine

#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics3d/stillness.h"

class btRigidBody;
class btCompoundShape;

namespace engine {

class Collider3D;
class Physics3D;

/// How addForce and addTorque act on a 3D body.
enum class ForceMode3D : int {
    Force,           ///< newtons, spread over the next fixed step (Δv = F / m · step)
    Impulse,         ///< newton-seconds, at once (Δv = F / m)
    VelocityChange,  ///< metres per second, at once, whatever the mass
};

/// A 3D rigid body. A dynamic body drives its object's world position and rotation after every
/// fixed step; moving the object by code teleports the body before the next one. A kinematic body
/// follows its object and pushes dynamic bodies out of its way. The body's frame is its object's
/// origin and rotation: the centre of mass sits at the object's origin.
///
/// Its shape is made of the non-trigger colliders on its object and on children that have no body
/// of their own. Fields are read at every fixed step, so they may be changed at run time.
class Rigidbody3D : public Component {
public:
    Rigidbody3D();
    ~Rigidbody3D() override;

    /// Kilograms; values below 0.001 are taken as 0.001.
    float mass = 1;
    /// Fraction of the linear velocity lost per second, 0 to 1.
    float drag = 0;
    /// Fraction of the angular velocity lost per second, 0 to 1.
    float angularDrag = 0.05f;
    bool useGravity = true;
    /// Moved by its object instead of by forces; may be switched at run time, and a velocity set
    /// while kinematic is kept when the body turns dynamic.
    bool isKinematic = false;
    /// Keep a body near a plane: frozen axes get no motion from forces, contacts or joints.
    bool freezePositionX = false;
    bool freezePositionY = false;
    bool freezePositionZ = false;
    bool freezeRotationX = false;
    bool freezeRotationY = false;
    bool freezeRotationZ = false;
    /// Sweeps fast bodies through the step so they do not pass through thin level meshes.
    bool continuousCollision = false;
    /// Bodies and colliders that share a non-zero group never collide with each other (the parts
    /// of a ragdoll and the vehicle it rides on); 0 collides with everything.
    int collisionGroup = 0;
    /// False takes the body out of the physics while it stays on its object: it and the colliders
    /// that belong to it leave the world (no contacts, triggers or ray hits, no pose updates) and
    /// its hinges let go, as for a disabled body. True again puts it back at its object's pose at
    /// the next step; a velocity set meanwhile is kept, forces and torques are ignored.
    bool simulated = true;

    /// World units per second; zero while the body is not in the world (disabled).
    Vec3 velocity() const;
    void setVelocity(Vec3 velocity);
    /// Radians per second about the world axes.
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 radiansPerSecond);
    /// A force through the centre of mass; see ForceMode3D for the units. Ignored while kinematic
    /// except in Force mode, which carries over to the next step (so a body made dynamic in the
    /// same frame still feels it).
    void addForce(Vec3 force, ForceMode3D mode = ForceMode3D::Force);
    /// Like addForce, for turning: newton-metres (Force), N·m·s (Impulse) or rad/s (VelocityChange).
    void addTorque(Vec3 torque, ForceMode3D mode = ForceMode3D::Force);
    /// True while the body rests and is not simulated; forces and velocities wake it. A kinematic
    /// body rests while its object stands still.
    bool isSleeping() const;
    void wakeUp();

    void onEnable() override;
    void onDisable() override;

private:
    friend class Physics3D;
    friend class HingeJoint3D;

    /// The settings last written to the Bullet body, to notice field changes.
    struct Settings {
        float mass = 0, drag = 0, angularDrag = 0;
        bool useGravity = false, isKinematic = false, continuousCollision = false;
        int collisionGroup = 0;
        std::array<bool, 6> freeze{};
        friend bool operator==(const Settings&, const Settings&) = default;
    };
    Settings wanted() const;

    Physics3D* physics_ = nullptr;
    std::uint64_t id_ = 0;
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> compound_;
    std::vector<Collider3D*> parts_;  // colliders whose shapes make the body's shape, in id order
    bool shapeDirty_ = true;
    bool inWorld_ = false;
    bool outOfWorld_ = false;  // taken out while not simulated
    Settings applied_;
    // The world pose the body last wrote to its object (or took from it).
    Vec3 lastPosition_;
    Quat lastRotation_;
    physics3d_detail::Stillness stillness_;  // kinematic only
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics2d/behaviour_cache.h"

class b2Body;

namespace engine {

class Physics2D;
struct Physics2DFields;

/// How addForce and addTorque treat their argument.
enum class ForceMode2D {
    Force,    ///< newtons (torque: newton metres), spread over the next step
    Impulse,  ///< newton seconds, applied at once
};

/// Axes a body may not move along or turn about; combine with |.
enum class RigidbodyConstraints2D : std::uint8_t {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezePosition = 3,
    FreezeRotation = 4,
    FreezeAll = 7,
};
inline RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return static_cast<RigidbodyConstraints2D>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
inline bool hasFlag(RigidbodyConstraints2D set, RigidbodyConstraints2D flag) {
    return (static_cast<std::uint8_t>(set) & static_cast<std::uint8_t>(flag)) ==
           static_cast<std::uint8_t>(flag);
}

/// A 2D rigid body. It drives its object's world x, y and rotation about z after every fixed step;
/// moving the object by code teleports the body before the next step. Colliders on the object and
/// on children without a body of their own move with it. Units: metres, kilograms, seconds;
/// angles in degrees, positive counter-clockwise.
///
/// Frozen positions hold the coordinate the body had when the freeze was set (or when it was last
/// teleported): the velocity along a frozen axis is cleared before each step and the coordinate
/// restored after it. Frozen rotation gives a dynamic body infinite inertia; a kinematic body's
/// frozen velocities are cleared every step, so it stands still.
class Rigidbody2D : public Component {
public:
    ~Rigidbody2D() override;

    bool isKinematic() const { return isKinematic_; }
    /// Switches between dynamic and kinematic at run time; velocity is kept, forces are cleared.
    void setKinematic(bool kinematic);

    /// A kinematic body that follows its object: when code or a tween moves the object (or a
    /// parent), the body travels to the new pose during the next step with the velocity of that
    /// move, so it carries what stands on it and pushes what is in the way, instead of teleporting.
    /// Off, or on a dynamic body, a moved object teleports its body as before.
    bool followsTransform() const { return followsTransform_; }
    void setFollowsTransform(bool follow) { followsTransform_ = follow; }

    /// A body left at rest for a while falls asleep, costing nothing until something touches,
    /// moves or pushes it. Off for a body that must never doze, such as one driven by a player.
    bool canSleep() const { return canSleep_; }
    void setCanSleep(bool canSleep);
    /// Asleep in the world now (false while it is out of the world).
    bool sleeping() const;

    /// Kilograms. The colliders' densities do not change it; it is spread over their shapes.
    float mass() const { return mass_; }
    /// Must be above zero; other values are a logged error and ignored.
    void setMass(float kilograms);
    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float scale);
    /// Linear damping, per second.
    float drag() const { return drag_; }
    void setDrag(float perSecond);
    /// Angular damping, per second.
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float perSecond);

    /// The centre of mass in the object's local plane (metres, unscaled); the colliders' centroid
    /// unless one was set.
    Vec2 centerOfMass() const;
    /// Fixes the centre of mass in local coordinates; angular velocity turns about it.
    void setCenterOfMass(Vec2 local);
    /// Goes back to the colliders' centroid.
    void resetCenterOfMass();
    Vec2 worldCenterOfMass() const;
    /// The object is turned round to face −x (a half turn about y): its local plane, and so its
    /// shapes, anchors and centre of mass, are mirrored in the 2D world, and its Euler turn about z
    /// runs clockwise.
    bool mirrored() const;

    RigidbodyConstraints2D constraints() const;
    void setConstraints(RigidbodyConstraints2D constraints);

    /// World units per second.
    Vec2 velocity() const;
    void setVelocity(Vec2 unitsPerSecond);
    /// Degrees per second, positive counter-clockwise.
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);

    /// Pushes at the centre of mass. Ignored by kinematic bodies.
    void addForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    /// Pushes at a world point, which also turns the body.
    void addForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    /// Newton metres (or an angular impulse), positive counter-clockwise.
    void addTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    /// World position of the body's origin (its object's position while awake in the world).
    Vec2 position() const;
    /// Degrees, counter-clockwise, not wrapped.
    float rotation() const;
    /// Kinematic bodies: reach this world position at the end of the next step, pushing what is in
    /// the way. On a dynamic body it teleports.
    void movePosition(Vec2 world);
    /// Kinematic bodies: reach this rotation (degrees) at the end of the next step.
    void moveRotation(float degrees);

    void onEnable() override;
    void onDisable() override;

private:
    friend class Physics2D;
    friend class Collider2D;
    friend class Joint2D;
    friend class ContactTracker2D;
    friend struct Physics2DFields;

    void createBody(Physics2D& physics);
    void destroyBody();
    void applyMass();
    void beforeStep(float seconds);
    void afterStep();
    void teleportFromTransform();
    void recordWrittenPose();
    void recordBodyPose();
    void holdFrozenAxes();
    void setBodyVelocity(Vec2 velocity, float radiansPerSecond);

    // Settings (scene fields).
    bool isKinematic_ = false;
    float mass_ = 1;
    float gravityScale_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    Vec2 centerOfMass_{};
    bool customCenterOfMass_ = false;
    bool freezeRotation_ = false;
    bool freezePositionX_ = false;
    bool freezePositionY_ = false;
    bool followsTransform_ = false;
    bool canSleep_ = true;  // set by code only

    // State while the body is in the world.
    Physics2D* physics_ = nullptr;
    b2Body* body_ = nullptr;
    Vec2 velocity_{};            // kept while no body exists
    float angularVelocity_ = 0;  // degrees per second, likewise
    Vec3 writtenPosition_{};     // the object's pose as the last write-back left it
    Quat writtenRotation_{};
    Vec2 writtenBodyPosition_{};  // the body's pose at that write: position, and cos and sin of its turn
    Vec2 writtenBodyTurn_{};
    Vec2 heldPosition_{};       // what frozen axes hold
    Vec2 stepStartVelocity_{};  // for collisions: the velocity before the step resolved them
    float restSeconds_ = 0;     // awake and nearly still this long
    bool movedByCode_ = false;  // a kinematic move drove it in the last step (its velocity is back to before)
    bool massDirty_ = true;
    std::optional<Vec2> movePosition_;
    std::optional<float> moveRotation_;  // degrees
    detail::BehaviourCache receivers_;   // this object's, for its colliders' contacts on children
};

}  // namespace engine

#pragma once
// 2D physics: rigid bodies, colliders, wheel joints, ray casts and contact callbacks.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/hinge_joint2d.h"
#include "engine/physics2d/joint2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/physics2d/wheel_joint2d.h"

class b2Body;
class b2Fixture;
class b2World;

namespace engine {

class ContactTracker2D;

/// Every layer, for ray casts.
inline constexpr int kAllLayers = ~0;

/// One point where two colliders touch.
struct ContactPoint2D {
    Vec2 point;   ///< world position
    Vec2 normal;  ///< unit vector from the other collider toward the receiving one
};

/// What a collision callback receives, seen from the receiving side.
struct Collision2D {
    Collider2D* collider = nullptr;         ///< the other collider
    Collider2D* otherCollider = nullptr;    ///< the receiver's own collider
    Rigidbody2D* rigidbody = nullptr;       ///< the other collider's body (null when static)
    Rigidbody2D* otherRigidbody = nullptr;  ///< the own collider's body
    Vec2 relativeVelocity;                  ///< other body's velocity minus own as the step began, units/s
    std::vector<ContactPoint2D> contacts;   ///< empty on exit
};

/// The closest hit of a ray.
struct RaycastHit2D {
    Ref<Collider2D> collider;
    Vec2 point;      ///< world position of the hit
    Vec2 normal;     ///< surface normal at the hit, unit length
    float distance;  ///< from the ray's origin, world units
    float fraction;  ///< distance over the cast length
};

/// The 2D physics world. Add it to the engine before loading scenes; bodies, colliders and joints
/// find it when they are enabled. The world steps inside each fixed step (game time), then
/// objects follow their bodies and contacts are compared with the previous step; callbacks run in
/// deliverContacts, after the step, so they may create, destroy, enable or switch anything.
/// The same inputs give bit-identical poses: lists run in the order things joined the world.
class Physics2D : public Subsystem {
public:
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;
    /// The library puts bodies to sleep only under 1 cm/s, which a taut chain of hinged planks
    /// never reaches (its joints hum just above it): a group of bodies all slower than this, for
    /// this long, is put to sleep too. Metres per second, radians per second, seconds.
    static constexpr float kRestSpeed = 0.05f;
    static constexpr float kRestTurn = 0.05f;
    static constexpr float kTimeToRest = 0.5f;

    Physics2D();
    ~Physics2D() override;
    Physics2D(const Physics2D&) = delete;
    Physics2D& operator=(const Physics2D&) = delete;

    /// Metres per second squared; (0, -9.81) to begin with.
    Vec2 gravity() const;
    void setGravity(Vec2 gravity);

    /// The nearest collider on the ray from `origin` along `direction` (any length but zero) within
    /// `distance`; colliders on layers outside `layerMask` are passed over, and so are triggers
    /// unless `hitTriggers`. Empty on a miss.
    std::optional<RaycastHit2D> raycast(Vec2 origin, Vec2 direction, float distance,
                                        int layerMask = kAllLayers, bool hitTriggers = false) const;

    void fixedStep(float seconds) override;
    void deliverContacts() override;

    std::size_t bodyCount() const { return bodies_.size(); }
    std::size_t colliderCount() const { return colliders_.size(); }

private:
    friend class Rigidbody2D;
    friend class Collider2D;
    friend class Joint2D;
    class Listener;

    void addBody(Rigidbody2D& body);
    /// With `reattach`, the body's colliders move to the next body up (or become static).
    void removeBody(Rigidbody2D& body, bool reattach);
    void addCollider(Collider2D& collider);
    void removeCollider(Collider2D& collider, bool reportExits);
    void addJoint(Joint2D& joint);
    void removeJoint(Joint2D& joint);
    /// Re-attaches the colliders below `root` after a body appeared or went away there.
    void reattachBelow(const Object& root);
    b2World& world() { return *world_; }
    b2Body& ground() { return *ground_; }
    /// Wakes every body whose shapes come near `fixture`'s: one that appears, moves or goes away
    /// without a body of its own moving it (a sleeping neighbour would not notice otherwise).
    void wakeAround(const b2Fixture& fixture);
    /// Puts to sleep the groups of bodies that have rested long enough.
    void sleepSettled(float seconds);

    std::unique_ptr<b2World> world_;
    std::unique_ptr<Listener> listener_;
    std::unique_ptr<ContactTracker2D> contacts_;
    b2Body* ground_ = nullptr;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Collider2D*> colliders_;
    std::vector<Joint2D*> joints_;
    std::uint64_t nextColliderId_ = 1;
};

/// Registers Rigidbody2D, CircleCollider2D, BoxCollider2D, PolygonCollider2D, EdgeCollider2D and
/// WheelJoint2D and HingeJoint2D with their scene-file fields.
void registerPhysics2DComponents(ComponentRegistry& registry);

}  // namespace engine

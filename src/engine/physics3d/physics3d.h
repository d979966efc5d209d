#pragma once
// The 3D physics subsystem over Bullet: rigid bodies, box, sphere, capsule and mesh colliders,
// triggers, hinge joints, ray casts and pointer presses on colliders.
//
//   engine.emplace<Physics3D>();
//   registerPhysics3DComponents(engine.registry());

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/physics3d/collider3d.h"
#include "engine/physics3d/hinge_joint3d.h"
#include "engine/physics3d/mesh_collider3d.h"
#include "engine/physics3d/primitive_colliders3d.h"
#include "engine/physics3d/rigidbody3d.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionShape;
class btCollisionWorld;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
struct btOverlapFilterCallback;
class btSequentialImpulseConstraintSolver;

namespace engine {

class ComponentRegistry;
class TriggerPairs;

/// The closest hit of a ray cast.
struct RaycastHit3D {
    Collider3D* collider = nullptr;
    /// World units.
    Vec3 point;
    /// Unit surface normal at the hit, facing the ray.
    Vec3 normal;
    /// From the ray's origin, world units.
    float distance = 0;
};

/// Owns the Bullet world. Each fixed step it moves body-less colliders and kinematic bodies to
/// their objects, teleports dynamic bodies whose objects were moved by code, steps once, writes
/// the dynamic bodies' poses back to their objects and collects the trigger pairs, which
/// deliverContacts then reports. The same inputs in the same order give bit-identical poses.
class Physics3D : public Subsystem {
public:
    static constexpr int kAllLayers = ~0;
    static constexpr float kUnlimited = std::numeric_limits<float>::infinity();

    Physics3D();
    ~Physics3D() override;
    Physics3D(const Physics3D&) = delete;
    Physics3D& operator=(const Physics3D&) = delete;

    /// World units per second squared; default (0, -9.81, 0).
    Vec3 gravity() const { return gravity_; }
    void setGravity(Vec3 gravity);

    /// Body-less colliders on these layers (a mask of layers 0 to 31) live in a collision world of
    /// their own, as on-screen controls seen by a camera of their own: they touch nothing of the
    /// rest and fire no triggers, and a ray cast whose layer mask names only these layers looks at
    /// them alone, without bringing the rest of the world up to date. Default: none.
    void keepApart(int layerMask);

    void fixedStep(float seconds) override;
    void deliverContacts() override;

    /// The closest collider along the ray within `maxDistance` (world units) whose object's layer
    /// (0 to 31) is in `layerMask`; triggers count only with `hitTriggers`. The world is brought up
    /// to date with the objects' poses first, so colliders moved since the last step are hit
    /// where they are now.
    std::optional<RaycastHit3D> raycast(const Ray& ray, float maxDistance = kUnlimited,
                                        int layerMask = kAllLayers, bool hitTriggers = true);
    /// A pointer went down along `ray` (from the camera at the pointer's screen point): the
    /// behaviours of the hit collider's object get onPointerDown. True when something was hit.
    bool pointerDown(const Ray& ray);
    /// The pointer went up (released along `ray`): the object that got the down gets onPointerUp,
    /// wherever the pointer is now.
    void pointerUp(const Ray& ray);

private:
    friend class Rigidbody3D;
    friend class Collider3D;
    friend class HingeJoint3D;

    // Registration, from the components' onEnable/onDisable/onDestroy.
    void addBody(Rigidbody3D& body);
    void removeBody(Rigidbody3D& body);
    void addCollider(Collider3D& collider);
    void removeCollider(Collider3D& collider);
    void colliderDestroyed(Collider3D& collider);
    void addJoint(HingeJoint3D& joint);
    void removeJoint(HingeJoint3D& joint);

    /// Brings the Bullet world up to date with the scene (shapes, settings, poses, joints).
    /// `beforeStep`: a step follows at once, which brings every moved object's box up to date
    /// itself, so the poses given here leave the broadphase alone.
    void sync(bool beforeStep = false);
    /// As sync, for the colliders kept apart only.
    void syncApart();
    /// Takes a body that stopped being simulated out of the world, or puts it back.
    void syncSimulated(Rigidbody3D& body);
    /// `hierarchy`: the engine's hierarchy version now.
    void syncCollider(Collider3D& collider, std::uint64_t hierarchy);
    bool apart(const Collider3D& collider) const;
    btCollisionWorld& worldOf(const Collider3D& collider) const;
    void detachCollider(Collider3D& collider);
    void buildStandalone(Collider3D& collider);
    void syncStandalonePose(Collider3D& collider);
    void rebuildBodyShape(Rigidbody3D& body);
    void applySettings(Rigidbody3D& body, bool force);
    void updateMass(Rigidbody3D& body);
    void syncBodyPose(Rigidbody3D& body);
    void syncJoint(HingeJoint3D& joint);
    void releaseJoint(HingeJoint3D& joint);
    void releaseJointsOf(const Rigidbody3D& body);
    void reAdd(Rigidbody3D& body);
    void writeBack();
    void collectTriggers();
    /// Before a step: lets a moving object that has stood still sleep through it, or wakes it.
    static void restIfStill(btCollisionObject& object, physics3d_detail::Stillness& still, int stepsToRest);
    struct GroupFilter;
    /// Whether `object` is, or holds in its body's shape, a collider on an object called `name`.
    static bool bears(const btCollisionObject& object, const std::string& name);
    /// What tells whether a moving object stands still, or null for any other object.
    static physics3d_detail::Stillness* stillnessOf(const btCollisionObject& object);
    /// Keeps awake, for the next steps, every moving object whose box meets this object's: a
    /// static piece just built must be seen by them as by any awake one.
    void stirAround(const btCollisionObject& object, btCollisionWorld& world);
    Collider3D* colliderOf(const btCollisionObject* object, int childIndex) const;
    std::optional<RaycastHit3D> castIn(btCollisionWorld& world, Vec3 origin, Vec3 direction,
                                       float maxDistance, int layerMask, bool hitTriggers) const;

    /// The nearest live body on the collider's object or above it.
    static Rigidbody3D* findBody(const Collider3D& collider);
    /// As findBody, remembered until the collider's parent chain or the set of bodies changes.
    Rigidbody3D* cachedBody(const Collider3D& collider) const;
    Rigidbody3D* cachedBody(const Collider3D& collider, std::uint64_t hierarchy) const;

    Vec3 gravity_{0, -9.81f, 0};
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btCollisionShape> emptyShape_;  // stands in for a body's shape until it has one
    std::unique_ptr<btOverlapFilterCallback> groupFilter_;
    std::unique_ptr<btBroadphaseInterface> apartBroadphase_;
    std::unique_ptr<btCollisionWorld> apartWorld_;  // colliders kept apart; ray casts only
    int apartLayers_ = 0;
    // Shapes replaced during a sync; a body's compound may point at them until the sync rebuilds it.
    std::vector<std::unique_ptr<btCollisionShape>> graveyard_;
    std::vector<std::pair<int, Rigidbody3D*>> writeOrder_;  // scratch: dynamic bodies by depth

    // Live components in the order they joined; ids never repeat, so order stays stable.
    std::vector<Rigidbody3D*> bodies_;
    std::vector<Collider3D*> colliders_;
    std::vector<HingeJoint3D*> joints_;
    Engine* engine_ = nullptr;  // the one the components live in, known once the first joins
    std::uint64_t nextId_ = 1;
    std::uint64_t bodiesVersion_ = 1;  // counts bodies joining and leaving
    bool boxesByStep_ = false;         // during sync(true)
    // The pairs touching, and the enters and exits still to deliver.
    std::unique_ptr<TriggerPairs> triggers_;
    Ref<Object> pressed_;
};

/// Registers Rigidbody3D, BoxCollider3D, SphereCollider3D, CapsuleCollider3D, MeshCollider3D and
/// HingeJoint3D with their fields, for scene and prefab files.
void registerPhysics3DComponents(ComponentRegistry& registry);

}  // namespace engine

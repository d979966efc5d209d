#include "engine/physics3d/physics3d.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics3d/bullet_convert.h"

namespace engine {

using bullet::fromBt;
using bullet::toBt;

namespace {

// Broadphase groups. Every mask holds kQuery so that ray casts see everything. Static pieces
// never pair with each other or with static triggers: a prop's trigger resting on the level mesh
// must not fire. Moving colliders (kinematic bodies, body-less colliders that have moved) pair
// with dynamic bodies and with every trigger.
constexpr int kQuery = 1 << 0;
constexpr int kDynamic = 1 << 1;
constexpr int kMoving = 1 << 2;
constexpr int kStatic = 1 << 3;
constexpr int kStaticTrigger = 1 << 4;
constexpr int kMovingTrigger = 1 << 5;

struct Filter {
    int group, mask;
};
constexpr Filter kDynamicFilter{kDynamic,
                                kQuery | kDynamic | kMoving | kStatic | kStaticTrigger | kMovingTrigger};
constexpr Filter kMovingFilter{kMoving, kQuery | kDynamic | kStaticTrigger | kMovingTrigger};
constexpr Filter kStaticFilter{kStatic, kQuery | kDynamic | kMovingTrigger};
constexpr Filter kStaticTriggerFilter{kStaticTrigger, kQuery | kDynamic | kMoving};
constexpr Filter kMovingTriggerFilter{kMovingTrigger, kQuery | kDynamic | kMoving | kStatic};

Filter standaloneFilter(bool trigger, bool moving) {
    if (trigger) return moving ? kMovingTriggerFilter : kStaticTriggerFilter;
    return moving ? kMovingFilter : kStaticFilter;
}

// Pairs pass the group masks above, unless both objects carry the same non-zero collision group
// (kept in their second user index).
struct GroupFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
            !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
            return false;
        const int group = static_cast<const btCollisionObject*>(a->m_clientObject)->getUserIndex2();
        return group == 0 ||
               group != static_cast<const btCollisionObject*>(b->m_clientObject)->getUserIndex2();
    }
};

// What a collision object's user pointer holds.
constexpr int kBodyTag = 1;
constexpr int kColliderTag = 2;

int depthOf(const Object& object) {
    int depth = 0;
    for (const Object* o = object.parent(); o; o = o->parent()) ++depth;
    return depth;
}

}  // namespace

Physics3D::Physics3D()
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       configuration_.get())),
      emptyShape_(std::make_unique<btCompoundShape>()),
      groupFilter_(std::make_unique<GroupFilter>()),
      apartBroadphase_(std::make_unique<btDbvtBroadphase>()),
      apartWorld_(std::make_unique<btCollisionWorld>(dispatcher_.get(), apartBroadphase_.get(),
                                                     configuration_.get())) {
    world_->setGravity(toBt(gravity_));
    // Static pieces never move and resting bodies keep still, so only active objects need their
    // boxes refreshed each step (moving colliders and kinematic bodies never deactivate).
    world_->setForceUpdateAllAabbs(false);
    world_->getPairCache()->setOverlapFilterCallback(groupFilter_.get());
}

Physics3D::~Physics3D() {
    // Bullet wants constraints and objects out of the world before the world itself goes.
    for (HingeJoint3D* joint : joints_) {
        releaseJoint(*joint);
        joint->physics_ = nullptr;
    }
    for (Collider3D* collider : colliders_) {
        detachCollider(*collider);
        collider->physics_ = nullptr;
    }
    for (Rigidbody3D* body : bodies_) {
        if (body->inWorld_) world_->removeRigidBody(body->body_.get());
        body->body_.reset();
        body->compound_.reset();
        body->parts_.clear();
        body->physics_ = nullptr;
    }
    triggers_.clear();
    world_.reset();
    apartWorld_.reset();
}

void Physics3D::keepApart(int layerMask) {
    apartLayers_ = layerMask;
}

bool Physics3D::apart(const Collider3D& collider) const {
    const int layer = collider.object().layer();
    return layer >= 0 && layer < 32 && ((static_cast<unsigned>(apartLayers_) >> layer) & 1u);
}

btCollisionWorld& Physics3D::worldOf(const Collider3D& collider) const {
    if (collider.builtApart_) return *apartWorld_;
    return *world_;
}

void Physics3D::setGravity(Vec3 gravity) {
    gravity_ = gravity;
    world_->setGravity(toBt(gravity));
    for (Rigidbody3D* body : bodies_) updateMass(*body);
}

// --- Registration ---------------------------------------------------------------------------

void Physics3D::addBody(Rigidbody3D& rb) {
    if (rb.id_ == 0) rb.id_ = nextId_++;
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, emptyShape_.get());
    rb.body_ = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *rb.body_;
    body.setUserIndex(kBodyTag);
    body.setUserPointer(&rb);
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb.lastPosition_ = rb.transform().position();
    rb.lastRotation_ = rb.transform().rotation();
    const btTransform pose = toBt(rb.lastPosition_, rb.lastRotation_);
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    rb.parts_.clear();
    rb.shapeDirty_ = true;
    rb.inWorld_ = false;
    rb.outOfWorld_ = false;
    // Settings now, so impulses and velocities given before the first step already count.
    applySettings(rb, true);
    bodies_.push_back(&rb);
    ++bodiesVersion_;
    // Colliders below it become its parts at the next sync.
}

void Physics3D::removeBody(Rigidbody3D& rb) {
    releaseJointsOf(rb);
    if (rb.inWorld_) world_->removeRigidBody(rb.body_.get());
    rb.inWorld_ = false;
    for (Collider3D* c : colliders_) {
        if (c->owner_ == &rb || c->attached_ == &rb) {
            detachCollider(*c);
            c->built_ = false;
            c->attached_ = nullptr;
        }
    }
    rb.parts_.clear();
    rb.body_.reset();
    rb.compound_.reset();
    std::erase(bodies_, &rb);
    ++bodiesVersion_;
}

void Physics3D::addCollider(Collider3D& collider) {
    if (collider.id_ == 0) collider.id_ = nextId_++;
    collider.built_ = false;
    colliders_.push_back(&collider);
}

void Physics3D::removeCollider(Collider3D& collider) {
    triggers_.drop(collider.id_);
    detachCollider(collider);
    collider.built_ = false;
    collider.attached_ = nullptr;
    std::erase(colliders_, &collider);
}

void Physics3D::colliderDestroyed(Collider3D& collider) {
    triggers_.deliverFor(collider.id_);
}

void Physics3D::addJoint(HingeJoint3D& joint) {
    joints_.push_back(&joint);
}

void Physics3D::removeJoint(HingeJoint3D& joint) {
    releaseJoint(joint);
    std::erase(joints_, &joint);
}

// --- The step -------------------------------------------------------------------------------

void Physics3D::fixedStep(float seconds) {
    sync(true);
    // One exact step of the engine's fixed length: Bullet's own accumulator must never split it.
    world_->stepSimulation(seconds, 1, seconds);
    writeBack();
    collectTriggers();
}

void Physics3D::deliverContacts() {
    triggers_.deliver();
}

void Physics3D::sync(bool beforeStep) {
    boxesByStep_ = beforeStep;
    for (Rigidbody3D* body : bodies_)
        if (body->simulated == body->outOfWorld_) syncSimulated(*body);
    for (Collider3D* collider : colliders_) syncCollider(*collider);
    for (Rigidbody3D* body : bodies_) {
        if (body->outOfWorld_) continue;
        applySettings(*body, false);
        if (body->shapeDirty_) rebuildBodyShape(*body);
        syncBodyPose(*body);
    }
    for (HingeJoint3D* joint : joints_) syncJoint(*joint);
    graveyard_.clear();
    boxesByStep_ = false;
}

Rigidbody3D* Physics3D::findBody(const Collider3D& collider) {
    for (const Object* o = &collider.object(); o; o = o->parent()) {
        for (const auto& component : o->components()) {
            auto* body = dynamic_cast<Rigidbody3D*>(component.get());
            if (body && body->body_) return body;
        }
    }
    return nullptr;
}

Rigidbody3D* Physics3D::cachedBody(Collider3D& c) const {
    // The answer stands while no body has come or gone and no object has changed parents.
    const std::uint64_t hierarchy = c.object().engine().hierarchyVersion();
    if (c.chainBodies_ == bodiesVersion_ && c.chainHierarchy_ == hierarchy) return c.chainBody_;
    c.chainBody_ = findBody(c);
    c.chainBodies_ = bodiesVersion_;
    c.chainHierarchy_ = hierarchy;
    return c.chainBody_;
}

void Physics3D::syncApart() {
    for (Collider3D* collider : colliders_)
        if (collider->builtApart_ || (!collider->built_ && apart(*collider))) syncCollider(*collider);
    graveyard_.clear();
}

void Physics3D::syncSimulated(Rigidbody3D& rb) {
    if (!rb.simulated) {
        releaseJointsOf(rb);
        if (rb.inWorld_) world_->removeRigidBody(rb.body_.get());
        rb.inWorld_ = false;
        rb.body_->clearForces();
        rb.outOfWorld_ = true;
        return;
    }
    rb.outOfWorld_ = false;
    rb.lastPosition_ = rb.transform().position();
    rb.lastRotation_ = rb.transform().rotation();
    const btTransform pose = toBt(rb.lastPosition_, rb.lastRotation_);
    rb.body_->setWorldTransform(pose);
    rb.body_->setInterpolationWorldTransform(pose);
    // Back in through the shape rebuild, after this sync has brought its parts up to date.
    rb.shapeDirty_ = true;
}

void Physics3D::syncCollider(Collider3D& c) {
    Rigidbody3D* attached = cachedBody(c);
    if (attached && attached->outOfWorld_) {
        // Parts already in its shape wait there; anything else leaves the world until it is back.
        if (c.attached_ != attached || c.standalone_) {
            detachCollider(c);
            c.built_ = false;
            c.attached_ = nullptr;
        }
        return;
    }
    const bool part = attached && !c.isTrigger;
    const bool alone = !attached && apart(c);
    const Vec3 scale = c.transform().lossyScale();
    const ShapeKey key = c.shapeKey();
    if (!c.built_ || attached != c.attached_ || key != c.builtKey_ || scale != c.builtScale_ ||
        c.isTrigger != c.builtTrigger_ || c.collisionGroup != c.builtGroup_ || alone != c.builtApart_) {
        detachCollider(c);
        c.built_ = true;
        c.attached_ = attached;
        c.builtKey_ = key;
        c.builtScale_ = scale;
        c.builtTrigger_ = c.isTrigger;
        c.builtGroup_ = c.collisionGroup;
        c.builtApart_ = alone;
        c.shape_ = c.buildShape(scale, part);
        if (!c.shape_) return;
        if (part) {
            c.owner_ = attached;
            attached->parts_.push_back(&c);
            attached->shapeDirty_ = true;
        } else {
            buildStandalone(c);
            return;
        }
    }
    if (!c.owner_) {
        if (c.standalone_) syncStandalonePose(c);
        return;
    }
    // The pose in the body's frame, from local transforms only, so that it stays bit-stable
    // while the body moves and changes only when code moves the collider's object.
    Vec3 position = c.center;
    Quat rotation;
    for (const Object* o = &c.object(); o != &c.owner_->object(); o = o->parent()) {
        const Transform& t = o->transform();
        position = t.localPosition() + t.localRotation() * Vec3::scale(t.localScale(), position);
        rotation = t.localRotation() * rotation;
    }
    position = Vec3::scale(c.owner_->transform().lossyScale(), position);
    if (position != c.partPosition_ || rotation != c.partRotation_) {
        c.partPosition_ = position;
        c.partRotation_ = rotation;
        c.owner_->shapeDirty_ = true;
    }
}

void Physics3D::detachCollider(Collider3D& c) {
    if (c.standalone_) {
        worldOf(c).removeCollisionObject(c.standalone_.get());
        c.standalone_.reset();
    }
    if (c.owner_) {
        std::erase(c.owner_->parts_, &c);
        c.owner_->shapeDirty_ = true;
        c.owner_ = nullptr;
        c.partPosition_ = {};
        c.partRotation_ = {};
    }
    if (c.shape_) graveyard_.push_back(std::move(c.shape_));
}

void Physics3D::buildStandalone(Collider3D& c) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(c.shape_.get());
    object->setUserIndex(kColliderTag);
    object->setUserPointer(&c);
    object->setUserIndex2(c.collisionGroup);
    // A trigger riding on a body moves with it from the start.
    const bool moving = c.moving_ || c.attached_ != nullptr;
    int flags = object->getCollisionFlags();
    flags |= moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    // Static pieces rest like Bullet's static bodies; moving ones and their pairs never sleep.
    object->forceActivationState(moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    (void)c.transform().position();  // so the version recorded below speaks for later moves
    c.lastPosition_ = c.transform().transformPoint(c.center);
    c.lastRotation_ = c.transform().rotation();
    c.lastCenter_ = c.center;
    c.lastVersion_ = c.transform().version();
    object->setWorldTransform(toBt(c.lastPosition_, c.lastRotation_));
    const Filter filter = standaloneFilter(c.isTrigger, moving);
    worldOf(c).addCollisionObject(object.get(), filter.group, filter.mask);
    c.standalone_ = std::move(object);
}

void Physics3D::syncStandalonePose(Collider3D& c) {
    // Brought up to date so that the version tells of any later move up the chain.
    (void)c.transform().position();
    if (c.transform().version() == c.lastVersion_ && c.center == c.lastCenter_) return;
    const Quat rotation = c.transform().rotation();
    const Vec3 position = c.transform().transformPoint(c.center);
    c.lastCenter_ = c.center;
    c.lastVersion_ = c.transform().version();
    if (position == c.lastPosition_ && rotation == c.lastRotation_) return;
    c.lastPosition_ = position;
    c.lastRotation_ = rotation;
    btCollisionObject& object = *c.standalone_;
    object.setWorldTransform(toBt(position, rotation));
    btCollisionWorld& world = worldOf(c);
    if (c.moving_ || c.attached_) {
        if (c.builtApart_ || !boxesByStep_) world.updateSingleAabb(&object);
        return;
    }
    // First move of a static piece: from now on it is a moving collider.
    c.moving_ = true;
    world.removeCollisionObject(&object);
    object.setCollisionFlags((object.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                             btCollisionObject::CF_KINEMATIC_OBJECT);
    object.forceActivationState(DISABLE_DEACTIVATION);
    const Filter filter = standaloneFilter(c.isTrigger, true);
    world.addCollisionObject(&object, filter.group, filter.mask);
}

void Physics3D::rebuildBodyShape(Rigidbody3D& rb) {
    std::sort(rb.parts_.begin(), rb.parts_.end(),
              [](const Collider3D* a, const Collider3D* b) { return a->id_ < b->id_; });
    btCollisionShape* shape = emptyShape_.get();
    std::unique_ptr<btCompoundShape> compound;
    if (rb.parts_.size() == 1 && rb.parts_[0]->partPosition_ == Vec3{} &&
        rb.parts_[0]->partRotation_ == Quat{}) {
        // A lone centred shape needs no compound around it (cheaper contacts).
        shape = rb.parts_[0]->shape_.get();
    } else if (!rb.parts_.empty()) {
        compound = std::make_unique<btCompoundShape>(true, static_cast<int>(rb.parts_.size()));
        for (const Collider3D* p : rb.parts_)
            compound->addChildShape(toBt(p->partPosition_, p->partRotation_), p->shape_.get());
        shape = compound.get();
    }
    // Bullet caches contact algorithms per shape type: a new shape needs the body re-added.
    if (rb.inWorld_) world_->removeRigidBody(rb.body_.get());
    rb.inWorld_ = false;
    rb.body_->setCollisionShape(shape);
    rb.compound_ = std::move(compound);
    updateMass(rb);
    reAdd(rb);
    rb.shapeDirty_ = false;
}

void Physics3D::applySettings(Rigidbody3D& rb, bool force) {
    const Rigidbody3D::Settings want = rb.wanted();
    if (!force && want == rb.applied_) return;
    const bool kinematicChanged = want.isKinematic != rb.applied_.isKinematic;
    const bool groupChanged = want.collisionGroup != rb.applied_.collisionGroup;
    rb.applied_ = want;
    btRigidBody& body = *rb.body_;
    body.setDamping(want.drag, want.angularDrag);
    auto factor = [](bool frozen) { return frozen ? 0.0f : 1.0f; };
    body.setLinearFactor(btVector3(factor(want.freeze[0]), factor(want.freeze[1]), factor(want.freeze[2])));
    body.setAngularFactor(btVector3(factor(want.freeze[3]), factor(want.freeze[4]), factor(want.freeze[5])));
    updateMass(rb);
    body.forceActivationState(want.isKinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    body.activate(true);
    body.setUserIndex2(want.collisionGroup);
    if (kinematicChanged) body.setInterpolationWorldTransform(body.getWorldTransform());
    // The broadphase keeps pairs by filter: a new filter needs the body re-added.
    if ((kinematicChanged || groupChanged) && rb.inWorld_) reAdd(rb);
}

void Physics3D::updateMass(Rigidbody3D& rb) {
    btRigidBody& body = *rb.body_;
    const Rigidbody3D::Settings& s = rb.applied_;
    btCollisionShape* shape = body.getCollisionShape();
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (s.isKinematic) {
        body.setMassProps(0, btVector3(0, 0, 0));
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
        btVector3 inertia(1, 1, 1);
        // A body without colliders turns like a small ball.
        if (rb.parts_.empty())
            inertia *= 0.1f * s.mass;
        else
            shape->calculateLocalInertia(s.mass, inertia);
        body.setMassProps(s.mass, inertia);
    }
    // setMassProps marks a massless body static; the flags above say what it really is.
    body.setCollisionFlags(flags);
    body.updateInertiaTensor();
    body.setGravity(s.useGravity ? toBt(gravity_) : btVector3(0, 0, 0));
    if (s.continuousCollision && !rb.parts_.empty()) {
        btVector3 low, high;
        shape->getAabb(btTransform::getIdentity(), low, high);
        const btVector3 half = (high - low) * 0.5f;
        const float radius = std::min({half.x(), half.y(), half.z()});
        body.setCcdMotionThreshold(radius);
        body.setCcdSweptSphereRadius(radius * 0.9f);
    } else {
        body.setCcdMotionThreshold(0);
        body.setCcdSweptSphereRadius(0);
    }
}

void Physics3D::reAdd(Rigidbody3D& rb) {
    btRigidBody* body = rb.body_.get();
    if (rb.inWorld_) world_->removeRigidBody(body);
    const Filter filter = rb.applied_.isKinematic ? kMovingFilter : kDynamicFilter;
    world_->addRigidBody(body, filter.group, filter.mask);
    rb.inWorld_ = true;
}

void Physics3D::syncBodyPose(Rigidbody3D& rb) {
    const Vec3 position = rb.transform().position();
    const Quat rotation = rb.transform().rotation();
    if (position == rb.lastPosition_ && rotation == rb.lastRotation_) return;
    rb.lastPosition_ = position;
    rb.lastRotation_ = rotation;
    btRigidBody& body = *rb.body_;
    const btTransform pose = toBt(position, rotation);
    body.setWorldTransform(pose);
    // A kinematic body keeps its previous pose as the interpolation pose: Bullet derives the
    // velocity it pushes with from the difference. A dynamic body is teleported.
    if (!rb.applied_.isKinematic) body.setInterpolationWorldTransform(pose);
    body.activate(true);
    if (!boxesByStep_) world_->updateSingleAabb(&body);
}

void Physics3D::writeBack() {
    writeOrder_.clear();
    for (Rigidbody3D* rb : bodies_)
        if (!rb->applied_.isKinematic && rb->inWorld_ && rb->body_->isActive())
            writeOrder_.emplace_back(depthOf(rb->object()), rb);
    // Parents first: writing a parent afterwards would carry an already placed child along.
    std::stable_sort(writeOrder_.begin(), writeOrder_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [depth, rb] : writeOrder_) {
        const btTransform& pose = rb->body_->getWorldTransform();
        rb->transform().setPosition(fromBt(pose.getOrigin()));
        rb->transform().setRotation(fromBt(pose.getRotation()));
    }
    // Read back what the transforms hold, so that only a move by code differs next time.
    for (auto& [depth, rb] : writeOrder_) {
        rb->lastPosition_ = rb->transform().position();
        rb->lastRotation_ = rb->transform().rotation();
    }
}

// --- Joints ---------------------------------------------------------------------------------

void Physics3D::syncJoint(HingeJoint3D& joint) {
    Rigidbody3D* own = joint.own_.get();
    if (!own) {
        own = joint.object().getComponent<Rigidbody3D>();
        joint.own_ = own;
    }
    if (!own || !own->inWorld_) {
        releaseJoint(joint);
        if (!own && !joint.complained_) {
            joint.complained_ = true;
            log::error("HingeJoint3D on \"" + joint.object().path() +
                       "\" needs a Rigidbody3D on the same object");
        }
        return;
    }
    const HingeJoint3D::Settings want = joint.wanted();
    const bool otherReady = want.connected ? want.connected->inWorld_ : !joint.hadConnected_;
    if (joint.broken_ || !otherReady) {
        releaseJoint(joint);
        return;
    }
    if (joint.constraint_ && want == joint.built_ && own == joint.builtOwn_) {
        if (!joint.constraint_->isEnabled()) {
            joint.broken_ = true;
            releaseJoint(joint);
        }
        return;
    }
    releaseJoint(joint);
    // The hinge frame in world space: its z axis is the hinge axis (Bullet's convention). Both
    // bodies get it in their own frames, so the hinge angle starts at zero.
    const Transform& t = joint.transform();
    Vec3 axis = t.transformDirection(want.axis).normalized();
    if (axis == Vec3{}) axis = t.right();
    btVector3 z = toBt(axis), x, y;
    btPlaneSpace1(z, x, y);
    const btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
    const btTransform frame(basis, toBt(t.transformPoint(want.anchor)));
    btRigidBody& a = *own->body_;
    const btTransform frameA = a.getWorldTransform().inverse() * frame;
    if (want.connected) {
        btRigidBody& b = *want.connected->body_;
        const btTransform frameB = b.getWorldTransform().inverse() * frame;
        joint.constraint_ = std::make_unique<btHingeConstraint>(a, b, frameA, frameB);
        joint.hadConnected_ = true;
    } else {
        joint.constraint_ = std::make_unique<btHingeConstraint>(a, frameA);
    }
    if (want.useLimits) joint.constraint_->setLimit(want.minAngle * kDegToRad, want.maxAngle * kDegToRad);
    if (want.breakForce > 0)
        joint.constraint_->setBreakingImpulseThreshold(want.breakForce * Time::kFixedStep);
    world_->addConstraint(joint.constraint_.get(), !want.enableCollision);
    joint.built_ = want;
    joint.builtOwn_ = own;
}

void Physics3D::releaseJoint(HingeJoint3D& joint) {
    if (!joint.constraint_) return;
    world_->removeConstraint(joint.constraint_.get());
    joint.constraint_.reset();
    joint.builtOwn_ = nullptr;
}

void Physics3D::releaseJointsOf(const Rigidbody3D& body) {
    for (HingeJoint3D* joint : joints_)
        if (joint->constraint_ && (joint->builtOwn_ == &body || joint->built_.connected == &body))
            releaseJoint(*joint);
}

// --- Triggers -------------------------------------------------------------------------------

Collider3D* Physics3D::colliderOf(const btCollisionObject* object, int childIndex) const {
    if (object->getUserIndex() == kColliderTag) return static_cast<Collider3D*>(object->getUserPointer());
    if (object->getUserIndex() != kBodyTag) return nullptr;
    const auto* body = static_cast<const Rigidbody3D*>(object->getUserPointer());
    if (!body->compound_) return body->parts_.size() == 1 ? body->parts_[0] : nullptr;
    if (childIndex < 0 || childIndex >= static_cast<int>(body->parts_.size())) return nullptr;
    return body->parts_[childIndex];
}

void Physics3D::collectTriggers() {
    triggers_.beginStep();
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (o0->hasContactResponse() && o1->hasContactResponse()) continue;
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& point = m->getContactPoint(j);
            if (point.getDistance() >= 0) continue;
            Collider3D* c0 = colliderOf(o0, point.m_index0);
            Collider3D* c1 = colliderOf(o1, point.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            // A body's own trigger inside its own shape is no event.
            if (c0->attached_ && c0->attached_ == c1->attached_) continue;
            triggers_.touch(*c0, c0->id_, *c1, c1->id_);
        }
    }
    triggers_.endStep();
}

}  // namespace engine

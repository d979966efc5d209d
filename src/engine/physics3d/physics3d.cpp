/*
 * Keeps a Bullet world and the scene in step: a fixed step syncs components into Bullet, steps
 * once, writes dynamic poses back, then turns overlaps with triggers into pairs that wait for
 * deliverContacts. Registering a collider only lists it as unbuilt, and a new body stays out of
 * the world; the next sync builds shapes and puts bodies in. Sync order matters, because colliders
 * mark their body's shape dirty before the bodies are rebuilt, and joints follow the bodies.
 * Replaced shapes wait in a graveyard until the rebuilds are done. The user index and pointer on a
 * Bullet object lead back to its component.
 */
#include "engine/physics3d/physics3d.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/physics3d/broadphase_filters.h"
#include "engine/physics3d/bullet_convert.h"
#include "engine/physics3d/trigger_pairs.h"

namespace engine {

using bullet::toBt;
using namespace physics3d_detail;

namespace {

// The name a standalone trigger pairs with, or null when it pairs with any collider.
const std::string* triggeredBy(const btCollisionObject& object) {
    // The user index tells which type the user pointer holds, so it must be checked before the
    // cast. Bodies need no such check for names: syncCollider never makes a trigger part of a
    // body's shape.
    if (object.getUserIndex() != kColliderTag) return nullptr;
    const auto* c = static_cast<const Collider3D*>(object.getUserPointer());
    return c->isTrigger && !c->triggeredBy.empty() ? &c->triggeredBy : nullptr;
}

/// Bullet fills a pool for 4096 contact manifolds and as many collision algorithms up front (4.3
/// MB, every page written); a side-view ride keeps a few dozen pairs in contact. Past the pools
/// Bullet takes memory as needed, with the same results.
btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

}  // namespace

// Pairs pass the broadphase group masks, unless both objects carry the same non-zero collision group
// (kept in their second user index), or one is a trigger for another collider's name. Bullet asks
// again at every step for the pairs of every moved box, so this stays cheap.
struct Physics3D::GroupFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        // Both directions must agree. With group 1 and mask 2 against group 2 and mask 1 the pair
        // passes; if the second mask were 2, 1 & 2 gives 0 and the pair is refused.
        if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
            !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
            return false;
        const auto& objectA = *static_cast<const btCollisionObject*>(a->m_clientObject);
        const auto& objectB = *static_cast<const btCollisionObject*>(b->m_clientObject);
        const int group = objectA.getUserIndex2();
        // Group 0 means no group: 0 with 0 still pairs, 3 with 3 does not, 3 with 4 does.
        if (group != 0 && group == objectB.getUserIndex2()) return false;
        const std::string* nameA = triggeredBy(objectA);
        const std::string* nameB = triggeredBy(objectB);
        return (!nameA || bears(objectB, *nameA)) && (!nameB || bears(objectA, *nameB));
    }
};

bool Physics3D::bears(const btCollisionObject& object, const std::string& name) {
    if (object.getUserIndex() == kColliderTag)
        return static_cast<const Collider3D*>(object.getUserPointer())->object().name() == name;
    // A body passes as a whole when a single part bears the name, since the broadphase pairs whole
    // bodies and not their parts. Objects with neither tag are not filtered by name.
    if (object.getUserIndex() != kBodyTag) return true;
    const auto& parts = static_cast<const Rigidbody3D*>(object.getUserPointer())->parts_;
    return std::any_of(parts.begin(), parts.end(),
                       [&](const Collider3D* c) { return c->object().name() == name; });
}

// The worlds keep raw pointers to the dispatcher, broadphases and solver, so those members must
// stay declared before them. The second world shares the dispatcher but has its own broadphase, so
// its objects never pair with those of the main world.
Physics3D::Physics3D()
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>(poolSizes())),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       configuration_.get())),
      emptyShape_(std::make_unique<btCompoundShape>()),
      groupFilter_(std::make_unique<GroupFilter>()),
      apartBroadphase_(std::make_unique<btDbvtBroadphase>()),
      apartWorld_(std::make_unique<btCollisionWorld>(dispatcher_.get(), apartBroadphase_.get(),
                                                     configuration_.get())),
      triggers_(std::make_unique<TriggerPairs>()) {
    world_->setGravity(toBt(gravity_));
    // Static pieces never move and resting bodies keep still, so only active objects need their
    // boxes refreshed each step (moving colliders and kinematic bodies sleep only while they stand
    // still: see restIfStill).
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
        // Runs while the bodies still exist, because detaching edits the owner's part list. The
        // shapes move to the graveyard, so compounds that point at them stay valid until the
        // bodies go below.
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
    triggers_->clear();
    // Reset by hand because the filter callback is declared after the world and would otherwise be
    // destroyed before it, leaving the pair cache with a dangling pointer.
    world_.reset();
    apartWorld_.reset();
}

void Physics3D::keepApart(int layerMask) {
    // Nothing moves yet. The next sync compares this choice with the one each collider was built
    // from and rebuilds those that differ.
    apartLayers_ = layerMask;
}

bool Physics3D::apart(const Collider3D& collider) const {
    const int layer = collider.object().layer();
    // The range check comes first because shifting by a negative count or by 32 and more is
    // undefined. With mask 32, layer 5 gives 32 >> 5 = 1 and is apart; layer 4 gives 2, whose low
    // bit is 0, and is not.
    return layer >= 0 && layer < 32 && ((static_cast<unsigned>(apartLayers_) >> layer) & 1u);
}

btCollisionWorld& Physics3D::worldOf(const Collider3D& collider) const {
    // Goes by the flag the collider was built with, not by the current mask, so that it is removed
    // from the world it was actually put in.
    if (collider.builtFrom_.apart) return *apartWorld_;
    return *world_;
}

void Physics3D::setGravity(Vec3 gravity) {
    gravity_ = gravity;
    world_->setGravity(toBt(gravity));
    // The bodies ignore world gravity, so each gets its own through updateMass, which gives zero
    // to those with useGravity off.
    for (Rigidbody3D* body : bodies_) updateMass(*body);
}

// --- Registration ---------------------------------------------------------------------------

void Physics3D::addBody(Rigidbody3D& rb) {
    // An id is given once and kept when the component joins again, so the order of parts within a
    // shape stays stable. Zero means none given yet.
    if (rb.id_ == 0) rb.id_ = nextId_++;
    engine_ = &rb.object().engine();
    // Mass and shape are placeholders for applySettings and rebuildBodyShape to replace. There is
    // no motion state: poses are set by the sync and read by writeBack.
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, emptyShape_.get());
    rb.body_ = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *rb.body_;
    body.setUserIndex(kBodyTag);
    body.setUserPointer(&rb);
    // Without this flag, adding the body to the world would overwrite its own gravity with the
    // world's.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb.lastPosition_ = rb.transform().position();
    rb.lastRotation_ = rb.transform().rotation();
    const btTransform pose = toBt(rb.lastPosition_, rb.lastRotation_);
    body.setWorldTransform(pose);
    // Both poses must match, or a kinematic body would derive a huge velocity from a jump between
    // the origin and its real place.
    body.setInterpolationWorldTransform(pose);
    rb.parts_.clear();
    // Even a body without colliders needs the rebuild, as that is what puts it into the world.
    rb.shapeDirty_ = true;
    rb.inWorld_ = false;
    rb.outOfWorld_ = false;
    // Settings now, so impulses and velocities given before the first step already count.
    applySettings(rb, true);
    bodies_.push_back(&rb);
    // A new version makes every collider's cached body stale, so the next lookup walks up the
    // parents again.
    ++bodiesVersion_;
    // Colliders below it become its parts at the next sync.
}

void Physics3D::removeBody(Rigidbody3D& rb) {
    releaseJointsOf(rb);
    if (rb.inWorld_) world_->removeRigidBody(rb.body_.get());
    rb.inWorld_ = false;
    for (Collider3D* c : colliders_) {
        // A solid part has this body as owner; a trigger riding on it is only attached. Both are
        // marked unbuilt, so the next sync builds them anew, under a body higher up or standing
        // alone.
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
    engine_ = &collider.object().engine();
    collider.built_ = false;
    colliders_.push_back(&collider);
}

void Physics3D::removeCollider(Collider3D& collider) {
    triggers_->drop(collider.id_);
    // The shape goes to the graveyard instead of being freed, as the owner's compound may point at
    // it until the next sync.
    detachCollider(collider);
    collider.built_ = false;
    collider.attached_ = nullptr;
    std::erase(colliders_, &collider);
}

void Physics3D::colliderDestroyed(Collider3D& collider) {
    triggers_->deliverFor(collider.id_);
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
    // Only poses and pairs are recorded here; handlers run later, from deliverContacts, and not
    // between these steps.
    writeBack();
    collectTriggers();
}

void Physics3D::deliverContacts() {
    triggers_->deliver();
}

void Physics3D::sync(bool beforeStep) {
    boxesByStep_ = beforeStep;
    // Equal flags mean a change is pending: simulated but out of the world goes back in, not
    // simulated but still in comes out. This precedes the colliders, whose sync depends on whether
    // their body is out.
    for (Rigidbody3D* body : bodies_)
        if (body->simulated == body->outOfWorld_) syncSimulated(*body);
    const std::uint64_t hierarchy = engine_ ? engine_->hierarchyVersion() : 0;
    for (Collider3D* collider : colliders_) {
        syncCollider(*collider, hierarchy);
        // Static pieces already sleep, and colliders kept apart are never stepped, so neither
        // needs this.
        if (beforeStep && collider->standalone_ && (collider->moving_ || collider->attached_) &&
            !collider->builtFrom_.apart)
            restIfStill(*collider->standalone_, collider->stillness_, 0);
    }
    for (Rigidbody3D* body : bodies_) {
        if (body->outOfWorld_) continue;
        // Settings come first because re-adding the body picks its filter from them. The pose
        // comes last, as refreshing its box needs the body in the world.
        applySettings(*body, false);
        if (body->shapeDirty_) rebuildBodyShape(*body);
        syncBodyPose(*body);
        // A still kinematic body sleeps only once a whole still step has given it the velocity
        // of standing still.
        if (beforeStep && body->applied_.isKinematic) restIfStill(*body->body_, body->stillness_, 1);
    }
    for (HingeJoint3D* joint : joints_) syncJoint(*joint);
    graveyard_.clear();
    // Cleared so that poses synced outside a step refresh their boxes at once.
    boxesByStep_ = false;
}

Rigidbody3D* Physics3D::findBody(const Collider3D& collider) {
    for (const Object* o = &collider.object(); o; o = o->parent()) {
        for (const auto& component : o->components()) {
            auto* body = dynamic_cast<Rigidbody3D*>(component.get());
            // A component without a Bullet body is not registered and is passed over, so the
            // search goes on upwards. One that is merely not simulated still counts.
            if (body && body->body_) return body;
        }
    }
    return nullptr;
}

Rigidbody3D* Physics3D::cachedBody(const Collider3D& c) const {
    return cachedBody(c, c.object().engine().hierarchyVersion());
}

void Physics3D::syncApart() {
    const std::uint64_t hierarchy = engine_ ? engine_->hierarchyVersion() : 0;
    // A collider already built apart is visited even if its layer has since left the mask, so that
    // it can move to the main world.
    for (Collider3D* collider : colliders_)
        if (collider->builtFrom_.apart || (!collider->built_ && apart(*collider)))
            syncCollider(*collider, hierarchy);
    graveyard_.clear();
}

// --- Resting ---------------------------------------------------------------------------------

void Physics3D::restIfStill(btCollisionObject& object, Stillness& still, int stepsToRest) {
    const bool rest = still.restsThroughStep(stepsToRest);
    const int state = object.getActivationState();
    // The state is forced because Bullet's plain setter refuses to leave DISABLE_DEACTIVATION.
    if (rest && state != ISLAND_SLEEPING)
        object.forceActivationState(ISLAND_SLEEPING);
    else if (!rest && state != DISABLE_DEACTIVATION)
        object.forceActivationState(DISABLE_DEACTIVATION);
}

Stillness* Physics3D::stillnessOf(const btCollisionObject& object) {
    if (object.getUserIndex() == kBodyTag) {
        auto* body = static_cast<Rigidbody3D*>(object.getUserPointer());
        // Dynamic bodies get null, since Bullet decides their sleep itself.
        return body->applied_.isKinematic ? &body->stillness_ : nullptr;
    }
    if (object.getUserIndex() == kColliderTag) {
        auto* collider = static_cast<Collider3D*>(object.getUserPointer());
        return collider->moving_ || collider->attached_ ? &collider->stillness_ : nullptr;
    }
    return nullptr;
}

void Physics3D::stirAround(const btCollisionObject& object, btCollisionWorld& world) {
    struct Stir : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            if (Stillness* still = stillnessOf(*static_cast<const btCollisionObject*>(proxy->m_clientObject)))
                still->stir();
            return true;
        }
    } stir;
    // The handle exists only once the object is in a world, so buildStandalone adds the piece
    // before calling this.
    const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (proxy) world.getBroadphase()->aabbTest(proxy->m_aabbMin, proxy->m_aabbMax, stir);
}

// --- Triggers -------------------------------------------------------------------------------

Collider3D* Physics3D::colliderOf(const btCollisionObject* object, int childIndex) const {
    if (object->getUserIndex() == kColliderTag) return static_cast<Collider3D*>(object->getUserPointer());
    if (object->getUserIndex() != kBodyTag) return nullptr;
    const auto* body = static_cast<const Rigidbody3D*>(object->getUserPointer());
    // Without a compound the shape is the lone part itself, and the child index says nothing.
    if (!body->compound_) return body->parts_.size() == 1 ? body->parts_[0] : nullptr;
    if (childIndex < 0 || childIndex >= static_cast<int>(body->parts_.size())) return nullptr;
    // Child indices match this list because rebuildBodyShape sorts the parts by id and adds them
    // in that order.
    return body->parts_[childIndex];
}

void Physics3D::collectTriggers() {
    triggers_->beginStep();
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        // An awake moving object keeps every dynamic body it is paired with from sleeping.
        for (auto [mover, other] : {std::pair{o0, o1}, std::pair{o1, o0}})
            if (!other->isStaticOrKinematicObject())
                if (Stillness* still = stillnessOf(*mover)) still->touched = true;
        // Only triggers are built without contact response, so two solid objects are skipped here.
        if (o0->hasContactResponse() && o1->hasContactResponse()) continue;
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& point = m->getContactPoint(j);
            // Bullet also keeps points for shapes that are close but apart: a distance of 0.01 is
            // a gap and is skipped, -0.01 is an overlap and counts.
            if (point.getDistance() >= 0) continue;
            // Looked up for each point, since points of one manifold can name different parts of a
            // body.
            Collider3D* c0 = colliderOf(o0, point.m_index0);
            Collider3D* c1 = colliderOf(o1, point.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            // A body's own trigger inside its own shape is no event.
            if (c0->attached_ && c0->attached_ == c1->attached_) continue;
            triggers_->touch(*c0, c0->id_, *c1, c1->id_);
        }
    }
    triggers_->endStep();
}

}  // namespace engine

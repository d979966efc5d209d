// Physics3D: rigid bodies in and out of the Bullet world, their settings, poses and mass.

#include "engine/physics3d/physics3d.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/physics3d/broadphase_filters.h"
#include "engine/physics3d/bullet_convert.h"

namespace engine {

using bullet::fromBt;
using bullet::toBt;
using namespace physics3d_detail;

namespace {

int depthOf(const Object& object) {
    int depth = 0;
    for (const Object* o = object.parent(); o; o = o->parent()) ++depth;
    return depth;
}

}  // namespace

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
    rb.stillness_.stir();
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
    // Back in with new pairs, which an awake object sees at the next step.
    if (rb.applied_.isKinematic) body->forceActivationState(DISABLE_DEACTIVATION);
    rb.stillness_.stir();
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
    rb.stillness_.stir();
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

}  // namespace engine

/*
 * Couples an object's transform to a library body in both directions. Before a step, edits made to
 * the transform and requested moves become body poses or velocities, and pending mass changes are
 * applied; after it, the body's pose is written back to the object. The last written pose is
 * remembered, so that the class can tell someone else's edit from its own write. Without a body,
 * settings and velocities stay in the fields until createBody hands them over.
 */
#include "engine/physics2d/rigidbody2d.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics2d/box2d_glue.h"
#include "engine/physics2d/physics2d.h"

namespace engine {

Rigidbody2D::~Rigidbody2D() {
    // Colliders lose their fixtures but are not rebuilt on another body. After onDisable physics_
    // is already null, so nothing is removed twice.
    if (physics_) physics_->removeBody(*this, false);
}

void Rigidbody2D::onEnable() {
    Physics2D* physics = engine().find<Physics2D>();
    if (!physics) {
        log::error("Rigidbody2D on '" + object().path() + "' found no Physics2D in the engine");
        return;
    }
    physics->addBody(*this);
}

void Rigidbody2D::onDisable() {
    if (physics_) physics_->removeBody(*this, true);
}

void Rigidbody2D::createBody(Physics2D& physics) {
    physics_ = &physics;
    b2BodyDef def;
    def.type = isKinematic_ ? b2_kinematicBody : b2_dynamicBody;
    b2Transform frame = frameOf(transform());
    def.position = frame.p;
    def.angle = frame.q.GetAngle();
    // Either the velocity saved by destroyBody or one set while there was no body. The fields hold
    // degrees, the library radians.
    def.linearVelocity = toB2(velocity_);
    def.angularVelocity = angularVelocity_ * kDegToRad;
    def.linearDamping = drag_;
    def.angularDamping = angularDrag_;
    def.gravityScale = gravityScale_;
    def.fixedRotation = freezeRotation_;
    def.allowSleep = canSleep_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = physics.world().CreateBody(&def);
    heldPosition_ = fromB2(frame.p);
    // Without these records the first beforeStep would take the starting pose for an edit.
    recordWrittenPose();
    recordBodyPose();
    // Colliders attach only after this returns, so the mass has to wait for beforeStep, when the
    // shapes are there.
    massDirty_ = true;
}

void Rigidbody2D::destroyBody() {
    if (!body_) return;
    // Kept so that a body switched off and on again moves on as it was.
    velocity_ = fromB2(body_->GetLinearVelocity());
    angularVelocity_ = body_->GetAngularVelocity() * kRadToDeg;
    // This also destroys the body's joints and fixtures, so the velocities have to be read first.
    physics_->world().DestroyBody(body_);
    body_ = nullptr;
    physics_ = nullptr;
    stepStartVelocity_ = {};
}

void Rigidbody2D::applyMass() {
    massDirty_ = false;
    if (!body_) return;
    // Flagged ahead of the type check, so joints also hear of a switch to kinematic. Their prepare
    // runs later in the same step and calls jointMade.
    for (b2JointEdge* e = body_->GetJointList(); e; e = e->next)
        if (Joint2D* j = jointOf(e->joint)) j->massChanged_ = true;
    if (body_->GetType() != b2_dynamicBody) return;
    body_->ResetMassData();
    b2MassData shapes;
    body_->GetMassData(&shapes);
    // Keep the shapes' spread of mass (inertia about their centroid), scaled to the set mass.
    float centroidal = std::max(0.0f, shapes.I - shapes.mass * b2Dot(shapes.center, shapes.center));
    b2MassData data;
    data.mass = mass_;
    data.center = customCenterOfMass_ ? toB2(mirroredIf(mirrored(), centerOfMass_)) : shapes.center;
    // The library counts inertia about the body's origin, so the centre's offset is taken out
    // above and added back here for the new mass. Shapes of mass 2 with centre (1, 0) and inertia
    // 3 have 1 about their centroid; a set mass of 10 gives 1 * 5 + 10 * 1 = 15.
    data.I = centroidal * (mass_ / shapes.mass) + mass_ * b2Dot(data.center, data.center);
    body_->SetMassData(&data);
    body_->SetAwake(true);
}

void Rigidbody2D::recordWrittenPose() {
    writtenPosition_ = transform().position();
    writtenRotation_ = transform().rotation();
}

void Rigidbody2D::recordBodyPose() {
    const b2Transform& pose = body_->GetTransform();
    writtenBodyPosition_ = fromB2(pose.p);
    writtenBodyTurn_ = {pose.q.c, pose.q.s};
}

void Rigidbody2D::teleportFromTransform() {
    Vec3 p = transform().position();
    Quat q = transform().rotation();
    // The comparison is exact because the record was read back from the transform itself. A change
    // in z alone does not count, as the body has no depth.
    if (p.x == writtenPosition_.x && p.y == writtenPosition_.y && q == writtenRotation_) return;
    if (isKinematic_ && followsTransform_) {
        // Reached by the end of this step; the turn goes the short way round from the body's
        // unwrapped angle.
        const float angle = body_->GetAngle();
        movePosition_ = Vec2{p.x, p.y};
        // From a body at 350 degrees to an object at 10, the difference of -340 becomes +20, so
        // the target is 370 and not a turn back through 340 degrees.
        moveRotation_ = (angle + std::remainder(zAngle(q) - angle, 2 * b2_pi)) * kRadToDeg;
    } else {
        // The velocity is kept. SetTransform does not wake a body, and the held position moves
        // along so that a frozen axis does not pull the body back to its old place.
        body_->SetTransform({p.x, p.y}, zAngle(q));
        body_->SetAwake(true);
        heldPosition_ = {p.x, p.y};
    }
    writtenPosition_ = p;
    writtenRotation_ = q;
}

void Rigidbody2D::beforeStep(float seconds) {
    // Has to come first, since it may set the move targets read below.
    teleportFromTransform();
    if (massDirty_) applyMass();
    b2Vec2 v = body_->GetLinearVelocity();
    float w = body_->GetAngularVelocity();
    // Kept past afterStep, which clears the targets, so that sleepSettled does not count a
    // kinematic body under such a move as resting.
    movedByCode_ = movePosition_ || moveRotation_;
    if (movedByCode_) {
        // Remembered so the move's velocity lasts one step only.
        velocity_ = fromB2(v);
        angularVelocity_ = w * kRadToDeg;
        // The speed that covers the distance in exactly one step: from x = 1 to x = 1.5 in 0.02 s
        // it is 25 per second.
        if (movePosition_) v = (1 / seconds) * (toB2(*movePosition_) - body_->GetPosition());
        if (moveRotation_) w = (*moveRotation_ * kDegToRad - body_->GetAngle()) / seconds;
    }
    // Done after the move's velocity is worked out, so a move along a frozen axis is dropped too.
    // The library's fixed rotation stops only torques and impulses, hence the separate case for
    // kinematic bodies.
    if (freezePositionX_) v.x = 0;
    if (freezePositionY_) v.y = 0;
    if (freezeRotation_ && isKinematic_) w = 0;
    setBodyVelocity(fromB2(v), w);
    // Recorded before the solver runs, because contacts change the velocity during the step.
    stepStartVelocity_ = fromB2(v);
}

// The solver knows nothing of frozen axes, so contacts and joints can still push a body along one.
// The drift is undone after the step and the speed gained on that axis is removed.
void Rigidbody2D::holdFrozenAxes() {
    if (!freezePositionX_ && !freezePositionY_) return;
    b2Vec2 p = body_->GetPosition();
    b2Vec2 held = p;
    b2Vec2 v = body_->GetLinearVelocity();
    if (freezePositionX_) {
        held.x = heldPosition_.x;
        v.x = 0;
    }
    if (freezePositionY_) {
        held.y = heldPosition_.y;
        v.y = 0;
    }
    if (held.x != p.x || held.y != p.y) body_->SetTransform(held, body_->GetAngle());
    setBodyVelocity(fromB2(v), body_->GetAngularVelocity());
}

void Rigidbody2D::setBodyVelocity(Vec2 velocity, float w) {
    const b2Vec2 v = toB2(velocity);
    // Setting a velocity wakes the body and restarts its count toward sleep, so only a real
    // change is passed on: a body settling at rest must be left to fall asleep.
    const b2Vec2 now = body_->GetLinearVelocity();
    if (v.x != now.x || v.y != now.y) body_->SetLinearVelocity(v);
    if (w != body_->GetAngularVelocity()) body_->SetAngularVelocity(w);
}

void Rigidbody2D::afterStep() {
    holdFrozenAxes();
    if (movePosition_ || moveRotation_) {
        setBodyVelocity(velocity_, angularVelocity_ * kDegToRad);
        movePosition_.reset();
        moveRotation_.reset();
    }
    // A sleeping body leaves its object as the last write did. (Writing an unchanged pose again
    // is not a no-op for a turned-round object, whose Euler angles are read back each time.)
    const b2Transform& pose = body_->GetTransform();
    // Being asleep is not enough to skip the write: movePosition can shift a sleeping body without
    // waking it, and the object must still follow.
    if (!body_->IsAwake() && fromB2(pose.p) == writtenBodyPosition_ &&
        Vec2{pose.q.c, pose.q.s} == writtenBodyTurn_)
        return;
    writePose(transform(), pose);
    recordBodyPose();
    // Read back after the write, so the next beforeStep compares with what the transform really
    // returns, rounding included.
    recordWrittenPose();
}

void Rigidbody2D::setCanSleep(bool canSleep) {
    canSleep_ = canSleep;
    if (body_) body_->SetSleepingAllowed(canSleep);
}

bool Rigidbody2D::sleeping() const {
    return body_ && !body_->IsAwake();
}

void Rigidbody2D::setKinematic(bool kinematic) {
    isKinematic_ = kinematic;
    if (!body_) return;
    // Changing the type makes the library recompute the mass from the shapes, so the set mass has
    // to be applied again.
    body_->SetType(kinematic ? b2_kinematicBody : b2_dynamicBody);
    massDirty_ = true;
}

void Rigidbody2D::setMass(float kilograms) {
    // Written as a negated comparison so that NaN is refused too. The old mass stays in force.
    if (!(kilograms > 0) || !std::isfinite(kilograms)) {
        log::error("Rigidbody2D on '" + object().path() + "': mass must be above zero, not " +
                   std::to_string(kilograms));
        return;
    }
    mass_ = kilograms;
    massDirty_ = true;
}

void Rigidbody2D::setGravityScale(float scale) {
    gravityScale_ = scale;
    if (!body_) return;
    body_->SetGravityScale(scale);
    // Gravity does not act on a sleeping body, so without this the new scale would go unnoticed.
    body_->SetAwake(true);
}

void Rigidbody2D::setDrag(float perSecond) {
    drag_ = perSecond;
    if (body_) body_->SetLinearDamping(perSecond);
}

void Rigidbody2D::setAngularDrag(float perSecond) {
    angularDrag_ = perSecond;
    if (body_) body_->SetAngularDamping(perSecond);
}

Vec2 Rigidbody2D::centerOfMass() const {
    if (customCenterOfMass_) return centerOfMass_;
    // The library's centre is mirrored back into the object's own frame. Without a body the
    // shapes' centre is not known, and the answer is zero.
    return body_ ? mirroredIf(mirrored(), fromB2(body_->GetLocalCenter())) : Vec2{};
}

bool Rigidbody2D::mirrored() const {
    return isMirrored(transform().rotation());
}

void Rigidbody2D::setCenterOfMass(Vec2 local) {
    centerOfMass_ = local;
    customCenterOfMass_ = true;
    massDirty_ = true;
}

void Rigidbody2D::resetCenterOfMass() {
    customCenterOfMass_ = false;
    massDirty_ = true;
}

Vec2 Rigidbody2D::worldCenterOfMass() const {
    // Mirrors the centre into the library's frame again, undoing what centerOfMass did for a
    // turned-round object.
    b2Vec2 local = toB2(mirroredIf(mirrored(), centerOfMass()));
    if (body_) return fromB2(body_->GetWorldPoint(local));
    return fromB2(b2Mul(frameOf(transform()), local));
}

RigidbodyConstraints2D Rigidbody2D::constraints() const {
    auto flag = [](bool on, RigidbodyConstraints2D f) { return on ? f : RigidbodyConstraints2D::None; };
    return flag(freezePositionX_, RigidbodyConstraints2D::FreezePositionX) |
           flag(freezePositionY_, RigidbodyConstraints2D::FreezePositionY) |
           flag(freezeRotation_, RigidbodyConstraints2D::FreezeRotation);
}

void Rigidbody2D::setConstraints(RigidbodyConstraints2D constraints) {
    freezePositionX_ = hasFlag(constraints, RigidbodyConstraints2D::FreezePositionX);
    freezePositionY_ = hasFlag(constraints, RigidbodyConstraints2D::FreezePositionY);
    bool freezeRotation = hasFlag(constraints, RigidbodyConstraints2D::FreezeRotation);
    if (!body_) {
        freezeRotation_ = freezeRotation;
        return;
    }
    // Frozen axes are held where the body stands at this call, not where it was when they were
    // first frozen.
    heldPosition_ = fromB2(body_->GetPosition());
    body_->SetAwake(true);
    if (freezeRotation != freezeRotation_) {
        freezeRotation_ = freezeRotation;
        // Resets the mass data, which must be set again.
        body_->SetFixedRotation(freezeRotation);
        massDirty_ = true;
    }
}

Vec2 Rigidbody2D::velocity() const {
    return body_ ? fromB2(body_->GetLinearVelocity()) : velocity_;
}

void Rigidbody2D::setVelocity(Vec2 unitsPerSecond) {
    // With a body, velocity_ is left alone: beforeStep and afterStep use it to carry the velocity
    // across a move.
    if (body_)
        body_->SetLinearVelocity(toB2(unitsPerSecond));
    else
        velocity_ = unitsPerSecond;
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * kRadToDeg : angularVelocity_;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
    if (body_)
        body_->SetAngularVelocity(degreesPerSecond * kDegToRad);
    else
        angularVelocity_ = degreesPerSecond;
}

void Rigidbody2D::addForce(Vec2 force, ForceMode2D mode) {
    // Without a body the push is lost, not stored. A force acts over the coming step, while an
    // impulse changes the velocity at once; both wake the body and affect dynamic bodies only.
    if (!body_) return;
    if (mode == ForceMode2D::Force)
        body_->ApplyForceToCenter(toB2(force), true);
    else
        body_->ApplyLinearImpulseToCenter(toB2(force), true);
}

void Rigidbody2D::addForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode) {
    if (!body_) return;
    // Off the centre of mass this also turns the body: a force of (0, 2) applied 3 to the right of
    // it adds a torque of 6.
    if (mode == ForceMode2D::Force)
        body_->ApplyForce(toB2(force), toB2(worldPoint), true);
    else
        body_->ApplyLinearImpulse(toB2(force), toB2(worldPoint), true);
}

void Rigidbody2D::addTorque(float torque, ForceMode2D mode) {
    if (!body_) return;
    if (mode == ForceMode2D::Force)
        body_->ApplyTorque(torque, true);
    else
        body_->ApplyAngularImpulse(torque, true);
}

Vec2 Rigidbody2D::position() const {
    if (body_) return fromB2(body_->GetPosition());
    Vec3 p = transform().position();
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
    // The body's angle is not wrapped, so after full turns it can lie beyond 360.
    return (body_ ? body_->GetAngle() : zAngle(transform().rotation())) * kRadToDeg;
}

void Rigidbody2D::movePosition(Vec2 world) {
    // A dynamic body jumps at once. Otherwise the target waits for the next beforeStep, which
    // turns it into a velocity, and a later call before then replaces it.
    if (body_ && !isKinematic_) {
        body_->SetTransform(toB2(world), body_->GetAngle());
        heldPosition_ = world;
        return;
    }
    movePosition_ = world;
}

void Rigidbody2D::moveRotation(float degrees) {
    if (body_ && !isKinematic_) {
        body_->SetTransform(body_->GetPosition(), degrees * kDegToRad);
        return;
    }
    // Taken as an unwrapped angle: a kinematic body at 350 degrees sent to 10 turns back through
    // 340, unlike an edit of the transform.
    moveRotation_ = degrees;
}

}  // namespace engine

/*
 * Keeps a Box2D fixture in line with a collider's settings, scale and place. Enabling registers
 * the collider with the physics; build then puts its fixture on the nearest body up the parent
 * chain, or on a static body of its own. Shape changes go through rebuild, while trigger, density,
 * friction and bounciness are written to the existing fixture. beforeStep picks up changes of
 * scale and moves of static colliders.
 */
#include "engine/physics2d/collider2d.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/subsystem_link.h"
#include "engine/physics2d/box2d_glue.h"
#include "engine/physics2d/physics2d.h"

namespace engine {

Collider2D::~Collider2D() {
    if (physics_) physics_->removeCollider(*this, false);
}

void Collider2D::onEnable() {
    attachToSubsystem(physics_, *this, "2D physics",
                      [this](Physics2D& physics) { physics.addCollider(*this); });
}

void Collider2D::onDisable() {
    detachFromSubsystem(physics_, [this](Physics2D& physics) { physics.removeCollider(*this, true); });
}

// A Rigidbody2D whose body_ is null is passed over, and the search goes on to the parents.
Rigidbody2D* Collider2D::findBody() const {
    for (const Object* o = &object(); o; o = o->parent())
        for (const auto& c : o->components())
            if (auto* body = dynamic_cast<Rigidbody2D*>(c.get()); body && body->body_) return body;
    return nullptr;
}

// The fixture goes before the static body, because destroying a Box2D body frees its fixtures too.
// Clearing the pointers makes a second call harmless.
void Collider2D::destroyFixture() {
    if (physics_) {
        if (fixture_) fixture_->GetBody()->DestroyFixture(fixture_);
        if (staticBody_) physics_->world().DestroyBody(staticBody_);
    }
    if (attached_) attached_->massDirty_ = true;
    fixture_ = nullptr;
    staticBody_ = nullptr;
    attached_ = nullptr;
}

void Collider2D::build() {
    destroyFixture();
    if (!physics_) return;
    attached_ = findBody();
    // Stored before the shape is made, so a scale that yields no shape is not tried again by every
    // beforeStep, only after it changes.
    builtScale_ = transform().lossyScale();
    b2Transform frame = attached_ ? frameOf(attached_->transform()) : frameOf(transform());
    std::unique_ptr<b2Shape> shape = makeShape(ShapeFrame{transform(), frame, builtScale_});
    // From here on attached_ may be set while fixture_ is null, which is why the other methods
    // test fixture_ itself.
    if (!shape) return;

    b2Body* holder = attached_ ? attached_->body_ : nullptr;
    if (!holder) {
        b2BodyDef def;
        def.position = frame.p;
        def.angle = frame.q.GetAngle();
        staticBody_ = physics_->world().CreateBody(&def);
        staticPosition_ = transform().position();
        staticRotation_ = transform().rotation();
        holder = staticBody_;
    }
    b2FixtureDef def;
    def.shape = shape.get();
    def.density = density_;
    def.friction = friction_;
    def.restitution = bounciness_;
    def.isSensor = isTrigger_;
    // colliderOf reads this pointer back to get from a fixture to its collider.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    // Box2D clones the shape, so `shape` may be freed when this method returns.
    fixture_ = holder->CreateFixture(&def);
    hadShape_ = true;
    physics_->wakeAround(*fixture_);
    // The set mass stays; only its spread over the shapes changes.
    if (attached_) attached_->massDirty_ = true;
}

void Collider2D::rebuild() {
    if (physics_) build();
}

void Collider2D::beforeStep() {
    if (transform().lossyScale() != builtScale_) {
        build();
        return;
    }
    if (!staticBody_) return;
    Vec3 p = transform().position();
    Quat q = transform().rotation();
    if (p == staticPosition_ && q == staticRotation_) return;
    // Called before and after the move, so that the surroundings of both the old and the new place
    // are covered.
    if (fixture_) physics_->wakeAround(*fixture_);
    staticBody_->SetTransform({p.x, p.y}, zAngle(q));
    if (fixture_) physics_->wakeAround(*fixture_);
    staticPosition_ = p;
    staticRotation_ = q;
}

void Collider2D::reportBadShape(const char* what) const {
    const std::string message =
        std::string(typeName()) + " on '" + object().path() + "': " + what + "; it has no shape";
    // A collider that never had a shape is broken content, and ground without one would leave
    // nothing to ride on; one that had a shape and lost it (scaled to nothing) just stops colliding.
    if (hadShape_)
        log::error(message);
    else
        engine().fail(message);
}

void Collider2D::setTrigger(bool trigger) {
    isTrigger_ = trigger;
    if (fixture_) fixture_->SetSensor(trigger);
}

void Collider2D::setOffset(Vec2 local) {
    offset_ = local;
    rebuild();
}

void Collider2D::setDensity(float density) {
    density_ = density;
    if (!fixture_) return;
    fixture_->SetDensity(density);
    // SetDensity leaves the body's mass data as it was, so the body is marked for a new
    // calculation.
    if (attached_) attached_->massDirty_ = true;
}

void Collider2D::setFriction(float friction) {
    friction_ = friction;
    if (fixture_) fixture_->SetFriction(friction);
}

void Collider2D::setBounciness(float bounciness) {
    bounciness_ = bounciness;
    if (fixture_) fixture_->SetRestitution(bounciness);
}

}  // namespace engine

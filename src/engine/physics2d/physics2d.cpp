#include "engine/physics2d/physics2d.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics2d/box2d_glue.h"
#include "engine/physics2d/contact_tracker2d.h"

namespace engine {

/// Hears of joints and fixtures the library destroys along with a body, so no component keeps a
/// dangling handle.
class Physics2D::Listener : public b2DestructionListener {
public:
    // Box2D calls these only for what goes implicitly with a body; code that destroys a joint or
    // fixture directly must clear the handle itself.
    void SayGoodbye(b2Joint* joint) override {
        if (Joint2D* j = jointOf(joint)) j->joint_ = nullptr;
    }
    void SayGoodbye(b2Fixture* fixture) override {
        if (Collider2D* c = colliderOf(fixture)) c->fixture_ = nullptr;
    }
};

Physics2D::Physics2D()
    : world_(std::make_unique<b2World>(b2Vec2(0, -9.81f))),
      listener_(std::make_unique<Listener>()),
      contacts_(std::make_unique<ContactTracker2D>()) {
    world_->SetDestructionListener(listener_.get());
    // Props at rest (a crate, a lift between trips, a settled deck) sleep and cost nothing. A sleeping
    // body notices only bodies that are awake, so whatever moves one without the library's help
    // (a teleport, a changed shape, a static collider moved or removed) wakes it.
    b2BodyDef def;
    ground_ = world_->CreateBody(&def);
}

Physics2D::~Physics2D() {
    // Components may outlive the world (the engine tears scenes down last): cut them loose.
    for (Joint2D* j : joints_) {
        j->joint_ = nullptr;
        j->physics_ = nullptr;
    }
    for (Collider2D* c : colliders_) {
        c->fixture_ = nullptr;
        c->staticBody_ = nullptr;
        c->attached_ = nullptr;
        c->physics_ = nullptr;
    }
    for (Rigidbody2D* b : bodies_) {
        b->body_ = nullptr;
        b->physics_ = nullptr;
    }
    // listener_ is declared after world_ and so is destroyed before it; the world must not be left
    // pointing at it.
    world_->SetDestructionListener(nullptr);
}

Vec2 Physics2D::gravity() const {
    return fromB2(world_->GetGravity());
}
void Physics2D::setGravity(Vec2 gravity) {
    world_->SetGravity(toB2(gravity));
}

void Physics2D::fixedStep(float seconds) {
    for (Collider2D* c : colliders_) c->beforeStep();
    for (Rigidbody2D* b : bodies_) b->beforeStep(seconds);
    for (Joint2D* j : joints_) j->prepare();
    world_->Step(seconds, kVelocityIterations, kPositionIterations);
    for (Rigidbody2D* b : bodies_) b->afterStep();
    contacts_->collect(*world_);
    sleepSettled(seconds);
}

void Physics2D::sleepSettled(float seconds) {
    for (Rigidbody2D* r : bodies_) {
        const b2Body& b = *r->body_;
        const float v2 = b.GetLinearVelocity().LengthSquared(), w = std::fabs(b.GetAngularVelocity());
        // A kinematic body counts as resting only when it stands quite still: a slow lift is moving.
        const bool still = b.GetType() == b2_dynamicBody ? v2 < kRestSpeed * kRestSpeed && w < kRestTurn
                                                         : v2 == 0 && w == 0 && !r->movedByCode_;
        r->restSeconds_ = still && b.IsAwake() && b.IsSleepingAllowed() ? r->restSeconds_ + seconds : 0;
    }
    // A group sleeps whole or not at all: whatever is linked or touching (static ground aside)
    // would wake the rest at the next step.
    std::vector<b2Body*> group;
    auto resting = [](b2Body& b) {
        const auto* r = reinterpret_cast<const Rigidbody2D*>(b.GetUserData().pointer);
        return r && r->restSeconds_ >= kTimeToRest;
    };
    for (Rigidbody2D* r : bodies_) {
        if (!r->body_->IsAwake() || !resting(*r->body_)) continue;
        group.assign(1, r->body_);
        bool settled = true;
        for (std::size_t i = 0; i < group.size() && settled; ++i) {
            auto visit = [&](b2Body* other) {
                if (other->GetType() == b2_staticBody || !other->IsAwake()) return;
                if (std::find(group.begin(), group.end(), other) != group.end()) return;
                settled = settled && resting(*other);
                group.push_back(other);
            };
            for (b2JointEdge* j = group[i]->GetJointList(); j; j = j->next) visit(j->other);
            for (b2ContactEdge* c = group[i]->GetContactList(); c; c = c->next)
                if (c->contact->IsTouching() && !c->contact->GetFixtureA()->IsSensor() &&
                    !c->contact->GetFixtureB()->IsSensor())
                    visit(c->other);
        }
        if (settled)
            for (b2Body* b : group) b->SetAwake(false);
    }
}

void Physics2D::wakeAround(const b2Fixture& fixture) {
    struct Waker : b2QueryCallback {
        bool ReportFixture(b2Fixture* f) override {
            f->GetBody()->SetAwake(true);
            return true;
        }
    } waker;
    for (int child = 0; child < fixture.GetShape()->GetChildCount(); ++child)
        world_->QueryAABB(&waker, fixture.GetAABB(child));
}

void Physics2D::deliverContacts() {
    contacts_->deliver();
}

void Physics2D::addBody(Rigidbody2D& body) {
    bodies_.push_back(&body);
    body.createBody(*this);
    reattachBelow(body.object());
}

void Physics2D::removeBody(Rigidbody2D& body, bool reattach) {
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &body), bodies_.end());
    // Joints on the body go with it (the listener clears them); its colliders move to the next
    // body up, or become static.
    std::vector<Collider2D*> moved;
    for (Collider2D* c : colliders_)
        if (c->attached_ == &body) {
            c->destroyFixture();
            moved.push_back(c);
        }
    body.destroyBody();
    // Rebuilding waits until the body is gone and off the list, so the colliders cannot end up on
    // it again.
    if (reattach)
        for (Collider2D* c : moved) c->build();
}

void Physics2D::reattachBelow(const Object& root) {
    for (Collider2D* c : colliders_)
        if (c->object().isDescendantOf(root) && c->findBody() != c->attached_) c->build();
}

void Physics2D::addCollider(Collider2D& collider) {
    // Zero means no id yet. A collider that leaves and comes back keeps its first id.
    if (collider.id_ == 0) collider.id_ = nextColliderId_++;
    colliders_.push_back(&collider);
    collider.build();
}

void Physics2D::removeCollider(Collider2D& collider, bool reportExits) {
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &collider), colliders_.end());
    collider.destroyFixture();
    contacts_->colliderRemoved(collider, reportExits);
}

// Only lists the joint; prepare makes it in the next fixedStep.
void Physics2D::addJoint(Joint2D& joint) {
    joints_.push_back(&joint);
}

void Physics2D::removeJoint(Joint2D& joint) {
    joints_.erase(std::remove(joints_.begin(), joints_.end(), &joint), joints_.end());
    joint.destroyJoint();
}

std::optional<RaycastHit2D> Physics2D::raycast(Vec2 origin, Vec2 direction, float distance, int layerMask,
                                               bool hitTriggers) const {
    float length = direction.length();
    // Written as negated comparisons so that NaN is turned away along with zero and negative
    // values.
    if (!(length > 0) || !(distance > 0) || !std::isfinite(distance)) return std::nullopt;

    struct Closest : b2RayCastCallback {
        int mask = kAllLayers;
        bool triggers = false;
        b2Fixture* fixture = nullptr;
        b2Vec2 point, normal;
        float fraction = 1;
        float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float t) override {
            Collider2D* c = colliderOf(f);
            // Returning -1 makes Box2D carry on as if the fixture were not there. The & 31 keeps
            // the shift within an int; layer 3 tests mask bit 8.
            if (!c || (f->IsSensor() && !triggers) || !(mask & (1 << (c->object().layer() & 31)))) return -1;
            // Clipping the ray to each report leaves the nearest for last, whatever the order.
            fixture = f;
            point = p;
            normal = n;
            fraction = t;
            return t;
        }
    } closest;
    closest.mask = layerMask;
    closest.triggers = hitTriggers;
    // Direction (0, 2) and distance 10 give a factor of 5 and an end 10 above the origin; a hit at
    // fraction 0.25 is then reported at distance 2.5.
    Vec2 end = origin + direction * (distance / length);
    world_->RayCast(&closest, toB2(origin), toB2(end));
    if (!closest.fixture) return std::nullopt;
    return RaycastHit2D{colliderOf(closest.fixture), fromB2(closest.point), fromB2(closest.normal),
                        closest.fraction * distance, closest.fraction};
}

}  // namespace engine

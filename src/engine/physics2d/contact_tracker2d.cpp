#include "engine/physics2d/contact_tracker2d.h"

#include <algorithm>

#include "engine/physics2d/box2d_glue.h"

namespace engine {

namespace {


void collectBehaviours(const Object& object, std::vector<Ref<Behaviour>>& into) {
    for (const auto& c : object.components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) into.emplace_back(b);
}

}  // namespace

void ContactTracker2D::collect(b2World& world) {
    scratch_.clear();
    for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
        if (!c->IsTouching()) continue;
        b2Fixture* fa = c->GetFixtureA();
        b2Fixture* fb = c->GetFixtureB();
        Collider2D* ca = colliderOf(fa);
        Collider2D* cb = colliderOf(fb);
        if (!ca || !cb) continue;
        bool swapped = cb->id() < ca->id();
        if (swapped) {
            std::swap(ca, cb);
            std::swap(fa, fb);
        }
        Pair pair;
        pair.low = ca->id();
        pair.high = cb->id();
        pair.a = ca;
        pair.b = cb;
        pair.trigger = fa->IsSensor() || fb->IsSensor();
        if (!pair.trigger) {
            pair.relativeVelocity = stepStartVelocity(*cb) - stepStartVelocity(*ca);
            b2WorldManifold manifold;
            c->GetWorldManifold(&manifold);
            // The library's normal runs from its fixture A to B; ours from a to b.
            Vec2 normal = fromB2(manifold.normal);
            if (swapped) normal = -normal;
            for (int i = 0; i < c->GetManifold()->pointCount; ++i)
                pair.points.push_back({fromB2(manifold.points[i]), normal});
        }
        scratch_.push_back(std::move(pair));
    }
    std::sort(scratch_.begin(), scratch_.end());
    // One pair per collider pair: a shape touching several chain segments gathers their points.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < scratch_.size(); ++i) {
        if (kept > 0 && !(scratch_[kept - 1] < scratch_[i])) {
            auto& points = scratch_[kept - 1].points;
            points.insert(points.end(), scratch_[i].points.begin(), scratch_[i].points.end());
        } else {
            if (kept != i) scratch_[kept] = std::move(scratch_[i]);
            ++kept;
        }
    }
    scratch_.resize(kept);

    std::size_t i = 0, j = 0;
    while (i < current_.size() || j < scratch_.size()) {
        if (j == scratch_.size() || (i < current_.size() && current_[i] < scratch_[j])) {
            events_.push_back({Kind::Exit, current_[i++]});
        } else if (i == current_.size() || scratch_[j] < current_[i]) {
            events_.push_back({Kind::Enter, scratch_[j++]});
        } else {
            events_.push_back({Kind::Stay, scratch_[j++]});
            ++i;
        }
    }
    current_.swap(scratch_);
}

void ContactTracker2D::colliderRemoved(const Collider2D& collider, bool report) {
    std::uint64_t id = collider.id();
    auto gone = [id](const Pair& p) { return p.low == id || p.high == id; };
    if (report)
        for (const Pair& p : current_)
            if (gone(p)) exits_.push_back({Kind::Exit, p});
    current_.erase(std::remove_if(current_.begin(), current_.end(), gone), current_.end());
    if (!delivering_ && !exits_.empty()) {
        delivering_ = true;
        drainExits();
        delivering_ = false;
    }
}

void ContactTracker2D::deliver() {
    if (delivering_) return;
    delivering_ = true;
    std::vector<Event> events;
    events.swap(events_);
    for (const Event& e : events) {
        // A callback may have disabled a collider of a later pair; that pair has had its exit.
        if (e.kind == Kind::Exit || touching(e.pair)) dispatch(e);
        drainExits();
    }
    delivering_ = false;
}

Vec2 ContactTracker2D::stepStartVelocity(const Collider2D& c) {
    return c.attachedRigidbody() ? c.attachedRigidbody()->stepStartVelocity_ : Vec2{};
}

bool ContactTracker2D::touching(const Pair& pair) const {
    return std::binary_search(current_.begin(), current_.end(), pair);
}

void ContactTracker2D::drainExits() {
    while (!exits_.empty()) {
        std::vector<Event> batch;
        batch.swap(exits_);
        for (const Event& e : batch) dispatch(e);
    }
}

void ContactTracker2D::dispatch(const Event& event) {
    if (Collider2D* a = event.pair.a.get(); a && event.pair.b) deliverTo(*a, *event.pair.b, event, true);
    if (Collider2D* b = event.pair.b.get(); b && event.pair.a) deliverTo(*b, *event.pair.a, event, false);
}

void ContactTracker2D::deliverTo(Collider2D& receiver, Collider2D& other, const Event& event, bool receiverIsA) {
    std::vector<Ref<Behaviour>> targets;
    collectBehaviours(receiver.object(), targets);
    Rigidbody2D* body = receiver.attachedRigidbody();
    if (body && &body->object() != &receiver.object()) collectBehaviours(body->object(), targets);
    if (targets.empty()) return;

    Ref<Collider2D> otherRef(other);
    if (event.pair.trigger) {
        for (const Ref<Behaviour>& t : targets) {
            Behaviour* b = t.get();
            if (!b || !b->isActiveAndEnabled() || !otherRef) continue;
            switch (event.kind) {
                case Kind::Enter: b->onTriggerEnter2D(other); break;
                case Kind::Stay: b->onTriggerStay2D(other); break;
                case Kind::Exit: b->onTriggerExit2D(other); break;
            }
        }
        return;
    }

    Collision2D collision;
    collision.collider = &other;
    collision.otherCollider = &receiver;
    collision.rigidbody = other.attachedRigidbody();
    collision.otherRigidbody = body;
    collision.relativeVelocity = receiverIsA ? event.pair.relativeVelocity : -event.pair.relativeVelocity;
    if (event.kind != Kind::Exit) {
        collision.contacts = event.pair.points;
        if (receiverIsA)
            for (ContactPoint2D& p : collision.contacts) p.normal = -p.normal;
    }
    for (const Ref<Behaviour>& t : targets) {
        Behaviour* b = t.get();
        if (!b || !b->isActiveAndEnabled() || !otherRef) continue;
        switch (event.kind) {
            case Kind::Enter: b->onCollisionEnter2D(collision); break;
            case Kind::Stay: b->onCollisionStay2D(collision); break;
            case Kind::Exit: b->onCollisionExit2D(collision); break;
        }
    }
}

}  // namespace engine

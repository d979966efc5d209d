/*
 * Compares the colliders touching after this step with those of the step before and turns the
 * result into enter, stay and exit callbacks. collect() merges contacts into sorted pairs and
 * queues the events, and deliver() plays them in order. Callbacks may remove colliders meanwhile,
 * so Enter and Stay events look their pair up again in current_. colliderRemoved() puts its exits
 * in exits_, which is drained after each event, or at once when no delivery is under way.
 */
#include "engine/physics2d/contact_tracker2d.h"

#include <algorithm>

#include "engine/physics2d/box2d_glue.h"

namespace engine {

// Ids come first, so all touches of one pair end up side by side; collect() relies on this to
// merge them by looking only at the last pair.
bool ContactTracker2D::Touch::operator<(const Touch& o) const {
    if (low != o.low) return low < o.low;
    if (high != o.high) return high < o.high;
    if (childLow != o.childLow) return childLow < o.childLow;
    return childHigh < o.childHigh;
}

bool ContactTracker2D::hasReceivers(Collider2D& c) {
    if (!c.receivers_.of(c.object()).empty()) return true;
    Rigidbody2D* body = c.attachedRigidbody();
    // The body's object is asked only when it is not the collider's own, whose list was checked
    // above.
    return body && &body->object() != &c.object() && !body->receivers_.of(body->object()).empty();
}

// A collider without a body counts as standing still. The speed from before the step is used
// because the solver has already changed the present one.
Vec2 ContactTracker2D::stepStartVelocity(const Collider2D& c) {
    return c.attachedRigidbody() ? c.attachedRigidbody()->stepStartVelocity_ : Vec2{};
}

void ContactTracker2D::collect(b2World& world) {
    touches_.clear();
    for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
        if (!c->IsTouching()) continue;
        Collider2D* ca = colliderOf(c->GetFixtureA());
        Collider2D* cb = colliderOf(c->GetFixtureB());
        if (!ca || !cb) continue;
        // With id 9 on fixture A and id 4 on B, the touch is stored as low 4, high 9, with the
        // child indices exchanged too.
        bool swapped = cb->id() < ca->id();
        int childA = c->GetChildIndexA(), childB = c->GetChildIndexB();
        if (swapped)
            touches_.push_back({cb->id(), ca->id(), childB, childA, c, true});
        else
            touches_.push_back({ca->id(), cb->id(), childA, childB, c, false});
    }
    std::sort(touches_.begin(), touches_.end());

    // Swapping before clearing keeps last step's pairs for the comparison and reuses the older
    // buffer's memory.
    previous_.swap(current_);
    previousPoints_.swap(points_);
    current_.clear();
    points_.clear();
    for (const Touch& t : touches_) {
        b2Fixture* fa = t.contact->GetFixtureA();
        b2Fixture* fb = t.contact->GetFixtureB();
        if (t.swapped) std::swap(fa, fb);
        // A wheel with id 3 on segments 5 and 6 of chain 8 gives two touches but one pair (3, 8),
        // and the points of both follow each other in points_.
        if (current_.empty() || current_.back().low != t.low || current_.back().high != t.high) {
            Pair p;
            p.low = t.low;
            p.high = t.high;
            p.a = colliderOf(fa);
            p.b = colliderOf(fb);
            p.trigger = fa->IsSensor() || fb->IsSensor();
            if (!p.trigger) p.relativeVelocity = stepStartVelocity(*p.b) - stepStartVelocity(*p.a);
            // Contact points are only worth working out for someone to hear of them.
            p.wantsPoints = !p.trigger && (hasReceivers(*p.a) || hasReceivers(*p.b));
            // An index, not a pointer, as points_ may still move while it grows.
            p.firstPoint = static_cast<std::uint32_t>(points_.size());
            current_.push_back(p);
        }
        if (!current_.back().wantsPoints) continue;
        b2WorldManifold manifold;
        t.contact->GetWorldManifold(&manifold);
        // The library's normal runs from its fixture A to B; ours from a to b.
        Vec2 normal = t.swapped ? -fromB2(manifold.normal) : fromB2(manifold.normal);
        int count = t.contact->GetManifold()->pointCount;
        for (int i = 0; i < count; ++i) points_.push_back({fromB2(manifold.points[i]), normal});
        current_.back().pointCount += static_cast<std::uint32_t>(count);
    }

    std::size_t i = 0, j = 0;
    // Both lists are sorted, so one walk is enough. With (1,2), (3,4) before and (3,4), (5,6) now,
    // it queues Exit (1,2), Stay (3,4), Enter (5,6).
    while (i < previous_.size() || j < current_.size()) {
        if (j == current_.size() || (i < previous_.size() && previous_[i] < current_[j])) {
            Pair gone = previous_[i++];
            // firstPoint refers to the previous step's list, so it must not be used with points_.
            gone.pointCount = 0;
            events_.push_back({Kind::Exit, gone});
        } else if (i == previous_.size() || current_[j] < previous_[i]) {
            events_.push_back({Kind::Enter, current_[j++]});
        } else {
            events_.push_back({Kind::Stay, current_[j++]});
            ++i;
        }
    }
}

void ContactTracker2D::colliderRemoved(const Collider2D& collider, bool report) {
    const Collider2D* c = &collider;
    auto involves = [c](const Pair& p) { return p.a == c || p.b == c; };
    if (report)
        for (const Pair& p : current_)
            if (involves(p)) exits_.push_back({Kind::Exit, p});
    // Points of erased pairs stay in points_ unused until the next step rebuilds it.
    current_.erase(std::remove_if(current_.begin(), current_.end(), involves), current_.end());
    // Queued exits of the collider go out while it still exists (it may be freed before their
    // turn); without `report` it is being freed now, so they are dropped.
    std::size_t from = delivering_ && report ? nextEvent_ + 1 : nextEvent_;
    for (std::size_t k = from; k < events_.size(); ++k) {
        Event& e = events_[k];
        if (e.kind != Kind::Exit || !involves(e.pair)) continue;
        if (report) exits_.push_back(e);
        // Cleared rather than erased, so that the indices deliver() is walking stay valid;
        // dispatch() skips such an exit.
        e.pair.a = e.pair.b = nullptr;
    }
    if (!report) std::erase_if(exits_, [&](const Event& e) { return involves(e.pair); });
    // The flag makes a removal inside one of these callbacks only add to exits_, which the running
    // drain then picks up.
    if (!delivering_ && !exits_.empty()) {
        delivering_ = true;
        drainExits();
        delivering_ = false;
    }
}

const ContactTracker2D::Pair* ContactTracker2D::find(const Pair& key) const {
    // The binary search needs current_ sorted: collect() fills it in order and erasing keeps that
    // order.
    auto it = std::lower_bound(current_.begin(), current_.end(), key);
    return it != current_.end() && !(key < *it) ? &*it : nullptr;
}

void ContactTracker2D::deliver() {
    // A call from inside a callback returns at once and the outer loop carries on with the queue.
    if (delivering_) return;
    delivering_ = true;
    for (nextEvent_ = 0; nextEvent_ < events_.size(); ++nextEvent_) {
        dispatch(events_[nextEvent_]);
        drainExits();
    }
    events_.clear();
    nextEvent_ = 0;
    delivering_ = false;
}

void ContactTracker2D::drainExits() {
    while (!exits_.empty()) {
        std::vector<Event> batch;
        // Callbacks may add exits while the batch is walked, so they go to the emptied list and
        // are taken in the next round.
        batch.swap(exits_);
        for (const Event& e : batch) dispatch(e);
    }
}

void ContactTracker2D::dispatch(const Event& event) {
    // A callback may have ended a pair of a later event (its exit went out then), or freed a
    // collider; re-read the pair before each side.
    auto live = [&]() -> const Pair* {
        // An ended pair is no longer in current_, so an exit uses the copy in the event.
        if (event.kind == Kind::Exit) return event.pair.a && event.pair.b ? &event.pair : nullptr;
        return find(event.pair);
    };
    if (const Pair* p = live()) deliverTo(*p->a, *p->b, event.kind, *p, true);
    if (const Pair* p = live()) deliverTo(*p->b, *p->a, event.kind, *p, false);
}

void ContactTracker2D::deliverTo(Collider2D& receiver, Collider2D& other, Kind kind, const Pair& pair,
                                 bool receiverIsA) {
    Rigidbody2D* body = receiver.attachedRigidbody();
    bool bodyElsewhere = body && &body->object() != &receiver.object();
    bool any = !receiver.receivers_.of(receiver.object()).empty();
    // The body's list is asked first so that it is refreshed even when `any` is already true; the
    // calls below read the cached behaviours directly.
    if (bodyElsewhere) any = !body->receivers_.of(body->object()).empty() || any;
    if (!any) return;

    Collision2D collision;
    if (!pair.trigger) {
        collision.collider = &other;
        collision.otherCollider = &receiver;
        collision.rigidbody = other.attachedRigidbody();
        collision.otherRigidbody = body;
        // The receiver gets the other's velocity minus its own. If a moves at (5, 0) toward a
        // resting b, the pair holds (-5, 0): a is told (-5, 0) and b (5, 0).
        collision.relativeVelocity = receiverIsA ? pair.relativeVelocity : -pair.relativeVelocity;
        if (kind != Kind::Exit) {
            auto begin = points_.begin() + pair.firstPoint;
            collision.contacts.assign(begin, begin + pair.pointCount);
            // Stored normals run from a to b; turning them for a makes the normal point toward the
            // receiver on both sides.
            if (receiverIsA)
                for (ContactPoint2D& p : collision.contacts) p.normal = -p.normal;
        }
    }
    // Callbacks may change the lists (a nested delivery refreshes them), so read them afresh each
    // time and never hold on to an entry.
    auto call = [&](detail::BehaviourCache& cache) {
        for (std::size_t i = 0; i < cache.behaviours.size(); ++i) {
            Behaviour* b = cache.behaviours[i].get();
            if (!b || !b->isActiveAndEnabled()) continue;
            if (pair.trigger) {
                if (kind == Kind::Enter) b->onTriggerEnter2D(other);
                if (kind == Kind::Stay) b->onTriggerStay2D(other);
                if (kind == Kind::Exit) b->onTriggerExit2D(other);
            } else {
                if (kind == Kind::Enter) b->onCollisionEnter2D(collision);
                if (kind == Kind::Stay) b->onCollisionStay2D(collision);
                if (kind == Kind::Exit) b->onCollisionExit2D(collision);
            }
        }
    };
    call(receiver.receivers_);
    // The first round may have detached or destroyed the body, so its pointer is compared before
    // it is used.
    if (bodyElsewhere && receiver.attachedRigidbody() == body) call(body->receivers_);
}

}  // namespace engine

/*
 * Turns the overlaps reported during a physics step into enter, stay and exit callbacks. A step
 * runs beginStep, then touch for each overlap, then endStep, which compares the new set with the
 * previous one and fills the queue. Callbacks run only from deliver or deliverFor, so game code
 * does not run in the middle of the comparison.
 */
#include "engine/physics3d/trigger_pairs.h"

#include <algorithm>

#include "engine/physics3d/collider3d.h"
#include "engine/physics3d/rigidbody3d.h"

namespace engine {

// The smaller id goes first, and the colliders swap along with the ids, so touches (7, 3) and (3,
// 7) both land on key (3, 7). try_emplace keeps the first entry and ignores repeats.
void TriggerPairs::touch(Collider3D& a, std::uint64_t idA, Collider3D& b, std::uint64_t idB) {
    if (idA > idB) {
        seen_.try_emplace({idB, idA}, Pair{b, a});
    } else {
        seen_.try_emplace({idA, idB}, Pair{a, b});
    }
}

void TriggerPairs::endStep() {
    // Both maps are sorted by key, so one merge walk yields the events in pair order.
    auto was = current_.begin();
    auto now = seen_.begin();
    // With previous pairs (1,2), (1,3) and new pairs (1,3), (2,4), the walk queues exit (1,2),
    // stay (1,3) and enter (2,4).
    while (was != current_.end() || now != seen_.end()) {
        if (now == seen_.end() || (was != current_.end() && was->first < now->first)) {
            queue_.push_back({Kind::Exit, was->first, was->second});
            ++was;
        } else if (was == current_.end() || now->first < was->first) {
            queue_.push_back({Kind::Enter, now->first, now->second});
            ++now;
        } else {
            queue_.push_back({Kind::Stay, now->first, now->second});
            ++was;
            ++now;
        }
    }
    // The new overlaps become the baseline for the next step, and the old ones are discarded.
    current_.swap(seen_);
    seen_.clear();
}

void TriggerPairs::drop(std::uint64_t id) {
    for (auto it = current_.begin(); it != current_.end();) {
        if (it->first.first == id || it->first.second == id) {
            // The pair also leaves current_, so the next endStep does not queue a second exit for
            // it.
            queue_.push_back({Kind::Exit, it->first, it->second});
            it = current_.erase(it);
        } else {
            ++it;
        }
    }
    // A stay or enter still waiting for this collider would report a pair that no longer exists.
    std::erase_if(queue_, [id](const Event& e) {
        return e.kind != Kind::Exit && (e.key.first == id || e.key.second == id);
    });
}

void TriggerPairs::deliver() {
    while (!queue_.empty()) {
        std::vector<Event> batch;
        // Callbacks may queue more events, which would invalidate iteration over queue_. Working
        // on a swapped-out batch avoids that, and the outer loop picks up the additions.
        batch.swap(queue_);
        for (const Event& e : batch) send(e);
    }
}

void TriggerPairs::deliverFor(std::uint64_t id) {
    // Events leave the queue before any callback runs, so a later deliver cannot send them twice.
    std::vector<Event> mine;
    std::erase_if(queue_, [&](const Event& e) {
        bool involved = e.key.first == id || e.key.second == id;
        if (involved) mine.push_back(e);
        return involved;
    });
    for (const Event& e : mine) send(e);
}

void TriggerPairs::clear() {
    current_.clear();
    seen_.clear();
    queue_.clear();
}

void TriggerPairs::send(const Event& e) {
    // Either side may have been destroyed since the event was queued.
    if (!e.pair.a || !e.pair.b) return;
    send(e.kind, *e.pair.a, *e.pair.b);
    // The first side's callbacks may have destroyed either collider, so both references are
    // checked again.
    if (!e.pair.a || !e.pair.b) return;
    send(e.kind, *e.pair.b, *e.pair.a);
}

void TriggerPairs::send(Kind kind, Collider3D& self, Collider3D& other) {
    auto callOn = [&](const Object& target) {
        for (Behaviour* b : target.getComponents<Behaviour>()) {
            if (!b->isActiveAndEnabled()) continue;
            switch (kind) {
                case Kind::Enter:
                    b->onTriggerEnter(other);
                    break;
                case Kind::Stay:
                    b->onTriggerStay(other);
                    break;
                case Kind::Exit:
                    b->onTriggerExit(other);
                    break;
            }
        }
    };
    const Object& own = self.object();
    Rigidbody3D* body = self.attachedRigidbody();
    callOn(own);
    // A collider on a child object also notifies its body's object; when both are the same object,
    // this test prevents a double call.
    if (body && &body->object() != &own) callOn(body->object());
}

}  // namespace engine

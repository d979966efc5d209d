#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/ref.h"
#include "engine/physics2d/physics2d.h"

class b2World;

namespace engine {

/// Turns the library's touching contacts into enter/stay/exit per pair of colliders, by comparing
/// the pairs after each step with those after the one before. Pairs are keyed by collider ids, so
/// a wheel touching several segments of one chain is one pair, and order never depends on
/// addresses.
class ContactTracker2D {
public:
    /// Reads the touching pairs after a step and queues the events.
    void collect(b2World& world);
    /// Ends the collider's pairs; with `report` their exits go out now (or at the end of a delivery
    /// under way).
    void colliderRemoved(const Collider2D& collider, bool report);
    /// Calls the behaviours for the events queued by collect.
    void deliver();

private:
    enum class Kind { Enter, Stay, Exit };
    struct Pair {
        std::uint64_t low = 0, high = 0;  // collider ids, low < high
        Ref<Collider2D> a, b;             // the colliders with those ids
        bool trigger = false;
        Vec2 relativeVelocity;                // b's body minus a's, as the step began
        std::vector<ContactPoint2D> points;   // normals point from a toward b
        bool operator<(const Pair& o) const { return low != o.low ? low < o.low : high < o.high; }
    };
    struct Event {
        Kind kind;
        Pair pair;
    };

    static Vec2 stepStartVelocity(const Collider2D& collider);
    bool touching(const Pair& pair) const;
    void dispatch(const Event& event);
    void deliverTo(Collider2D& receiver, Collider2D& other, const Event& event, bool receiverIsA);
    void drainExits();

    std::vector<Pair> current_;  // sorted by key
    std::vector<Pair> scratch_;
    std::vector<Event> events_;
    std::vector<Event> exits_;  // from removed colliders
    bool delivering_ = false;
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics2d/physics2d.h"

class b2Contact;
class b2World;

namespace engine {

/// Turns the library's touching contacts into enter/stay/exit per pair of colliders, by comparing
/// the pairs after each step with those after the one before. Pairs are keyed by collider ids, so
/// a wheel touching several segments of one chain is one pair, and order never depends on
/// addresses. Buffers are kept from step to step, so a steady ride allocates nothing.
class ContactTracker2D {
public:
    /// Reads the touching pairs after a step and queues the events.
    void collect(b2World& world);
    /// Ends the collider's pairs; with `report` their exits go out now (or at the end of a delivery
    /// under way). Without it (the collider is being freed) it is dropped from queued events too.
    void colliderRemoved(const Collider2D& collider, bool report);
    /// Calls the behaviours for the events queued by collect.
    void deliver();

private:
    enum class Kind { Enter, Stay, Exit };
    // Colliders are held by pointer: one leaving the world takes its pairs and events with it.
    struct Pair {
        std::uint64_t low = 0, high = 0;  // collider ids, low < high
        Collider2D* a = nullptr;          // the collider with id `low`
        Collider2D* b = nullptr;
        bool trigger = false;
        bool wantsPoints = false;
        Vec2 relativeVelocity;                         // b's body minus a's, as the step began
        std::uint32_t firstPoint = 0, pointCount = 0;  // in the points list of the same step
        bool operator<(const Pair& o) const { return low != o.low ? low < o.low : high < o.high; }
    };
    struct Event {
        Kind kind;
        Pair pair;  // for Exit; Enter and Stay look the live pair up by key
    };
    struct Touch {
        std::uint64_t low, high;
        int childLow, childHigh;  // chain segments, for a stable order within a pair
        b2Contact* contact;
        bool swapped;  // the library's fixture A holds the higher id
        bool operator<(const Touch& o) const;
    };

    static bool hasReceivers(Collider2D& collider);
    static Vec2 stepStartVelocity(const Collider2D& collider);
    const Pair* find(const Pair& key) const;
    void dispatch(const Event& event);
    void deliverTo(Collider2D& receiver, Collider2D& other, Kind kind, const Pair& pair, bool receiverIsA);
    void drainExits();

    std::vector<Touch> touches_;
    std::vector<Pair> current_;           // sorted by key
    std::vector<ContactPoint2D> points_;  // of current_; normals point from a toward b
    std::vector<Pair> previous_;
    std::vector<ContactPoint2D> previousPoints_;
    std::vector<Event> events_;
    std::vector<Event> exits_;  // from removed colliders
    std::size_t nextEvent_ = 0;
    bool delivering_ = false;
};

}  // namespace engine

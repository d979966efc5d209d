#pragma once
// Trigger overlaps turned into enter, stay and exit events (internal to this subsystem).

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/ref.h"

namespace engine {

class Collider3D;

/// The trigger pairs of the last step, keyed by the colliders' stable ids so that the order of
/// events never depends on addresses. Events are queued and delivered later, outside the step.
class TriggerPairs {
public:
    /// Starts collecting the overlaps of one step.
    void beginStep() { seen_.clear(); }
    /// An overlap seen in this step, in either order; repeats merge.
    void touch(Collider3D& a, std::uint64_t idA, Collider3D& b, std::uint64_t idB);
    /// Compares with the previous step and queues enter, stay and exit events in pair order.
    void endStep();
    /// Ends every pair of a collider that leaves the world, with a queued exit.
    void drop(std::uint64_t id);
    /// Delivers the queued events, including those queued by the callbacks themselves.
    void deliver();
    /// Delivers now the queued events of a collider that is about to be destroyed.
    void deliverFor(std::uint64_t id);
    /// Forgets everything (the world is going away).
    void clear();

private:
    enum class Kind { Enter, Stay, Exit };
    using Key = std::pair<std::uint64_t, std::uint64_t>;
    struct Pair {
        Ref<Collider3D> a, b;
    };
    struct Event {
        Kind kind;
        Key key;
        Pair pair;
    };
    static void send(Kind kind, Collider3D& self, Collider3D& other);
    static void send(const Event& event);

    std::map<Key, Pair> current_;
    std::map<Key, Pair> seen_;
    std::vector<Event> queue_;
};

}  // namespace engine

#pragma once

#include <vector>

#include "engine/input/touch.h"

namespace engine {

/// Turns contact events from any source into per-frame touches with phases. A contact changes phase
/// at most once a frame, so a press and release between two frames still shows as Began, then
/// Ended: the events that would need a second change wait for the next frame, in order.
class TouchTracker {
public:
    void press(int id, Vec2 position) { queue_.push_back({Kind::Press, id, position}); }
    void move(int id, Vec2 position) { queue_.push_back({Kind::Move, id, position}); }
    void release(int id, Vec2 position) { queue_.push_back({Kind::Release, id, position}); }
    void cancel(int id) { queue_.push_back({Kind::Cancel, id, {}}); }

    /// Starts a new frame: drops the touches that ended, then applies the queued events.
    void advance();

    const std::vector<Touch>& touches() const { return touches_; }
    /// True while the id names a touch of this frame or one with events still queued.
    bool inUse(int id) const;

private:
    enum class Kind { Press, Move, Release, Cancel };
    struct Event {
        Kind kind;
        int id;
        Vec2 position;
    };

    /// Applies one event to this frame's touches; false when it has to wait for the next frame.
    bool apply(const Event& event);
    Touch* find(int id);

    std::vector<Touch> touches_;
    std::vector<Vec2> frameStart_;  // each touch's position when the frame began, by index
    std::vector<Event> queue_;
};

}  // namespace engine

#include "engine/input/touch_tracker.h"

#include <algorithm>

namespace engine {

namespace {

bool ended(const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
}

}  // namespace

void TouchTracker::advance() {
    std::erase_if(touches_, ended);
    frameStart_.clear();
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        frameStart_.push_back(t.position);
    }

    // Once one event of a contact waits, the later ones wait too, so its events keep their order.
    std::vector<Event> waiting;
    std::vector<int> waitingIds;
    for (const Event& e : queue_) {
        const bool behind = std::find(waitingIds.begin(), waitingIds.end(), e.id) != waitingIds.end();
        if (behind || !apply(e)) {
            waiting.push_back(e);
            if (!behind) waitingIds.push_back(e.id);
        }
    }
    queue_ = std::move(waiting);

    for (std::size_t i = 0; i < touches_.size(); ++i) {
        Touch& t = touches_[i];
        if (t.phase == TouchPhase::Began) {
            t.deltaPosition = {};
            continue;
        }
        t.deltaPosition = t.position - frameStart_[i];
        if (t.phase == TouchPhase::Stationary && !(t.deltaPosition == Vec2{})) t.phase = TouchPhase::Moved;
    }
}

bool TouchTracker::apply(const Event& e) {
    Touch* t = find(e.id);
    if (t && ended(*t)) {
        // That contact already ended this frame: a press or move is the next contact with its id.
        return e.kind == Kind::Release || e.kind == Kind::Cancel;
    }
    switch (e.kind) {
        case Kind::Press:
            // A second press of a contact that is down is only news of where it is.
            if (t) {
                t->position = e.position;
            } else {
                touches_.push_back({e.id, e.position, {}, TouchPhase::Began});
                frameStart_.push_back(e.position);
            }
            return true;
        case Kind::Move:
            if (t) t->position = e.position;
            return true;
        case Kind::Release:
        case Kind::Cancel:
            if (!t) return true;
            if (t->phase == TouchPhase::Began) return false;
            if (e.kind == Kind::Release) t->position = e.position;
            t->phase = e.kind == Kind::Release ? TouchPhase::Ended : TouchPhase::Canceled;
            return true;
    }
    return true;
}

Touch* TouchTracker::find(int id) {
    auto it =
        std::find_if(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.fingerId == id; });
    return it == touches_.end() ? nullptr : &*it;
}

bool TouchTracker::inUse(int id) const {
    return std::any_of(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.fingerId == id; }) ||
           std::any_of(queue_.begin(), queue_.end(), [id](const Event& e) { return e.id == id; });
}

}  // namespace engine

#pragma once

#include <chrono>
#include <functional>

union SDL_Event;

/// Paces the windowed loop: frames start on a fixed grid of the wanted rate (each deadline one
/// period after the last, so the rate does not drift with the time spent in frames), and a press
/// or release that arrives while waiting starts the next frame at once, so it acts without
/// waiting out the frame. Presents that wait for the display pace the loop too; the grid then
/// only keeps it from running ahead.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    explicit FramePacer(Clock::time_point start = Clock::now()) : next_(start) {}

    /// Waits until the next frame is due, passing every event that comes to `handle` (which says
    /// whether the event is a press or release). `framesPerSecond` 0 or less: the display's rate.
    /// True when a press or release cut the wait short: the frame that follows answers it.
    bool wait(int framesPerSecond, const std::function<bool(const SDL_Event&)>& handle);

    /// When the next frame is due.
    Clock::time_point due() const { return next_; }
    /// A frame begins at `now`, `early` for a press. An early frame, or one later than a period
    /// (after a slow frame), starts the grid again from now; any other is one period on.
    void begin(Clock::time_point now, bool early, Clock::duration period);

private:
    Clock::time_point next_;
};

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

    /// Waits until the next frame is due, passing every event that comes to `handle` (which says
    /// whether the event is a press or release). `framesPerSecond` 0 or less: the display's rate.
    void wait(int framesPerSecond, const std::function<bool(const SDL_Event&)>& handle);

private:
    Clock::time_point next_ = Clock::now();
};

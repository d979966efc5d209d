/*
 * Turns a wanted frame rate into a deadline and spends the time until then in SDL's event queue.
 * wait() drains what is already queued, then mixes timed waits and polls until the deadline or a
 * press, and begin() moves the deadline on.
 */
#include "frame_pacer.h"

#include <SDL.h>

namespace {
constexpr int kFallbackRate = 60;

int displayRate() {
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
    return kFallbackRate;
}
}  // namespace

bool FramePacer::wait(int framesPerSecond, const std::function<bool(const SDL_Event&)>& handle) {
    const auto period = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / (framesPerSecond > 0 ? framesPerSecond : displayRate())));
    bool pressed = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) pressed = handle(event) || pressed;
    while (!pressed) {
        const auto left = next_ - Clock::now();
        if (left <= Clock::duration::zero()) break;
        const int ms = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(left).count());
        // Under a millisecond: poll, since a timed wait would sleep past the deadline.
        if (ms == 0 ? SDL_PollEvent(&event) : SDL_WaitEventTimeout(&event, ms)) {
            pressed = handle(event);
            while (SDL_PollEvent(&event)) pressed = handle(event) || pressed;
        }
    }
    begin(Clock::now(), pressed, period);
    return pressed;
}

void FramePacer::begin(Clock::time_point now, bool early, Clock::duration period) {
    // With a 16 ms period and a frame due at 100, a start at 103 gives 116; a start at 120 is more
    // than a period late and gives 136.
    next_ = early || now - next_ > period ? now + period : next_ + period;
}

#pragma once

#include "engine/core/core.h"

/// Starts the countdown of the `MoveCamera` on the same object `delay` seconds into the first
/// glide of a run, so that "Go" comes one second before the glide hands over. Later starts of the
/// run skip the glide, and with it the countdown. A level that ends during the glide (a crash, or
/// the finish) takes the countdown and its backdrop off the screen, so they never show over the
/// fail or complete page; the countdown runs on unseen, and the ride camera still takes over.
class CountdownCue : public engine::Behaviour {
public:
    /// Seconds of game time from the start of the glide to "3".
    float delay = 5;

    void start() override;
    void update() override;
};

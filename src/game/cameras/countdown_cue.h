#pragma once

#include "engine/core/core.h"

/// Starts the countdown of the `MoveCamera` on the same object `delay` seconds into the first
/// glide of a run, so that "Go" comes one second before the glide hands over. Later starts of the
/// run skip the glide, and with it the countdown.
class CountdownCue : public engine::Behaviour {
public:
    /// Seconds of game time from the start of the glide to "3".
    float delay = 5;

    void start() override;
};

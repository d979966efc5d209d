#pragma once

#include <memory>

#include "engine/core/engine.h"

namespace engine {

/// Device vibration. On desktop it rumbles the first haptic device SDL finds (a game pad, say);
/// without one each request is a quiet no-op after one info line.
class Vibration : public Subsystem {
public:
    /// With `useDevice` false (headless runs and tests) nothing is opened and requests are only counted.
    explicit Vibration(bool useDevice);
    ~Vibration() override;
    Vibration(const Vibration&) = delete;
    Vibration& operator=(const Vibration&) = delete;

    /// Vibrates for `milliseconds` (non-positive: nothing).
    void vibrate(int milliseconds);
    /// How many requests have been made (tests check that vibration was asked for).
    int requestCount() const { return requests_; }

private:
    struct Device;
    std::unique_ptr<Device> device_;
    int requests_ = 0;
};

}  // namespace engine

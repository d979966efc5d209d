#pragma once

#include "engine/core/core.h"

/// Starts the analytics service: its dependency check runs off the main thread, and when it
/// completes, whatever its result, collection is enabled.
class AnalyticsInit : public engine::Behaviour {
public:
    void onEnable() override;

private:
    bool started_ = false;
};

#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/platform/notifications.h"

namespace engine {

/// Analytics on a desktop: nothing is collected and nothing leaves the machine. The dependency
/// check runs on a thread of its own, as a real service's does, and its completion is brought to
/// the main thread in the input hook; enabling collection is recorded and logged.
class DesktopAnalytics : public Analytics {
public:
    /// With `waitForChecks` (headless runs) the input hook waits for a running check, so its
    /// completion arrives on the same frame every run.
    explicit DesktopAnalytics(bool waitForChecks);
    ~DesktopAnalytics() override;

    void checkDependencies(std::function<void(bool available)> onComplete) override;
    void setCollectionEnabled(bool enabled) override;

    bool collectionEnabled() const { return collectionEnabled_; }
    int checksCompleted() const { return checksCompleted_; }

    void input() override;

private:
    struct Check {
        std::thread thread;
        std::function<void(bool)> onComplete;
        bool finished = false;  // written by the check's thread, under mutex_
        bool available = false;
    };

    bool waitForChecks_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<Check>> checks_;
    bool collectionEnabled_ = false;
    int checksCompleted_ = 0;
};

}  // namespace engine

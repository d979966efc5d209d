/*
 * Runs each dependency check on its own thread and brings the result back through input, which
 * takes checks out of checks_ under the mutex, then joins them and calls their completions on the
 * calling thread.
 */
#include "engine/platform/desktop_analytics.h"

#include "engine/core/log.h"

namespace engine {

DesktopAnalytics::DesktopAnalytics(bool waitForChecks) : waitForChecks_(waitForChecks) {}

DesktopAnalytics::~DesktopAnalytics() {
    // Destroying a std::thread that was not joined ends the program. Completions not yet delivered
    // are not called.
    for (auto& check : checks_) check->thread.join();
}

void DesktopAnalytics::checkDependencies(std::function<void(bool available)> onComplete) {
    auto check = std::make_unique<Check>();
    check->onComplete = std::move(onComplete);
    // The Check lives on the heap, so this pointer stays good when checks_ grows or input moves
    // the owner out.
    Check* raw = check.get();
    {
        std::lock_guard lock(mutex_);
        checks_.push_back(std::move(check));
    }
    raw->thread = std::thread([this, raw] {
        // A desktop build carries everything it needs: there is nothing to fetch or repair.
        std::lock_guard lock(mutex_);
        raw->available = true;
        raw->finished = true;
    });
}

void DesktopAnalytics::setCollectionEnabled(bool enabled) {
    collectionEnabled_ = enabled;
    log::info(std::string("Analytics: collection ") + (enabled ? "enabled" : "disabled") +
              " (desktop: nothing is collected or sent)");
}

void DesktopAnalytics::input() {
    std::vector<std::unique_ptr<Check>> finished;
    {
        std::unique_lock lock(mutex_);
        std::erase_if(checks_, [&](std::unique_ptr<Check>& check) {
            if (!check->finished && !waitForChecks_) return false;
            finished.push_back(std::move(check));
            return true;
        });
    }
    // Joined with the mutex free, because a check still running needs it to finish. After the
    // join, available can be read without the lock.
    for (auto& check : finished) {
        check->thread.join();
        ++checksCompleted_;
        if (check->onComplete) check->onComplete(check->available);
    }
}

}  // namespace engine

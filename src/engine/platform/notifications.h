#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/engine.h"

namespace engine {

/// A notification channel as the game registers it.
struct NotificationChannel {
    enum class Importance { Low, Default, High };
    std::string id;
    std::string name;
    std::string description;
    Importance importance = Importance::Default;
};

/// A local notification: shown by the system at `fireTime`, whether or not the game runs then.
struct ScheduledNotification {
    std::string channel;
    int id = 0;
    std::string title;
    std::string body;
    std::chrono::system_clock::time_point fireTime;
};

/// The system's local-notification service. Find it with `engine().find<Notifications>()`.
/// A request with the identifier of a pending notification replaces it; deleting a channel drops
/// its pending notifications.
class Notifications : public Subsystem {
public:
    /// The device's clock, which fire times count from.
    virtual std::chrono::system_clock::time_point now() const = 0;
    virtual void deleteChannel(std::string_view id) = 0;
    virtual void registerChannel(const NotificationChannel& channel) = 0;
    virtual void schedule(const ScheduledNotification& notification) = 0;
};

/// The analytics service. On desktop nothing leaves the machine: it only records what was asked.
class Analytics : public Subsystem {
public:
    /// Checks (and where needed fixes) what the service depends on, on a thread of its own;
    /// `onComplete` runs on the main thread afterwards, with whether all is available.
    virtual void checkDependencies(std::function<void(bool available)> onComplete) = 0;
    virtual void setCollectionEnabled(bool enabled) = 0;
};

}  // namespace engine

#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/notifications.h"

namespace engine {

/// Local notifications on a desktop, which has no scheduler for them: the pending ones are kept
/// in a file in the data folder, and each one whose time has come is shown through the desktop's
/// notification service while the game runs, or at its next start.
class DesktopNotifications : public Notifications {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    /// Hands one due notification to the desktop; false when it could not be shown.
    using Shower = std::function<bool(const NotificationChannel& channel, const ScheduledNotification& n)>;

    /// `file` empty keeps everything in memory. `shower` null records instead of showing
    /// (headless runs and tests). `clock` null is the system clock.
    DesktopNotifications(std::filesystem::path file, Shower shower, Clock clock = {});

    std::chrono::system_clock::time_point now() const override;
    void deleteChannel(std::string_view id) override;
    void registerChannel(const NotificationChannel& channel) override;
    void schedule(const ScheduledNotification& notification) override;

    /// Shows what is due (at most once a second of real time).
    void input() override;
    /// Shows every pending notification whose fire time is not after now.
    void showDue();

    const std::vector<NotificationChannel>& channels() const { return channels_; }
    /// Pending notifications, in the order scheduled.
    const std::vector<ScheduledNotification>& pending() const { return pending_; }
    /// Due notifications handed on (or recorded, without a shower), oldest first.
    const std::vector<ScheduledNotification>& shown() const { return shown_; }
    /// Every request, one line each ("delete channel_id", "register channel_id",
    /// "schedule channel_id 1 at 1700000000"), oldest first.
    const std::vector<std::string>& requests() const { return requests_; }

    /// Shows through the freedesktop notification interface on the session bus.
    static Shower desktopShower();

private:
    void load();
    void save() const;

    std::filesystem::path file_;
    Shower shower_;
    Clock clock_;
    std::vector<NotificationChannel> channels_;
    std::vector<ScheduledNotification> pending_;
    std::vector<ScheduledNotification> shown_;
    std::vector<std::string> requests_;
    // The epoch: the first frame checks, so what came due while the game was closed shows at once.
    std::chrono::system_clock::time_point lastCheck_{};
};

}  // namespace engine

/*
 * Rebuilds the reminder schedule from the scene's list each time the component wakes; without a
 * notification service it logs a line and does nothing.
 */
#include "services/notification_manager.h"

#include "engine/platform/platform.h"

void NotificationManager::awake() {
    Notifcations();
}

void NotificationManager::Notifcations() {
    auto* service = engine().find<engine::Notifications>();
    if (!service) {
        engine::log::info("NotificationManager: no notification service; no reminders");
        return;
    }
    // The delete has to come before the loop, or it would drop the reminders just scheduled.
    service->deleteChannel(kChannel);
    service->registerChannel({kChannel, "Default Channel", "Generic notifications",
                              engine::NotificationChannel::Importance::High});
    for (std::size_t i = 0; i < _notifications.size(); ++i)
        SendNotification(kChannel, static_cast<int>(i) + 1, _gameName, _notifications[i].Message,
                         _notifications[i].Delay);
}

// The caller has already found the service, so it is used unchecked here. The time is in hours: 24
// fires one day after now().
void NotificationManager::SendNotification(const std::string& channel, int notificationID,
                                           const std::string& title, const std::string& text, int time) {
    auto* service = engine().find<engine::Notifications>();
    service->schedule({channel, notificationID, title, text, service->now() + std::chrono::hours(time)});
}

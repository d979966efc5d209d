#pragma once

#include <string>
#include <vector>

#include "engine/core/core.h"

/// One reminder as the scene lists it.
struct Notification {
    /// Body text.
    std::string Message;
    /// Hours from scheduling to the fire time.
    int Delay = 0;
};

/// Schedules the game's reminder notifications each time it is created: the channel
/// "channel_id" is deleted (dropping what is still pending on it) and registered again, then one
/// notification per entry goes out with the identifiers 1, 2, 3, ... in list order.
class NotificationManager : public engine::Behaviour {
public:
    /// Title of every notification.
    std::string _gameName = "Test";
    std::vector<Notification> _notifications;

    static constexpr const char* kChannel = "channel_id";

    void awake() override;

private:
    void Notifcations();
    void SendNotification(const std::string& channel, int notificationID, const std::string& title,
                          const std::string& text, int time);
};

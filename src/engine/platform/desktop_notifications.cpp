/*
 * Keeps channels and pending notifications in memory and mirrors them in a JSON file, rewritten
 * when they change. The constructor reads the file back; from then on input looks about once a
 * second for entries whose time has come, and showDue moves them from pending_ to shown_, passing
 * them to the shower if there is one. Scheduling needs a registered channel, and deleting a
 * channel takes its pending notifications with it. requests_ and shown_ are not saved, so they
 * cover the current run only.
 */
#include "engine/platform/desktop_notifications.h"

#include <dbus/dbus.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/log.h"

namespace engine {

namespace {

using nlohmann::json;
using Importance = NotificationChannel::Importance;

// Drops the fraction of a second: a fire time of 1700000000.7 is saved as 1700000000, and after a
// restart it comes due that much earlier.
std::int64_t toSeconds(std::chrono::system_clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

std::chrono::system_clock::time_point fromSeconds(std::int64_t s) {
    return std::chrono::system_clock::time_point(std::chrono::seconds(s));
}

}  // namespace

DesktopNotifications::DesktopNotifications(std::filesystem::path file, Shower shower, Clock clock)
    : file_(std::move(file)), shower_(std::move(shower)), clock_(std::move(clock)) {
    load();
}

std::chrono::system_clock::time_point DesktopNotifications::now() const {
    return clock_ ? clock_() : std::chrono::system_clock::now();
}

void DesktopNotifications::deleteChannel(std::string_view id) {
    requests_.push_back("delete " + std::string(id));
    std::erase_if(channels_, [id](const NotificationChannel& c) { return c.id == id; });
    // Pending notifications go with their channel, since showDue cannot show one whose channel is
    // gone.
    std::erase_if(pending_, [id](const ScheduledNotification& n) { return n.channel == id; });
    save();
}

void DesktopNotifications::registerChannel(const NotificationChannel& channel) {
    requests_.push_back("register " + channel.id);
    auto it = std::find_if(channels_.begin(), channels_.end(),
                           [&channel](const NotificationChannel& c) { return c.id == channel.id; });
    // A known id is overwritten in place, so the channel keeps its position and its pending
    // notifications.
    if (it != channels_.end())
        *it = channel;
    else
        channels_.push_back(channel);
    save();
}

void DesktopNotifications::schedule(const ScheduledNotification& notification) {
    // Recorded before the channel check, so a refused request is listed too.
    requests_.push_back("schedule " + notification.channel + " " + std::to_string(notification.id) + " at " +
                        std::to_string(toSeconds(notification.fireTime)));
    if (std::none_of(channels_.begin(), channels_.end(), [&notification](const NotificationChannel& c) {
            return c.id == notification.channel;
        })) {
        log::error("Notifications: no channel '" + notification.channel + "'; notification " +
                   std::to_string(notification.id) + " is not scheduled");
        return;
    }
    // One pending notification per identifier: a new request replaces the earlier one.
    std::erase_if(pending_,
                  [&notification](const ScheduledNotification& n) { return n.id == notification.id; });
    // Appended at the end, even when it replaces one: with 1, 2, 3 pending, scheduling 1 again
    // leaves 2, 3, 1. The identifier alone decides, whatever the channel.
    pending_.push_back(notification);
    save();
}

void DesktopNotifications::input() {
    const auto t = now();
    if (t - lastCheck_ < std::chrono::seconds(1)) return;
    lastCheck_ = t;
    showDue();
}

void DesktopNotifications::showDue() {
    const auto t = now();
    std::vector<ScheduledNotification> due;
    // Due entries leave pending_ before the first is shown, so one that fails is not tried again
    // at the next check. A fire time equal to now counts as due.
    std::erase_if(pending_, [&](const ScheduledNotification& n) {
        if (n.fireTime > t) return false;
        due.push_back(n);
        return true;
    });
    // Skips the save as well, so a check that finds nothing does not touch the file.
    if (due.empty()) return;
    for (const auto& n : due) {
        auto channel = std::find_if(channels_.begin(), channels_.end(),
                                    [&n](const NotificationChannel& c) { return c.id == n.channel; });
        // A notification that cannot be shown is dropped, as a phone drops one it cannot post.
        if (shower_ && channel != channels_.end() && !shower_(*channel, n))
            log::error("Notifications: notification " + std::to_string(n.id) + " could not be shown");
        // Listed whether or not it was displayed: also with no shower, a missing channel or a
        // failed call.
        shown_.push_back(n);
    }
    // Saved after the loop, so a crash while showing leaves the due ones in the file and they come
    // up again at the next start.
    save();
}

void DesktopNotifications::load() {
    if (file_.empty() || !std::filesystem::exists(file_)) return;
    std::ifstream in(file_);
    std::stringstream text;
    text << in.rdbuf();
    try {
        json top = json::parse(text.str());
        // A missing key or a value of the wrong type throws json::exception, so one damaged entry
        // leads to the catch below. A number out of range for importance is clamped instead: 7
        // becomes 2 and -1 becomes 0.
        for (const json& c : top.at("channels"))
            channels_.push_back({c.at("id").get<std::string>(), c.at("name").get<std::string>(),
                                 c.at("description").get<std::string>(),
                                 static_cast<Importance>(std::clamp(c.at("importance").get<int>(), 0, 2))});
        for (const json& n : top.at("pending"))
            pending_.push_back({n.at("channel").get<std::string>(), n.at("id").get<int>(),
                                n.at("title").get<std::string>(), n.at("body").get<std::string>(),
                                fromSeconds(n.at("fireTime").get<std::int64_t>())});
    } catch (const json::exception& e) {
        // Only reminders are lost: the game starts with none pending and writes a fresh file.
        log::error("Notifications: " + file_.string() + " is unreadable (" + e.what() + "); starting empty");
        // Entries read before the error are dropped too, so the lists do not hold half a file.
        channels_.clear();
        pending_.clear();
    }
}

void DesktopNotifications::save() const {
    if (file_.empty()) return;
    // Both arrays are made up front, because load requires both keys even when nothing is stored.
    json top = {{"channels", json::array()}, {"pending", json::array()}};
    for (const auto& c : channels_)
        top["channels"].push_back({{"id", c.id},
                                   {"name", c.name},
                                   {"description", c.description},
                                   {"importance", static_cast<int>(c.importance)}});
    for (const auto& n : pending_)
        top["pending"].push_back({{"channel", n.channel},
                                  {"id", n.id},
                                  {"title", n.title},
                                  {"body", n.body},
                                  {"fireTime", toSeconds(n.fireTime)}});
    // Written aside and renamed over, so a crash mid-write leaves the old file whole.
    std::filesystem::path temporary = file_;
    // The suffix keeps the new file in the same folder as the old one, so the rename does not have
    // to cross file systems.
    temporary += ".new";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << top.dump(2) << '\n';
        if (!out) {
            log::error("Notifications: cannot write " + temporary.string());
            return;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, file_, error);
    if (error) log::error("Notifications: cannot replace " + file_.string() + ": " + error.message());
}

DesktopNotifications::Shower DesktopNotifications::desktopShower() {
    return [](const NotificationChannel& channel, const ScheduledNotification& n) {
        // Without a session bus address libdbus would try to launch a bus; there is no desktop.
        const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        if (!address || !*address) {
            log::info("Notifications: no desktop session bus; '" + n.title + "' is not shown");
            return false;
        }
        DBusError error;
        // libdbus needs the error initialised before the call, and freed once it has been set.
        dbus_error_init(&error);
        DBusConnection* bus = dbus_bus_get(DBUS_BUS_SESSION, &error);
        if (!bus) {
            log::error(std::string("Notifications: no session bus: ") + error.message);
            dbus_error_free(&error);
            return false;
        }
        // The bus going away must not end the game, which libdbus does by default.
        dbus_connection_set_exit_on_disconnect(bus, FALSE);
        // The arguments below must follow the signature of Notify, susssasa{sv}i, in order. The
        // desktop would refuse a call with one missing or of another type, and no reply is read
        // here to tell of it.
        DBusMessage* call =
            dbus_message_new_method_call("org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                                         "org.freedesktop.Notifications", "Notify");
        // Basic values are appended by address, for a string the address of its pointer, hence the
        // named variables.
        const char* appName = "Ridgeline";
        const char* icon = "";
        const char* title = n.title.c_str();
        const char* body = n.body.c_str();
        // Zero asks for a new notification instead of replacing an earlier one.
        dbus_uint32_t replaces = 0;
        dbus_int32_t timeout = -1;  // the desktop's own
        DBusMessageIter args, actions, hints, entry, variant;
        dbus_message_iter_init_append(call, &args);
        dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &appName);
        dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &replaces);
        dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &icon);
        dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &title);
        dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &body);
        // No actions are offered, but the empty array still has to be opened and closed, as the
        // argument may not be left out.
        dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "s", &actions);
        dbus_message_iter_close_container(&args, &actions);
        dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &hints);
        // A high-importance channel pops up at once, as "normal" urgency does; "critical" is for
        // what must never time out, which a reminder is not.
        const char* urgencyKey = "urgency";
        unsigned char urgency = channel.importance == Importance::Low ? 0 : 1;
        // Adds one hint, the urgency as a byte inside a variant. Containers close in the reverse
        // order of opening, and a parent iterator must not be appended to while its child is open.
        dbus_message_iter_open_container(&hints, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
        dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &urgencyKey);
        dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, "y", &variant);
        dbus_message_iter_append_basic(&variant, DBUS_TYPE_BYTE, &urgency);
        dbus_message_iter_close_container(&entry, &variant);
        dbus_message_iter_close_container(&hints, &entry);
        dbus_message_iter_close_container(&args, &hints);
        dbus_message_iter_append_basic(&args, DBUS_TYPE_INT32, &timeout);
        // Sent without waiting for the reply, so the frame never waits on the desktop.
        const bool sent = dbus_connection_send(bus, call, nullptr);
        // Nothing here runs a loop for the connection, so the flush is what writes the queued
        // message out.
        dbus_connection_flush(bus);
        dbus_message_unref(call);
        // dbus_bus_get hands out a shared connection: each caller gives back its reference and
        // must not close it.
        dbus_connection_unref(bus);
        // True means the message was queued, not that the desktop displayed it.
        return sent;
    };
}

}  // namespace engine

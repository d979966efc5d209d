// Reminder scheduling against the desktop notification service with a fixed clock.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/platform/platform.h"
#include "services/analytics_init.h"
#include "services/dont_destroy_on_load.h"
#include "services/notification_manager.h"

namespace {

using namespace std::chrono;
using engine::DesktopNotifications;
using engine::ScheduledNotification;

/// 10:00 on a fixed day, as the device's clock reads it.
const system_clock::time_point kTen = sys_days{2026y / December / 24} + hours(10);

// Fixture around one JSON file and one engine. A test moves the service's clock by changing its
// own `now`, because makeService keeps only a pointer to it. The file is the sole link between two
// services made in the same test, which is how a restart of the game is played out.
class Reminders : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes that run side by side out of each
        // other's file.
        folder_ = std::filesystem::temp_directory_path() / ("ridgeline-notify-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        // Tests in one process share this path, and a run cut short may have left a file under the
        // same id. Removing it makes the first service of the test start with nothing pending.
        std::filesystem::remove(file());
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::filesystem::path file() const { return folder_ / "notifications.json"; }

    /// A service on the file, read at `now`.
    DesktopNotifications& makeService(system_clock::time_point* now) {
        // A second call puts a new engine in place of the old one. The new one is built before the
        // old is destroyed, so a test that needs the old service gone first resets engine_ itself.
        engine_ = std::make_unique<engine::Engine>();
        auto service = std::make_unique<DesktopNotifications>(file(), DesktopNotifications::Shower{},
                                                              [now] { return *now; });
        // Taken before the move below, which empties `service`. The object stays at the same
        // address under the engine, so the reference holds until engine_ is reset or replaced.
        auto& ref = *service;
        engine_->add(std::unique_ptr<engine::Notifications>(std::move(service)));
        engine_->newScene("start");
        return ref;
    }
    void createManager(std::vector<Notification> entries, std::string name = "Ridgeline") {
        engine::Object& o = engine_->activeScene().createObject("Notifications");
        // The object stays inactive while the name and entries are filled in. Activating it is
        // what makes the manager send its requests, with no frame needed; on an active object the
        // component would start with an empty list.
        o.setActive(false);
        auto& manager = o.addComponent<NotificationManager>();
        manager._gameName = std::move(name);
        manager._notifications = std::move(entries);
        o.setActive(true);
    }

    std::filesystem::path folder_;
    std::unique_ptr<engine::Engine> engine_;
};

TEST_F(Reminders, TwentyFourAndSeventyTwoHoursFromTen) {
    auto now = kTen;
    DesktopNotifications& service = makeService(&now);
    createManager({{"Your bike is waiting", 24}, {"Fifty trials to ride", 72}});

    // The order matters: the channel is deleted and registered before anything is scheduled on it.
    // Identifiers follow the place in the list, starting at 1, and the delay in hours is added to
    // the clock's time.
    EXPECT_EQ(service.requests(),
              (std::vector<std::string>{
                  "delete channel_id", "register channel_id",
                  "schedule channel_id 1 at " + std::to_string(system_clock::to_time_t(kTen + hours(24))),
                  "schedule channel_id 2 at " + std::to_string(system_clock::to_time_t(kTen + hours(72)))}));
    ASSERT_EQ(service.channels().size(), 1u);
    EXPECT_EQ(service.channels()[0].name, "Default Channel");
    EXPECT_EQ(service.channels()[0].description, "Generic notifications");
    EXPECT_EQ(service.channels()[0].importance, engine::NotificationChannel::Importance::High);
    ASSERT_EQ(service.pending().size(), 2u);
    // 24 hours from 10:00 on the 24th is 10:00 on the 25th, and 72 hours gives 10:00 on the 27th.
    EXPECT_EQ(service.pending()[0].fireTime, sys_days{2026y / December / 25} + hours(10));
    EXPECT_EQ(service.pending()[1].fireTime, sys_days{2026y / December / 27} + hours(10));
    EXPECT_EQ(service.pending()[0].title, "Ridgeline");
    EXPECT_EQ(service.pending()[1].title, "Ridgeline");
    EXPECT_EQ(service.pending()[0].body, "Your bike is waiting");
    EXPECT_EQ(service.pending()[1].body, "Fifty trials to ride");

    // Every creation repeats the sequence: the same identifiers replace, nothing doubles up.
    createManager({{"Your bike is waiting", 24}, {"Fifty trials to ride", 72}});
    // Two managers with two entries each leave 2 pending, not 4.
    EXPECT_EQ(service.pending().size(), 2u);
}

TEST_F(Reminders, AnEmptyListStillRenewsTheChannelAndDropsWhatWasPending) {
    auto now = kTen;
    DesktopNotifications& service = makeService(&now);
    createManager({{"old", 24}});
    createManager({});
    // The request log runs on across both managers, so the one schedule line comes from the first.
    // The second adds only its delete and register.
    EXPECT_EQ(service.requests(),
              (std::vector<std::string>{
                  "delete channel_id", "register channel_id",
                  "schedule channel_id 1 at " + std::to_string(system_clock::to_time_t(kTen + hours(24))),
                  "delete channel_id", "register channel_id"}));
    // Deleting the channel takes its pending reminder with it, and registering again leaves
    // exactly one channel.
    EXPECT_TRUE(service.pending().empty());
    EXPECT_EQ(service.channels().size(), 1u);
}

TEST_F(Reminders, ADelayOfZeroIsDueAtOnce) {
    auto now = kTen;
    DesktopNotifications& service = makeService(&now);
    createManager({{"now", 0}, {"later", 1}});
    ASSERT_EQ(service.pending().size(), 2u);
    // Zero hours gives a fire time equal to the clock's. Scheduling alone shows nothing; the next
    // frame does, and a time equal to now already counts as due. The clock stands still, so
    // "later", due at 11:00, stays pending.
    EXPECT_EQ(service.pending()[0].fireTime, kTen);
    engine_->frame(1.0f / 60);
    ASSERT_EQ(service.shown().size(), 1u);
    EXPECT_EQ(service.shown()[0].body, "now");
    EXPECT_EQ(service.pending().size(), 1u);
}

TEST_F(Reminders, PendingOnesAreKeptAndShownAtTheNextStartOnceDue) {
    auto now = kTen;
    makeService(&now);
    createManager({{"tomorrow", 24}, {"in three days", 72}});
    // Destroying the engine ends the first service, so what the next one knows can only come from
    // the file.
    engine_.reset();

    now = kTen + hours(30);  // the game was closed meanwhile
    DesktopNotifications& later = makeService(&now);
    // Reading the file shows nothing yet: at 30 hours the 24-hour reminder is overdue but waits
    // for the first frame. No manager is created here, as it would delete the channel and both
    // reminders with it.
    EXPECT_EQ(later.pending().size(), 2u);
    engine_->frame(1.0f / 60);
    ASSERT_EQ(later.shown().size(), 1u);
    EXPECT_EQ(later.shown()[0].body, "tomorrow");
    ASSERT_EQ(later.pending().size(), 1u);
    EXPECT_EQ(later.pending()[0].id, 2);
}

TEST_F(Reminders, AnUnreadableFileStartsEmptyWithAnError) {
    // The outer brace is never closed, so the text is not valid JSON.
    std::ofstream(file()) << "{\"channels\": [{\"id\": 3}]";
    // The capture has to exist before makeService, since the file is read and the error logged
    // while the service is being made.
    engine::log::Capture log;
    auto now = kTen;
    DesktopNotifications& service = makeService(&now);
    EXPECT_TRUE(log.contains("unreadable"));
    EXPECT_TRUE(service.pending().empty());
    createManager({{"fresh", 24}});
    EXPECT_EQ(service.pending().size(), 1u);
}

TEST_F(Reminders, ANotificationOnAnUnknownChannelIsRefused) {
    auto now = kTen;
    DesktopNotifications& service = makeService(&now);
    engine::log::Capture log;
    // Goes straight to the service without a manager, so no channel has been registered. The
    // request is dropped with a log line and does not become pending.
    service.schedule({"elsewhere", 1, "t", "b", kTen});
    EXPECT_TRUE(service.pending().empty());
    EXPECT_TRUE(log.contains("no channel 'elsewhere'"));
}

TEST(AnalyticsStart, EnablesCollectionOnTheMainThreadOnceTheCheckCompletes) {
    engine::Engine engine;
    // The cast back is valid because the object handed over is created as DesktopAnalytics in the
    // same expression. The test needs that type for checksCompleted.
    auto& analytics = static_cast<engine::DesktopAnalytics&>(
        engine.add(std::unique_ptr<engine::Analytics>(std::make_unique<engine::DesktopAnalytics>(true))));
    engine.newScene("start");
    engine.activeScene().createObject("Analytics").addComponent<AnalyticsInit>();
    EXPECT_FALSE(analytics.collectionEnabled()) << "the check has not come back yet";
    engine.frame(1.0f / 60);
    EXPECT_TRUE(analytics.collectionEnabled());
    EXPECT_EQ(analytics.checksCompleted(), 1);
}

// Builds nothing in either scene, so an object found after a load must have been carried over from
// before it.
class NextScene : public engine::SceneSource {
public:
    const std::vector<std::string>& sceneNames() const override { return names_; }
    void buildScene(std::string_view, engine::Scene&) override {}
    engine::Object* prefab(std::string_view) override { return nullptr; }

private:
    std::vector<std::string> names_{"start", "next"};
};

TEST(DontDestroyOnLoadTest, KeepsItsObjectAcrossALoad) {
    engine::Engine engine;
    engine.setSceneSource(std::make_unique<NextScene>());
    engine.newScene("start");
    engine::Object& kept = engine.activeScene().createObject("Kept");
    kept.addComponent<DontDestroyOnLoad>();
    // The index counts into sceneNames(), so 1 is "next". A frame is run before the checks so that
    // the load can take place.
    engine.loadScene(1);
    engine.frame(1.0f / 60);
    EXPECT_EQ(engine.activeScene().name(), "next");
    EXPECT_NE(engine.findOrNull("Kept"), nullptr);
}

}  // namespace

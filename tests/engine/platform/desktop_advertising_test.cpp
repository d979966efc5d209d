#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/core.h"
#include "engine/platform/platform.h"

namespace {

using engine::RewardedAd;
using State = engine::RewardedAd::State;

constexpr float kFrame = 1.0f / 60;

/// An engine with only the advertising service, its adverts 0.1 s to load and 0.5 s on screen.
class DesktopAdvertisingTest : public ::testing::Test {
protected:
    explicit DesktopAdvertisingTest(bool waitForReports = true) {
        engine::AdvertSettings settings;
        settings.loadSeconds = 0.1f;
        settings.showSeconds = 0.5f;
        settings.waitForReports = waitForReports;
        auto service = std::make_unique<engine::DesktopAdvertising>(engine, settings);
        ads = service.get();
        engine.add(std::unique_ptr<engine::Advertising>(std::move(service)));
    }

    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) engine.frame(kFrame);
    }

    std::shared_ptr<RewardedAd> loadedAdvert() {
        auto ad = ads->createRewarded("unit");
        ad->load({});
        run(0.2f);
        return ad;
    }

    /// Subscribes a recorder: the thread each report came on, and the rewards.
    void record(RewardedAd& ad) {
        ad.onUserEarnedReward([this](const RewardedAd&, const engine::Reward& r) {
            std::lock_guard lock(mutex);
            threads.push_back(std::this_thread::get_id());
            rewards.push_back(r.amount);
        });
    }
    std::size_t reportCount() {
        std::lock_guard lock(mutex);
        return rewards.size();
    }

    engine::Engine engine;
    engine::DesktopAdvertising* ads = nullptr;
    std::mutex mutex;
    std::vector<std::thread::id> threads;
    std::vector<int> rewards;
};

TEST_F(DesktopAdvertisingTest, AdvertLoadsAfterItsDelayEvenWhileTheGameIsPaused) {
    engine.time().setTimeScale(0);
    auto ad = ads->createRewarded("unit");
    EXPECT_EQ(ad->state(), State::Created);
    ad->load({.testDevices = {engine::Advertising::kSimulatorDevice}});
    EXPECT_EQ(ad->state(), State::Loading);
    run(0.05f);
    EXPECT_FALSE(ad->isLoaded());
    run(0.1f);
    EXPECT_TRUE(ad->isLoaded());
    EXPECT_EQ(ad->request().testDevices, std::vector<std::string>{"SIMULATOR"});
}

TEST_F(DesktopAdvertisingTest, ShownAdvertCountsDownThenReportsOnceFromAnotherThread) {
    auto ad = loadedAdvert();
    record(*ad);
    engine.time().setTimeScale(0);  // the pause page is up; the advert plays anyway
    ad->show();
    EXPECT_EQ(ad->state(), State::Showing);
    EXPECT_EQ(ads->showing(), ad.get());
    EXPECT_EQ(ads->countdown(), 1);
    run(0.4f);
    EXPECT_EQ(reportCount(), 0u);
    run(0.2f);
    EXPECT_EQ(ad->state(), State::Shown);
    EXPECT_EQ(ads->showing(), nullptr);
    ASSERT_EQ(reportCount(), 1u);
    EXPECT_NE(threads[0], std::this_thread::get_id());
    EXPECT_EQ(rewards[0], engine::DesktopAdvertising::houseReward().amount);
    run(1);
    EXPECT_EQ(reportCount(), 1u);
}

TEST_F(DesktopAdvertisingTest, ShowIsIgnoredUnlessLoadedAndOnlyOneAdvertPlaysAtATime) {
    auto early = ads->createRewarded("unit");
    record(*early);
    early->show();
    EXPECT_EQ(early->state(), State::Created);
    early->load({});
    early->show();
    EXPECT_EQ(early->state(), State::Loading);

    auto first = loadedAdvert();
    auto second = loadedAdvert();
    record(*first);
    record(*second);
    first->show();
    {
        engine::log::Capture log;
        second->show();
        EXPECT_TRUE(log.contains("already on screen"));
    }
    run(1);
    EXPECT_EQ(reportCount(), 1u);
}

TEST_F(DesktopAdvertisingTest, AdvertWithoutAnAdUnitFailsToLoad) {
    engine::log::Capture log;
    auto ad = ads->createRewarded("");
    ad->load({});
    run(0.2f);
    EXPECT_EQ(ad->state(), State::Failed);
    EXPECT_TRUE(log.contains("without an ad unit"));
}

TEST_F(DesktopAdvertisingTest, InitializeCompletesOnTheMainThreadInTheNextFrame) {
    std::thread::id where;
    ads->initialize([&] { where = std::this_thread::get_id(); });
    EXPECT_EQ(where, std::thread::id{});
    engine.frame(kFrame);
    EXPECT_EQ(where, std::this_thread::get_id());
}

class DesktopAdvertisingLooseTest : public DesktopAdvertisingTest {
protected:
    DesktopAdvertisingLooseTest() : DesktopAdvertisingTest(false) {}
};

TEST_F(DesktopAdvertisingLooseTest, ReportArrivesWithoutTheMainThreadWaiting) {
    auto ad = loadedAdvert();
    record(*ad);
    ad->show();
    run(0.6f);
    // The report comes whenever the service's thread runs; give it a generous bound.
    for (int i = 0; i < 500 && reportCount() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(reportCount(), 1u);
    EXPECT_NE(threads[0], std::this_thread::get_id());
}

}  // namespace

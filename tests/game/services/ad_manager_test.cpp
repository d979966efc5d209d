/*
 * Checks the path of a rewarded advert from request to reward. The manager asks for an advert as
 * it wakes; showing a loaded one puts a fresh request in its place, and the earned report waits
 * until the manager's next update on the main thread. There the static rewardType decides which
 * call the scene's level handler gets. Tests therefore add the manager, run frames until the
 * advert has loaded, set rewardType and then show. Most use the world's own advertising service,
 * which needs time to load; the threading tests pass in a scripted one.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "services/ad_manager.h"
#include "services/show_rewarded_ad_button.h"
#include "services_world.h"

namespace {

using services_test::FakeLevelHandler;
using services_test::ServicesWorld;

/// An advertising service whose adverts load at once and whose reports the test sends itself,
/// from any thread, at any moment.
class ScriptedAd : public engine::RewardedAd {
public:
    using RewardedAd::RewardedAd;
    // Raises the reward on the calling thread at each call, without looking at the state, so a
    // test can report late or many times.
    void report() const { raiseEarned({"Reward", 1}); }

protected:
    // Loaded before the call returns, so tests with this service need no waiting time before a
    // show.
    void beginLoad() override { setState(State::Loaded); }
    void beginShow() override { setState(State::Shown); }
};

class ScriptedAdvertising : public engine::Advertising {
public:
    // The completion callback is dropped, so the manager has to get its adverts without ever
    // hearing it.
    void initialize(std::function<void()>) override {}
    // The list shares ownership of each advert, so made[0] can still report after the manager has
    // replaced it or has itself been destroyed.
    std::shared_ptr<engine::RewardedAd> createRewarded(std::string adUnitId) override {
        made.push_back(std::make_shared<ScriptedAd>(std::move(adUnitId)));
        return made.back();
    }
    std::vector<std::shared_ptr<ScriptedAd>> made;
};

class AdManagerTest : public ::testing::Test {
protected:
    /// A manager on a root of the start scene, with its settings applied before it wakes.
    AdManager& addManager(ServicesWorld& world, const std::function<void(AdManager&)>& configure = {}) {
        engine::Object& o = world.scene().createObject("AdManager");
        o.setActive(false);
        AdManager& ads = o.addComponent<AdManager>();
        if (configure) configure(ads);
        // The manager wakes here and requests its first advert, so rewardedView() can be read as
        // soon as this function returns.
        o.setActive(true);
        return ads;
    }
    // Add it to the scene that will be active when the reward arrives; it records the calls and
    // the threads they came on.
    FakeLevelHandler& addLevel(ServicesWorld& world) {
        return world.scene().createObject("LevelHandler").addComponent<FakeLevelHandler>();
    }
};

TEST_F(AdManagerTest, EarnedRewardIsRoutedByRewardType) {
    struct Case {
        int rewardType;
        std::vector<std::string> calls;
    };
    // Only 0 and 1 lead to a call. For the other values the reward is dropped without one, and the
    // thread check below has nothing to go through.
    const std::vector<Case> cases = {
        {-1, {}}, {0, {"SkipThisLevel"}}, {1, {"CoinsReward"}}, {2, {}}, {3, {}},
    };
    for (const Case& c : cases) {
        ServicesWorld world;
        AdManager& ads = addManager(world);
        FakeLevelHandler& level = addLevel(world);
        // Time for the advert to load; a show before that does nothing.
        world.run(0.2f);
        AdManager::rewardType = c.rewardType;
        ads.ShowRewarded();
        world.run(1);
        EXPECT_EQ(level.calls, c.calls) << "rewardType " << c.rewardType;
        for (auto id : level.threads) EXPECT_EQ(id, std::this_thread::get_id());
        EXPECT_EQ(AdManager::rewardType, c.rewardType) << "rewardType keeps its value";
    }
}

TEST_F(AdManagerTest, ReportFromAnotherThreadWaitsForTheNextUpdateOnTheMainThread) {
    auto service = std::make_unique<ScriptedAdvertising>();
    // Taken before the pointer is moved into the world. The move hands over ownership but leaves
    // the object where it is, so the reference holds as long as the world does.
    ScriptedAdvertising& ads = *service;
    ServicesWorld world(std::move(service));
    AdManager& manager = addManager(world);
    FakeLevelHandler& level = addLevel(world);
    world.frame();
    AdManager::rewardType = 1;
    manager.ShowRewarded();
    ASSERT_EQ(ads.made.size(), 2u);  // the shown one and its fresh replacement

    std::thread sdk([&] { ads.made[0]->report(); });
    // After the join the report has surely been made, so an empty call list means that it is
    // waiting, not that it is slow. The join also lets this thread read the results without a
    // lock.
    sdk.join();
    EXPECT_TRUE(level.calls.empty()) << "nothing touches the scene from the service's thread";
    world.frame();
    EXPECT_EQ(level.calls, std::vector<std::string>{"CoinsReward"});
    ASSERT_EQ(level.threads.size(), 1u);
    EXPECT_EQ(level.threads[0], std::this_thread::get_id());
    // Further frames must not deliver the same report again.
    world.run(0.5f);
    EXPECT_EQ(level.calls.size(), 1u);
}

TEST_F(AdManagerTest, ReportsRacingWithFramesEachArriveOnceOnTheMainThread) {
    auto service = std::make_unique<ScriptedAdvertising>();
    ScriptedAdvertising& ads = *service;
    ServicesWorld world(std::move(service));
    AdManager& manager = addManager(world);
    FakeLevelHandler& level = addLevel(world);
    world.frame();
    AdManager::rewardType = 0;
    // One show is enough: all 200 reports come from the same advert, and each must count as a
    // reward of its own.
    manager.ShowRewarded();
    constexpr int kReports = 200;
    std::thread sdk([&] {
        for (int i = 0; i < kReports; ++i) ads.made[0]->report();
    });
    // The bound on frames turns a lost report into a failed count instead of an endless loop.
    for (int i = 0; i < 100000 && level.calls.size() < kReports; ++i) world.frame();
    sdk.join();
    // No report can be on its way after the join, so this frame empties the queue and would expose
    // a surplus delivery.
    world.frame();
    EXPECT_EQ(level.calls.size(), static_cast<std::size_t>(kReports));
    for (auto id : level.threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(AdManagerTest, ReportAfterTheManagerIsGoneIsDropped) {
    auto service = std::make_unique<ScriptedAdvertising>();
    ScriptedAdvertising& ads = *service;
    ServicesWorld world(std::move(service));
    AdManager& manager = addManager(world);
    FakeLevelHandler& level = addLevel(world);
    world.frame();
    AdManager::rewardType = 1;
    manager.ShowRewarded();
    world.engine().destroy(manager.object());
    // The frame lets the requested destruction take place before the report is sent.
    world.frame();
    std::thread sdk([&] { ads.made[0]->report(); });
    sdk.join();
    world.run(0.1f);
    EXPECT_TRUE(level.calls.empty());
}

TEST_F(AdManagerTest, MissingLevelControllerIsLoggedAndTheGameGoesOn) {
    ServicesWorld world;
    AdManager& ads = addManager(world);
    world.run(0.2f);
    AdManager::rewardType = 0;
    ads.ShowRewarded();
    // Opened after the show, so the line it catches comes from delivering the reward, which is
    // when the level handler is looked for.
    engine::log::Capture log;
    world.run(1);
    EXPECT_TRUE(log.contains("no LevelHandler"));
}

TEST_F(AdManagerTest, SecondManagerDestroysItselfAndTheFirstSurvivesLoads) {
    ServicesWorld world;
    AdManager& first = addManager(world);
    world.setScene("next",
                   [](engine::Scene& scene) { scene.createObject("AdManager").addComponent<AdManager>(); });
    ASSERT_TRUE(world.engine().loadScene(1));
    world.frame();
    // The load happens at the end of the first frame; the second gives the duplicate time to be
    // removed.
    world.frame();
    EXPECT_EQ(world.scene().name(), "next");
    EXPECT_EQ(AdManager::Instance(world.engine()), &first);
    int managers = 0;
    auto count = [&](engine::Object& o) { managers += o.getComponent<AdManager>() ? 1 : 0; };
    // The manager that outlives a load is among the survivors and a duplicate would be in the
    // scene, so both have to be counted.
    world.engine().survivors().forEachObject(count);
    world.scene().forEachObject(count);
    EXPECT_EQ(managers, 1);
}

TEST_F(AdManagerTest, ManagerFoundByAnotherBehaviourBeforeItWokeStillStays) {
    ServicesWorld world;
    // The object before it in the scene asks for the manager while the scene wakes.
    struct AsksEarly : engine::Behaviour {
        // Asker is created first and so wakes first: Instance() has to find a manager whose own
        // awake has not run yet.
        void awake() override { found = AdManager::Instance(engine()); }
        AdManager* found = nullptr;
    };
    world.setScene("next", [](engine::Scene& scene) {
        scene.createObject("Asker").addComponent<AsksEarly>();
        scene.createObject("AdManager").addComponent<AdManager>();
    });
    world.engine().loadScene(1);
    world.frame();
    world.frame();
    AdManager* ads = AdManager::Instance(world.engine());
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(world.scene().findPath("Asker")->getComponent<AsksEarly>()->found, ads);
    // By the time the manager wakes it is already the known instance. If it took that as a sign of
    // being a duplicate, it would destroy itself.
    EXPECT_FALSE(ads->object().destroyRequested());
    // An advert request shows that its wake-up ran on past the check for duplicates.
    EXPECT_NE(ads->rewardedView(), nullptr);
}

TEST_F(AdManagerTest, QuickSecondShowDoesNothingWhileTheNextAdvertLoads) {
    ServicesWorld world;
    AdManager& ads = addManager(world);
    FakeLevelHandler& level = addLevel(world);
    const engine::RewardedAd* early = ads.rewardedView();
    ads.ShowRewarded();  // not loaded yet: nothing, and no new load
    EXPECT_EQ(ads.rewardedView(), early);
    world.run(0.2f);
    AdManager::rewardType = 1;
    ads.ShowRewarded();
    const engine::RewardedAd* next = ads.rewardedView();
    EXPECT_NE(next, early);
    EXPECT_EQ(next->state(), engine::RewardedAd::State::Loading);
    // The replacement is still loading, so this call must neither show it nor put another in its
    // place. Of the three shows in this test only the second counts, hence a single reward.
    ads.ShowRewarded();
    EXPECT_EQ(ads.rewardedView(), next);
    world.run(1);
    EXPECT_EQ(level.calls, std::vector<std::string>{"CoinsReward"});
    EXPECT_TRUE(ads.rewardedView()->isLoaded());
}

TEST_F(AdManagerTest, TestModeRequestsCarryTheSimulatorAndTheTestDevice) {
    for (bool testMode : {true, false}) {
        ServicesWorld world;
        AdManager& ads = addManager(world, [&](AdManager& a) {
            // The device is set in both rounds, so the empty list with test mode off shows that
            // the mode decides, not the device field.
            a._testMode = testMode;
            a._testDevice = "00112233445566778899AABBCCDDEEFF";
        });
        std::vector<std::string> expected;
        if (testMode) expected = {"SIMULATOR", "00112233445566778899AABBCCDDEEFF"};
        // Read before any frame has run: the test devices are part of the request from the start.
        EXPECT_EQ(ads.rewardedView()->request().testDevices, expected);
        world.run(0.2f);
        ads.ShowRewarded();
        EXPECT_EQ(ads.rewardedView()->request().testDevices, expected) << "the replacement too";
    }
}

TEST_F(AdManagerTest, CallnextsceneLoadsBuildIndexOneAndHidesTheLoadingPanel) {
    ServicesWorld world;
    engine::Object& panel = world.scene().createObject("Loading");
    AdManager& ads = addManager(world, [&](AdManager& a) { a.Loadingpopup = &panel; });
    ads.Callnextscene();
    // The panel is hidden during the call itself, while the scene changes only once the frame has
    // ended.
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(world.scene().name(), "start") << "the load happens at the end of the frame";
    world.frame();
    EXPECT_EQ(world.scene().name(), "next");
    EXPECT_EQ(AdManager::Instance(world.engine()), &ads);
}

TEST_F(AdManagerTest, RateUSOpensTheStoreWebPage) {
    ServicesWorld world;
    AdManager& ads = addManager(world);
    ads.RateUS();
    // Only PackageName changes between the two calls, so the link has to be built anew at each
    // call and differ in its id alone.
    ads.PackageName = "com.other.game";
    ads.RateUS();
    EXPECT_EQ(
        world.opener().opened(),
        (std::vector<std::string>{"https://store.example.com/store/apps/details?id=com.ridgeline.testgame",
                                  "https://store.example.com/store/apps/details?id=com.other.game"}));
}

TEST_F(AdManagerTest, CallbackOfShowRewardedVideoWithCallbackHearsTheReward) {
    ServicesWorld world;
    AdManager& ads = addManager(world);
    addLevel(world);
    world.run(0.2f);
    AdManager::rewardType = 1;
    std::vector<bool> heard;
    ads.ShowRewardedVideoWithCallback([&](bool ok) { heard.push_back(ok); });
    world.run(1);
    // Comparing the whole list also checks that the callback ran just once.
    EXPECT_EQ(heard, std::vector<bool>{true});
}

TEST_F(AdManagerTest, RewardedAdButtonShowsTheAdvertAndLeavesRewardTypeAlone) {
    ServicesWorld world;
    AdManager& ads = addManager(world);
    FakeLevelHandler& level = addLevel(world);
    engine::Object& o = world.scene().createObject("Watch");
    auto& button = o.addComponent<engine::Button>();
    o.addComponent<ShowRewardedAdButton>();
    // The click below shows an advert only if it has loaded by then.
    world.run(0.2f);
    const engine::RewardedAd* loaded = ads.rewardedView();
    button.click();
    EXPECT_NE(ads.rewardedView(), loaded) << "shown, and a new advert is loading";
    world.run(1);
    EXPECT_TRUE(level.calls.empty()) << "rewardType is still -1";
    // The button never sets the type, so the caller must choose it before the reward arrives. The
    // second click shows the replacement, which loaded during the run above.
    AdManager::rewardType = 0;
    button.click();
    world.run(1);
    EXPECT_EQ(level.calls, std::vector<std::string>{"SkipThisLevel"});
}

}  // namespace

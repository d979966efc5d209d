#include "services/ad_manager.h"

#include "engine/platform/platform.h"

AdManager::AdManager() {
    operation("ShowRewarded", &AdManager::ShowRewarded);
    operation("Callnextscene", &AdManager::Callnextscene);
    operation("RateUS", &AdManager::RateUS);
}

AdManager* AdManager::Instance(engine::Engine& engine) {
    if (_instance) return _instance.get();
    AdManager* found = nullptr;
    auto search = [&found](engine::Object& o) {
        if (!found && o.activeInHierarchy()) found = o.getComponent<AdManager>();
    };
    engine.survivors().forEachObject(search);
    engine.activeScene().forEachObject(search);
    _instance = found;
    return found;
}

void AdManager::awake() {
    // A copy in a later scene (or one Instance found before it woke) gives way to the first.
    if (_instance && _instance.get() != this) {
        engine().destroy(object());
        return;
    }
    _instance = this;
    engine().dontDestroyOnLoad(object());
    if (auto* ads = engine().find<engine::Advertising>()) {
        ads->initialize([] {});
        RequestRewarded();
    } else {
        engine::log::info("AdManager: no advertising service; rewarded adverts are off");
    }
}

void AdManager::RequestRewarded() {
    auto* ads = engine().find<engine::Advertising>();
    if (!ads) return;
    _networkRewardedView = ads->createRewarded(_networkRewarded);
    // Runs on the service's thread: only queue the report. The inbox is held weakly, so a report
    // that comes after the manager is gone is dropped instead of touching a dead object.
    std::weak_ptr<Inbox> inbox = inbox_;
    _networkRewardedView->onUserEarnedReward(
        [inbox](const engine::RewardedAd& sender, const engine::Reward& reward) {
            if (auto box = inbox.lock()) {
                std::lock_guard lock(box->mutex);
                box->reports.emplace_back(sender.shared_from_this(), reward);
            }
        });
    _networkRewardedView->load(RequestNetworkAd());
}

engine::AdRequest AdManager::RequestNetworkAd() const {
    engine::AdRequest request;
    if (_testMode) request.testDevices = {engine::Advertising::kSimulatorDevice, _testDevice};
    return request;
}

void AdManager::ShowRewarded() {
    if (!_networkRewardedView || !_networkRewardedView->isLoaded()) return;
    _networkRewardedView->show();
    RequestRewarded();
}

void AdManager::ShowRewardedVideoWithCallback(RewardVideoCallback successCall) {
    RewardSuccessEvent = std::move(successCall);
    ShowRewarded();
}

void AdManager::update() {
    decltype(Inbox::reports) reports;
    {
        std::lock_guard lock(inbox_->mutex);
        reports.swap(inbox_->reports);
    }
    for (const auto& [sender, reward] : reports) OnRewardedEarned(*sender, reward);
}

engine::Behaviour* AdManager::findLevelHandler() const {
    // By the name scene files use for it, so the manager needs nothing of the level code but the
    // reward operations it declares by name.
    engine::Behaviour* found = nullptr;
    engine().activeScene().forEachObject([&found](engine::Object& o) {
        if (found || !o.activeInHierarchy()) return;
        for (const auto& c : o.components())
            if (c->typeName() == "LevelHandler") found = dynamic_cast<engine::Behaviour*>(c.get());
    });
    return found;
}

void AdManager::OnRewardedEarned(const engine::RewardedAd& /*sender*/, const engine::Reward& /*args*/) {
    const char* operation = rewardType == 0 ? "SkipThisLevel" : rewardType == 1 ? "CoinsReward" : nullptr;
    if (!operation) return;
    if (engine::Behaviour* level = findLevelHandler())
        level->call(operation);
    else
        engine::log::error(std::string("AdManager: no LevelHandler in the loaded scene for ") + operation);
    if (RewardSuccessEvent) RewardSuccessEvent(true);
}

void AdManager::Callnextscene() {
    engine().loadScene(1);
    if (Loadingpopup) Loadingpopup->setActive(false);
}

void AdManager::RateUS() {
    auto* opener = engine().find<engine::AddressOpener>();
    auto* app = engine().find<engine::AppInfo>();
    if (!opener || !app) {
        engine::log::error("AdManager: no address opener; the store page does not open");
        return;
    }
    const std::string& id = PackageName.empty() ? app->applicationId() : PackageName;
    opener->open(engine::AppInfo::storeWebAddress(app->storeHost(), id));
}

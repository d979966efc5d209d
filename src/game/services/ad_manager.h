#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/shared_instances.h"
#include "engine/core/core.h"
#include "engine/platform/platform.h"

/// Rewarded adverts and the catalogue-fed rating settings. The first one survives scene loads.
///
/// The advertising service reports an earned reward on its own thread. The manager's handler
/// only queues the report; the manager hands queued reports to the level controller in its
/// update, on the main thread, where scene objects may be touched.
class AdManager : public engine::Behaviour, public game::AdManagerShared {
public:
    AdManager();

    /// The live manager; searches the loaded scenes when none has stored itself yet.
    static AdManager* Instance(engine::Engine& engine);

    /// A caller's callback for a rewarded advert: true once its reward is earned.
    using RewardVideoCallback = std::function<void(bool)>;

    // Scene settings.
    /// Asks for test adverts: every request names the simulator and `_testDevice`.
    bool _testMode = true;
    /// Ad unit of the rewarded advert.
    std::string _networkRewarded = "ridgeline-rewarded-test";
    /// The physical test device, 32 hexadecimal digits.
    std::string _testDevice = "0123456789ABCDEF0123456789ABCDEF";
    /// The game's store identifier for RateUS; empty: the application identifier of the platform.
    std::string PackageName;
    /// The loading panel that Callnextscene hides; optional.
    engine::Ref<engine::Object> Loadingpopup;
    /// The panel for a missing network connection (nothing shows it yet); optional.
    engine::Ref<engine::Object> NoInternetpopup;

    // Catalogue-fed settings.
    int Ratelvlnum = 0;
    std::string Ratetext;
    std::string Adsinpagesnum;
    /// The rate-us popup of the loaded scene. A popup points it at itself when it is created
    /// (RatePopHandler), so the surviving manager always names the popup of the current scene.
    engine::Ref<engine::Object> Ratepopup;
    /// Set by ShowRewardedVideoWithCallback; called with true when a reward is earned.
    RewardVideoCallback RewardSuccessEvent;

    /// Shows the loaded rewarded advert and starts loading the next one; nothing when none is loaded.
    void ShowRewarded();
    /// Stores `successCall` in RewardSuccessEvent, then acts as ShowRewarded.
    void ShowRewardedVideoWithCallback(RewardVideoCallback successCall);
    /// Routes an earned reward by rewardType: 0 skips the level, 1 pays the coins (main thread).
    void OnRewardedEarned(const engine::RewardedAd& sender, const engine::Reward& args);
    /// Requests the scene at build index 1 and hides the loading panel.
    void Callnextscene();
    /// Opens the game's page on the store's web site.
    void RateUS();

    /// The advert loading, loaded or being shown (null before the first request or without a service).
    const engine::RewardedAd* rewardedView() const { return _networkRewardedView.get(); }

    void awake() override;
    void update() override;

private:
    /// Reports handed over from the advertising service's thread.
    struct Inbox {
        std::mutex mutex;
        std::vector<std::pair<std::shared_ptr<const engine::RewardedAd>, engine::Reward>> reports;
    };

    void RequestRewarded();
    engine::AdRequest RequestNetworkAd() const;
    /// The loaded scene's level controller, by its registered type name, or null.
    engine::Behaviour* findLevelHandler() const;

    std::shared_ptr<engine::RewardedAd> _networkRewardedView;
    std::shared_ptr<Inbox> inbox_ = std::make_shared<Inbox>();
};

#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace engine {

/// What an advert request carries besides the ad unit.
struct AdRequest {
    /// Devices that get test adverts (the service's simulator id, physical device ids).
    std::vector<std::string> testDevices;
};

/// The reward a watched advert pays, as the advertising service reports it.
struct Reward {
    std::string type;
    int amount = 0;
};

/// One rewarded (watch-to-earn) advert: created for an ad unit, loaded with a request, shown once.
/// Its state moves Created → Loading → Loaded (or Failed) → Showing → Shown. Main thread only,
/// except that earned-reward handlers run on the service's own thread.
class RewardedAd : public std::enable_shared_from_this<RewardedAd> {
public:
    enum class State { Created, Loading, Loaded, Failed, Showing, Shown };
    /// Called on the advertising service's thread, never on the main thread: a handler must not
    /// touch scene objects, only hand the report over (see AdManager for the pattern).
    using EarnedHandler = std::function<void(const RewardedAd& sender, const Reward& reward)>;

    explicit RewardedAd(std::string adUnitId) : adUnitId_(std::move(adUnitId)) {}
    virtual ~RewardedAd() = default;
    RewardedAd(const RewardedAd&) = delete;
    RewardedAd& operator=(const RewardedAd&) = delete;

    const std::string& adUnitId() const { return adUnitId_; }
    State state() const;
    bool isLoaded() const { return state() == State::Loaded; }
    /// The request of the last load (tests read what was asked for).
    const AdRequest& request() const { return request_; }

    /// Subscribes to the earned-reward report; subscriptions stay after the advert is shown.
    void onUserEarnedReward(EarnedHandler handler);
    /// Starts loading; ignored unless the advert is new.
    void load(AdRequest request);
    /// Shows the advert full screen; ignored unless it is loaded.
    void show();

protected:
    virtual void beginLoad() = 0;
    virtual void beginShow() = 0;
    void setState(State state);
    /// Runs every handler with the report (the service calls this on its own thread).
    void raiseEarned(const Reward& reward) const;

private:
    std::string adUnitId_;
    AdRequest request_;
    mutable std::mutex mutex_;  // state and handlers: read by the service's thread
    State state_ = State::Created;
    std::vector<EarnedHandler> handlers_;
};

/// The advertising service: started once, makes rewarded adverts. Find it with
/// `engine().find<Advertising>()`.
class Advertising : public Subsystem {
public:
    /// The device id that asks for test adverts on the service's simulator.
    static constexpr const char* kSimulatorDevice = "SIMULATOR";

    /// Starts the service; `onComplete` runs on the main thread once it is ready.
    virtual void initialize(std::function<void()> onComplete) = 0;
    /// A new rewarded advert for an ad unit, not loaded yet.
    virtual std::shared_ptr<RewardedAd> createRewarded(std::string adUnitId) = 0;
};

}  // namespace engine

/*
 * Guards a rewarded advert's state and handler list with one mutex and lets load and show pass
 * only from the right state, leaving the work itself to beginLoad and beginShow.
 */
#include "engine/platform/advertising.h"

namespace engine {

RewardedAd::State RewardedAd::state() const {
    std::lock_guard lock(mutex_);
    return state_;
}

void RewardedAd::setState(State state) {
    std::lock_guard lock(mutex_);
    state_ = state;
}

void RewardedAd::onUserEarnedReward(EarnedHandler handler) {
    std::lock_guard lock(mutex_);
    handlers_.push_back(std::move(handler));
}

void RewardedAd::load(AdRequest request) {
    if (state() != State::Created) return;
    request_ = std::move(request);
    setState(State::Loading);
    beginLoad();
}

void RewardedAd::show() {
    if (state() != State::Loaded) return;
    // Set before beginShow, which may itself move the state on, as DesktopAdvertising does when
    // another advert is already showing.
    setState(State::Showing);
    beginShow();
}

void RewardedAd::raiseEarned(const Reward& reward) const {
    std::vector<EarnedHandler> handlers;
    {
        // Handlers run unlocked, so one may subscribe or read the state without a deadlock.
        std::lock_guard lock(mutex_);
        handlers = handlers_;
    }
    for (const EarnedHandler& h : handlers) h(*this, reward);
}

}  // namespace engine

#pragma once

#include "engine/core/core.h"

/// Lets any button ask for the rewarded advert. It sits on an object with a UI button and leaves
/// AdManager::rewardType as it is: the reward is whatever that holds.
class ShowRewardedAdButton : public engine::Behaviour {
public:
    ShowRewardedAdButton();

    /// Calls ShowRewarded on the live advertising manager.
    void OnClick();

    void onEnable() override;

private:
    bool listening_ = false;  // the listener is added once, however often the object is enabled
};

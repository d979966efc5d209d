/*
 * Connects the button on the same object to the advertising manager's rewarded advert; a press
 * without a live manager does nothing.
 */
#include "services/show_rewarded_ad_button.h"

#include "engine/ui/ui.h"
#include "services/ad_manager.h"

ShowRewardedAdButton::ShowRewardedAdButton() {
    operation("OnClick", &ShowRewardedAdButton::OnClick);
}

void ShowRewardedAdButton::onEnable() {
    if (listening_) return;
    auto* button = object().getComponent<engine::Button>();
    if (!button) {
        engine::log::error("ShowRewardedAdButton: no Button on " + object().path());
        return;
    }
    listening_ = true;
    // The listener holds a reference that it tests on each press, so a press after this component
    // is gone is ignored.
    engine::Ref<ShowRewardedAdButton> self = this;
    button->addListener([self] {
        if (self) self->OnClick();
    });
}

void ShowRewardedAdButton::OnClick() {
    if (AdManager* ads = AdManager::Instance(engine())) ads->ShowRewarded();
}

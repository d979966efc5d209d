#pragma once

#include <functional>
#include <map>
#include <vector>

#include "core/shared_instances.h"
#include "engine/core/core.h"
#include "engine/ui/ui.h"

namespace game {

/// The rate-us popup's event: listeners with no arguments, added and removed by token.
class RateSuccessEvent {
public:
    using Listener = std::function<void()>;
    /// Adds a listener; the token removes it again.
    int add(Listener listener);
    void remove(int token);
    bool empty() const { return listeners_.empty(); }
    /// Runs every listener in the order added.
    void raise() const;

private:
    std::map<int, Listener> listeners_;  // tokens grow, so the map keeps the order added
    int next_ = 1;
};

}  // namespace game

/// The rate-us popup: a row of star buttons, then a button to the store app (four stars or
/// more) or a thank-you button (fewer). Either button stores "IsRated" = "true", so the level
/// complete flow offers the popup no more.
///
/// It hides itself when it is created; Open shows it. On creation it also points the live
/// advertising manager's Ratepopup at its own object: the manager survives from the start scene,
/// while the popup belongs to the scene it is placed in, so each scene's popup hands itself over.
class RatePopHandler : public engine::Behaviour, public game::RatePopHandlerShared {
public:
    RatePopHandler();

    /// A listener of RateSuccessCallBack.
    using RateSuccessCheck = game::RateSuccessEvent::Listener;
    /// Raised after the rate or thank-you button.
    static inline game::RateSuccessEvent RateSuccessCallBack;

    /// The panel that slides in.
    engine::Ref<engine::Object> PopUp;
    /// The filled-star images, in star order.
    std::vector<engine::Ref<engine::Object>> FillStars;
    /// Opens the store app's page.
    engine::Ref<engine::Object> RateBtn;
    engine::Ref<engine::Object> ThankYouBtn;
    /// The description, set from the advertising manager's Ratetext.
    engine::Ref<engine::Text> Desc;

    /// Shows the popup with no stars and no button, and slides the panel in.
    void Open();
    /// A star button: fills stars 1 to StarCount and shows the one button that fits.
    void StarClick(int StarCount);
    /// Stores the answer, opens the store app's page for the game and closes.
    void RateClick();
    /// Stores the answer and closes.
    void ThankYouClick();
    /// Hides the popup.
    void Close();

    /// Stars from this many up show the rate button.
    static constexpr int kRateFrom = 4;

    void awake() override;

private:
    void answered();
};

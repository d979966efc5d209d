/*
 * Runs the rate-us dialogue from opening to answer. Open resets the popup, StarClick reveals one
 * of two buttons, and either button stores the answer and goes through answered, which raises the
 * shared event and hides the popup. The event is static, so its listeners are not tied to one
 * popup and stay until they are removed by token.
 */
#include "services/rate_pop_handler.h"

#include "core/stored_keys.h"
#include "engine/platform/platform.h"
#include "engine/store/store.h"
#include "engine/tween/tween.h"
#include "services/ad_manager.h"

namespace {

void setActive(const engine::Ref<engine::Object>& object, bool active) {
    if (object) object->setActive(active);
}

}  // namespace

namespace game {

// Tokens start at 1 and are not handed out again after a removal, so an old token cannot remove a
// newer listener.
int RateSuccessEvent::add(Listener listener) {
    listeners_.emplace(next_, std::move(listener));
    return next_++;
}

void RateSuccessEvent::remove(int token) {
    listeners_.erase(token);
}

void RateSuccessEvent::raise() const {
    // A copy: a listener may remove itself while the event runs.
    const auto listeners = listeners_;
    // Because the copy is what runs, a listener removed by an earlier one during this raise is
    // still called once more.
    for (const auto& [token, listener] : listeners) listener();
}

}  // namespace game

RatePopHandler::RatePopHandler() {
    operation("Open", &RatePopHandler::Open);
    operation("StarClick", &RatePopHandler::StarClick);
    operation("RateClick", &RatePopHandler::RateClick);
    operation("ThankYouClick", &RatePopHandler::ThankYouClick);
    operation("Close", &RatePopHandler::Close);
}

void RatePopHandler::awake() {
    instance = this;
    if (AdManager* ads = AdManager::Instance(engine())) ads->Ratepopup = &object();
    object().setActive(false);
}

void RatePopHandler::Open() {
    object().setActive(true);
    for (const auto& star : FillStars) setActive(star, false);
    setActive(ThankYouBtn, false);
    setActive(RateBtn, false);
    if (Desc) {
        AdManager* ads = AdManager::Instance(engine());
        Desc->text = ads ? ads->Ratetext : std::string();
    }
    if (!PopUp) return;
    // The resting position is set before the slide starts, so without a tween service the panel is
    // already in place.
    PopUp->transform().setLocalPosition({0, 0, 0});
    if (auto* tweens = engine().find<engine::Tweens>())
        tweens->start(
            engine::moveLocalFrom(*PopUp, {.y = 1000}).withTime(0.4f).withEase(engine::Ease::Spring));
}

void RatePopHandler::StarClick(int StarCount) {
    setActive(RateBtn, false);
    setActive(ThankYouBtn, false);
    // Every star is set, not only those below the count, so a lower choice after a higher one
    // shows as many stars as were picked.
    for (std::size_t i = 0; i < FillStars.size(); ++i)
        setActive(FillStars[i], static_cast<int>(i) < StarCount);
    // With 3 stars, indices 0 to 2 are filled and 3 < 4 shows the thank-you button; with 4 stars
    // the rate button appears.
    setActive(StarCount < kRateFrom ? ThankYouBtn : RateBtn, true);
}

void RatePopHandler::RateClick() {
    // The answer is stored before the page is opened, so a missing opener still counts as rated
    // and the popup still closes.
    if (auto* store = engine().find<engine::Store>()) store->setString(game::keys::IsRated, "true");
    auto* opener = engine().find<engine::AddressOpener>();
    auto* app = engine().find<engine::AppInfo>();
    if (opener && app)
        opener->open(engine::AppInfo::storeAppAddress(app->applicationId()));
    else
        engine::log::error("RatePopHandler: no address opener; the store page does not open");
    answered();
}

void RatePopHandler::ThankYouClick() {
    if (auto* store = engine().find<engine::Store>()) store->setString(game::keys::IsRated, "true");
    answered();
}

// Listeners run while the popup is still active; it is hidden after them, and also when there are
// none.
void RatePopHandler::answered() {
    if (!RateSuccessCallBack.empty()) RateSuccessCallBack.raise();
    Close();
}

void RatePopHandler::Close() {
    object().setActive(false);
}

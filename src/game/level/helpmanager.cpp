/*
 * Runs the tutorial hints from two records: the stored helpnum, which decides whether the second
 * hint is still due, and CurrentHelpNum, which lives only in this object. CheckHelp is the entry
 * point, and its level 1 case passes straight on to level 2, where showSecondHint brings up the
 * controls, the ride text and the panel. Tweens then shrink the text's backing and the panel's
 * items, and update hides backing and panel once the level is complete or failed.
 */
#include "level/helpmanager.h"

#include "bike/rbike.h"
#include "core/stored_keys.h"
#include "engine/store/store.h"
#include "engine/tween/tween.h"
#include "level/level_handler.h"
#include "menu/tween_objects.h"

namespace {

// The hint panel's object, or null when the scene did not give that panel.
engine::Object* panel(const std::vector<engine::Ref<TweenObjects>>& helps, std::size_t index) {
    if (index < helps.size() && helps[index]) return &helps[index]->object();
    engine::log::error("helpmanager: hint panel AllHelps[" + std::to_string(index) + "] is missing");
    return nullptr;
}

}  // namespace

helpmanager::helpmanager() {
    operation("CheckHelp", &helpmanager::CheckHelp);
    operation("IncreaseHelp", &helpmanager::IncreaseHelp);
}

void helpmanager::IncreaseHelp() {
    ++CurrentHelpNum;
    CheckHelp(CurrentHelpNum);
}

void helpmanager::CheckHelp(int level) {
    engine::Store* store = engine().find<engine::Store>();
    if (!store) {
        engine::log::error("helpmanager: no stored settings; no hint is shown");
        return;
    }
    if (!store->hasKey(game::keys::helpnum)) store->setInt(game::keys::helpnum, 0);

    // With helpnum at 0, this case stores 1 and the nested call stores 2, so the second hint shows
    // at once. With 2 already stored neither write happens, and only a reversed level gets its
    // text.
    if (level == 1) {
        if (store->getInt(game::keys::helpnum) <= 0) store->setInt(game::keys::helpnum, 1);
        CurrentHelpNum = 2;
        if (engine::Object* first = panel(AllHelps, 0)) first->setActive(false);
        CheckHelp(2);
    } else if (level == 2) {
        if (store->getInt(game::keys::helpnum) >= 2) {
            CurrentHelpNum = 2;
            showRideHintOnReversedLevel();
            return;
        }
        showSecondHint();
        store->setInt(game::keys::helpnum, 2);
        // From the level start no bike of this load has registered yet; a later check finds it.
        if (RBike* bike = RBike::obj.get(); bike && bike->UiControls) bike->UiControls->setActive(true);
        CurrentHelpNum = 2;
    } else {
        CurrentHelpNum = level;
        showRideHintOnReversedLevel();
    }
}

void helpmanager::showRideHintOnReversedLevel() {
    const LevelHandler* handler = LevelHandler::mee.get();
    if (handler && handler->needReverseControls) showRideHint();
}

void helpmanager::showRideHint() {
    engine::Object* backing = RideHint ? RideHint->object().parent() : nullptr;
    if (!backing) return;
    const LevelHandler* handler = LevelHandler::mee.get();
    // With no level handler the text falls back to riding right.
    RideHint->text = handler && handler->needReverseControls ? kRideLeft : kRideRight;
    backing->setActive(true);
    if (engine::Tweens* tweens = engine().find<engine::Tweens>())
        tweens->start(engine::scaleTo(*backing, engine::TweenAxes::all({0, 0, 0}))
                          .withTime(kShrinkTime)
                          .withDelay(kRideHintTime)
                          .withEase(engine::Ease::InBounce));
}

void helpmanager::update() {
    if (!LevelHandler::IsComplete && !LevelHandler::IsFail) return;
    // The end pages hide the driving buttons: the markers round them go as well.
    engine::Object* backing = RideHint ? RideHint->object().parent() : nullptr;
    engine::Object* markers = AllHelps.size() > 1 && AllHelps[1] ? &AllHelps[1]->object() : nullptr;
    // This runs each frame after the end, so activeSelf limits the switch to objects still on.
    for (engine::Object* shown : {backing, markers})
        if (shown && shown->activeSelf()) shown->setActive(false);
}

void helpmanager::showSecondHint() {
    if (LevelHandler* handler = LevelHandler::mee.get()) {
        for (const engine::Ref<engine::Object>& group : handler->Controls)
            if (group) group->setActive(true);
    }

    // Comes before the panel lookup, so the text does not depend on the second panel being there.
    showRideHint();
    engine::Object* second = panel(AllHelps, 1);
    if (!second) return;
    // Activating the panel plays its own entrance; the shrinks below queue behind it.
    second->setActive(true);

    engine::Tweens* tweens = engine().find<engine::Tweens>();
    if (!tweens) {
        engine::log::error("helpmanager: no tween subsystem; the hint's items stay on screen");
        return;
    }
    const std::vector<engine::Ref<engine::Object>>& items = AllHelps[1]->scalObjs;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!items[i]) continue;
        // Items start to shrink at 2.5, 3.5 and 4.5 seconds and so on, and each takes 0.8, so one
        // is gone before the next begins. The delay uses the index, so an empty entry still takes
        // up its second.
        tweens->start(engine::scaleTo(*items[i], engine::TweenAxes::all({0, 0, 0}))
                          .withTime(kShrinkTime)
                          .withDelay(kShrinkDelay + kShrinkStep * static_cast<float>(i))
                          .withEase(engine::Ease::InBounce));
    }
}

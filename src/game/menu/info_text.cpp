/*
 * Fades a text in and out and moves it between a shown and a parked height. ShowText calls Showw
 * and schedules Hidee, whose finished fade calls ResetVal by its registered name, so parking waits
 * until the text is invisible.
 */
#include "menu/info_text.h"

#include "engine/tween/tween.h"

namespace {

constexpr float kShownY = 4.27f;
constexpr float kParkedY = 6;
constexpr float kHideAfter = 1.5f;  // seconds from ShowText to the start of the fade-out

void fade(engine::Object& target, float alpha, const char* onComplete = nullptr) {
    engine::Tweens* tweens = target.engine().find<engine::Tweens>();
    // Without tweens the completion call is not made either, so a hidden text would stay at its
    // shown height.
    if (!tweens) {
        engine::log::error("InfoText: no tween subsystem; " + target.path() + " does not fade");
        return;
    }
    engine::TweenRequest request = engine::fadeTo(target, alpha);
    if (onComplete) request.callingOnComplete(onComplete);
    tweens->start(std::move(request));
}

}  // namespace

InfoText::InfoText() {
    operation("ShowText", &InfoText::ShowText);
    operation("Showw", &InfoText::Showw);
    operation("Hidee", &InfoText::Hidee);
    operation("ResetVal", &InfoText::ResetVal);
}

void InfoText::onEnable() {
    if (started_) return;
    started_ = true;
    pos = transform().localPosition();
    obj = this;
    fade(object(), 0);
}

void InfoText::ShowText() {
    Showw();
    invoke("Hidee", kHideAfter);
}

void InfoText::Showw() {
    moveToHeight(kShownY);
    fade(object(), 1);
}

void InfoText::Hidee() {
    fade(object(), 0, "ResetVal");
}

void InfoText::ResetVal() {
    moveToHeight(kParkedY);
}

// Writes the whole position recorded by onEnable, so changes made elsewhere to the local x or z
// are overwritten here.
void InfoText::moveToHeight(float y) {
    pos.y = y;
    transform().setLocalPosition(pos);
}

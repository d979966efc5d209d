/*
 * Builds one tween request from the fields at the first enabling and hands it to the tween
 * service, which runs it from then on.
 */
#include "objects/scale_obj.h"

void ScaleObj::onEnable() {
    if (sent_) return;
    // Set before the service is looked up, so a missing service is not tried again at a later
    // enabling.
    sent_ = true;
    auto* tweens = engine().find<engine::Tweens>();
    if (!tweens) return;
    engine::Object& self = object();
    // The z axis is left out, so it keeps whatever the object has.
    engine::TweenRequest request =
        IsScale ? engine::scaleFrom(self, {_xx, _yy, {}})
                : engine::moveLocalFrom(
                      self, {transform().localPosition().x - _xx, transform().localPosition().y - _yy, {}});
    tweens->start(request.withTime(_time)
                      .withDelay(_delay)
                      .withEase(_easetype)
                      .withLoop(_looptype)
                      .ignoringTimeScale());
}

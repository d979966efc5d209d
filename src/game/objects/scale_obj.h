#pragma once

#include "engine/core/core.h"
#include "engine/tween/tween.h"

/// An endless pulsing (scale) or bobbing (local position) of its object, sent as one tween when
/// first enabled; the tween runs on real time, so it goes on while the game is paused.
class ScaleObj : public engine::Behaviour {
public:
    float _xx = 0.9f;  ///< x the animation starts from: a scale, or how far left of its place
    float _yy = 0.9f;  ///< y likewise: a scale, or how far below its place
    float _time = 1;   ///< seconds of one pass
    float _delay = 0;  ///< seconds before it starts
    engine::Ease _easetype = engine::Ease::Linear;
    engine::Loop _looptype = engine::Loop::PingPong;
    bool IsScale = true;  ///< true: scale from (_xx, _yy) to its own; false: local position from its place
                          ///< less (_xx, _yy)

    void onEnable() override;

private:
    bool sent_ = false;
};

#pragma once

#include <vector>

#include "engine/core/core.h"
#include "engine/ui/ui.h"

/// Staggered entrance tweens of a screen's items, played once, when the behaviour is first enabled
/// (activating a hidden panel starts it): `scalObjs` grow from nothing one after another,
/// `valueObjs` fill from empty to full one after another, `DownObjs` slide in from the left one
/// after another. All in game time.
class TweenObjects : public engine::Behaviour {
public:
    TweenObjects();

    /// The most images that can fill: there is one update receiver per index, 0 to 4.
    static constexpr std::size_t kMaxValueObjs = 5;

    std::vector<engine::Ref<engine::Object>> scalObjs;  ///< grow from scale 0, in order
    std::vector<engine::Ref<engine::Image>> valueObjs;  ///< fill 0 to 1, in order; at most 5
    std::vector<engine::Ref<engine::Object>> DownObjs;  ///< slide in from world x −500, in order
    /// Running start delay in seconds; its value when the entrance runs is the first growing
    /// object's delay. Keeps its last value afterwards.
    float _delay = 0.5f;

    /// Per-update receivers of the fill tweens: the fill amount of `valueObjs` entry 0 … 4.
    void changeMotionBlur0(float newValue);
    void changeMotionBlur1(float newValue);
    void changeMotionBlur2(float newValue);
    void changeMotionBlur3(float newValue);
    void changeMotionBlur4(float newValue);

    void onEnable() override;

private:
    void setFill(std::size_t index, float amount);
    void playEntrance();

    bool entered_ = false;
};

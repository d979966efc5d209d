#include "engine/tween/ease.h"

#include <algorithm>
#include <cmath>

#include <tweeny/easing.h>

#include "engine/core/math.h"

namespace engine {

namespace {

// The library's curves run from `start` to `end`; ours always from 0 to 1. Its bounce-in is only
// right for a start of 0, which this keeps it to.
template <class Curve>
float unit(const Curve& curve, float u) {
    return curve.run(u, 0.0f, 1.0f);
}

// No library at hand has a spring: a damped cosine whose residue is scaled by (1 − u), so it
// leaves 0 quickly, overshoots once, dips once and lands on exactly 1 at u = 1.
float spring(float u) {
    return 1.0f - (1.0f - u) * std::exp(-5.0f * u) * std::cos(3.0f * kPi * u);
}

}  // namespace

float ease(Ease curve, float u) {
    u = std::clamp(u, 0.0f, 1.0f);
    using tweeny::easing;
    switch (curve) {
        case Ease::Linear:
            return unit(easing::linear, u);
        case Ease::OutExpo:
            return unit(easing::exponentialOut, u);
        case Ease::OutBack:
            return unit(easing::backOut, u);
        case Ease::OutBounce:
            return unit(easing::bounceOut, u);
        case Ease::InBounce:
            return unit(easing::bounceIn, u);
        case Ease::OutCubic:
            return unit(easing::cubicOut, u);
        case Ease::OutCirc:
            return unit(easing::circularOut, u);
        case Ease::Spring:
            return spring(u);
    }
    return u;
}

const std::vector<std::string>& easeNames() {
    static const std::vector<std::string> names = {
        "linear",       "easeOutExpo",  "easeOutBack", "easeOutBounce",
        "easeInBounce", "easeOutCubic", "easeOutCirc", "spring",
    };
    return names;
}

std::string_view easeName(Ease curve) {
    return easeNames().at(static_cast<std::size_t>(curve));
}

std::optional<Ease> parseEase(std::string_view name) {
    const auto& names = easeNames();
    auto it = std::find(names.begin(), names.end(), name);
    if (it == names.end()) return std::nullopt;
    return static_cast<Ease>(it - names.begin());
}

}  // namespace engine

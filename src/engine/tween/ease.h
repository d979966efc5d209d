#pragma once
// Ease curves: how a tween's progress (0 at its start, 1 at its end) maps to the share of the way
// from its start value to its end value.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The ease curves tweens offer. The values are written in scene files by the names of
/// easeNames(), in this order, so keep new curves at the end.
enum class Ease : int {
    Linear,
    OutExpo,    ///< 1 − 2^(−10u): fast start, long settle (the default)
    OutBack,    ///< overshoots by about 10 % and comes back
    OutBounce,  ///< lands and bounces three times, smaller each time
    InBounce,   ///< the bounce played backwards: small hops first, then the jump
    OutCubic,
    OutCirc,
    Spring,  ///< 1 − (1 − u)·e^(−5u)·cos(3πu): overshoots by about 15 %, dips once, settles
};

/// The share of the way at progress `u` (0 to 1): 0 at u = 0 and 1 at u = 1, except OutExpo,
/// which stops short at 1 − 2^(−10) (a tween lands on its end value all the same). OutBack and
/// Spring pass beyond 1 on the way. `u` outside [0, 1] is clamped.
float ease(Ease curve, float u);

/// The standard name of a curve ("linear", "easeOutExpo", ...).
std::string_view easeName(Ease curve);
/// The curve of a standard name (exact, case-sensitive), or nothing for an unknown name.
std::optional<Ease> parseEase(std::string_view name);
/// Every standard name, indexed by the curve's value (for enum fields of scene files).
const std::vector<std::string>& easeNames();

}  // namespace engine

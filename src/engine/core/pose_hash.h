#pragma once
// A running hash of the exact bits of poses: two rides hash alike only if every sampled float
// of every pose is bit for bit the same. For determinism checks and golden rides.

#include <cstdint>
#include <cstring>

#include "engine/core/math.h"

namespace engine {

/// FNV-1a over the 32-bit patterns of the floats added, in order.
class PoseHash {
public:
    static constexpr std::uint64_t kOffsetBasis = 1469598103934665603ull;

    explicit PoseHash(std::uint64_t seed = kOffsetBasis) : value_(seed) {}

    void add(float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        value_ = (value_ ^ bits) * 1099511628211ull;
    }
    void add(Vec3 v) {
        add(v.x);
        add(v.y);
        add(v.z);
    }
    void add(Quat q) {
        add(q.x);
        add(q.y);
        add(q.z);
        add(q.w);
    }
    std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_;
};

}  // namespace engine

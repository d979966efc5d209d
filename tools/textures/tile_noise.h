#pragma once
// Value noise that wraps across a tile's width, so pictures painted with it repeat without a seam
// when laid side by side.

#include <cmath>
#include <cstdint>

#include "engine/core/math.h"

namespace textures {

/// 0..1, the same for the same lattice point and seed.
inline float hash01(int x, int y, std::uint32_t seed) {
    std::uint32_t h = engine::scrambleBits(static_cast<std::uint32_t>(x) * 0x9e3779b9U ^
                                           engine::scrambleBits(static_cast<std::uint32_t>(y) + seed));
    return static_cast<float>(h >> 8) / 16777216.0f;
}

inline int wrap(int i, int period) {
    return period > 0 ? ((i % period) + period) % period : i;
}

/// Smooth value noise 0..1 at (x, y) in lattice cells; x repeats every `period` cells (0: never).
inline float noise(float x, float y, int period, std::uint32_t seed) {
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    float u = x - fx, v = y - fy;
    u = u * u * (3 - 2 * u);
    v = v * v * (3 - 2 * v);
    const int x0 = wrap(ix, period), x1 = wrap(ix + 1, period);
    const float a = hash01(x0, iy, seed), b = hash01(x1, iy, seed);
    const float c = hash01(x0, iy + 1, seed), d = hash01(x1, iy + 1, seed);
    return (a + (b - a) * u) + ((c + (d - c) * u) - (a + (b - a) * u)) * v;
}

/// Octaves of noise, each twice as fine and half as strong; 0..1. `period` is in cells of the
/// coarsest octave, so every octave still wraps.
inline float fractal(float x, float y, int period, int octaves, std::uint32_t seed) {
    float sum = 0, weight = 0, amplitude = 1;
    for (int o = 0; o < octaves; ++o) {
        sum += amplitude * noise(x, y, period, seed + 101U * static_cast<std::uint32_t>(o));
        weight += amplitude;
        x *= 2;
        y *= 2;
        period *= 2;
        amplitude *= 0.5f;
    }
    return sum / weight;
}

}  // namespace textures

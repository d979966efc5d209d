#pragma once

#include "engine/core/math.h"

namespace engine {

/// An axis-aligned rectangle: `x`, `y` its lower-left corner, y up. Units depend on use
/// (normalised viewport, pixels, canvas units).
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// Edges included, so a point on the border of two touching rectangles is in both.
    bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    friend bool operator==(Rect, Rect) = default;
};

}  // namespace engine

#pragma once
// Internal to the UI widgets: convex pieces in a widget's local space (canvas units), coloured
// per corner, turned into screen triangles. Rounded panels, their shadows and borders, and the
// vector icons are all made of these pieces.

#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/outline.h"
#include "engine/render/painter.h"
#include "engine/render/rect.h"

namespace engine {

/// A straight cut that keeps what lies at or below `limit` along one axis (a partly filled bar).
struct ClipLimit {
    bool alongY = false;
    float limit = 0;
};

class ShapeBuilder {
public:
    /// `toScreen` maps local points to pixels; `feather` is about one pixel in local units: the
    /// width of the fade that smooths edges on renderers without anti-aliasing.
    ShapeBuilder(std::function<Vec2(Vec2)> toScreen, float feather, std::optional<ClipLimit> clip = {});

    /// A convex polygon, colour per corner.
    void polygon(std::span<const Vec2> outline, std::span<const Color> colours);
    /// A convex polygon in one colour.
    void polygon(std::span<const Vec2> outline, Color colour);
    /// A convex polygon in one colour with a soft edge `feather` wide.
    void smoothPolygon(std::span<const Vec2> outline, Color colour);
    /// The band between two outlines of the same point count (`inner` inside `outer`), each
    /// outline in its own colour; the edges fade between them.
    void band(std::span<const Vec2> inner, std::span<const Vec2> outer, Color innerColour, Color outerColour);
    /// Texture coordinates for the next pieces: the local rectangle that maps onto the picture.
    void mapTexture(Rect area) { uvArea_ = area; }

    float feather() const { return feather_; }
    const std::vector<Vertex2D>& triangles() const { return out_; }

private:
    struct Corner {
        Vec2 p;
        Color c;
    };
    void emit(std::vector<Corner> corners);
    /// Triangles covering the corners `from` to `to` of a convex ring (`to` may be its size, the
    /// first corner again) and the chord between them: one to the middle corner, then each half.
    void halve(const std::vector<Vertex2D>& ring, std::size_t from, std::size_t to);

    std::function<Vec2(Vec2)> toScreen_;
    float feather_;
    std::optional<ClipLimit> clip_;
    std::optional<Rect> uvArea_;
    std::vector<Vertex2D> out_;
};

}  // namespace engine

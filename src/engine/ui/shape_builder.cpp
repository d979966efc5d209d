/*
 * Turns convex outlines in local space into one growing list of screen triangles. The public
 * drawing calls reduce their input to coloured corners and pass them to emit, which cuts them at
 * the clip limit, adds texture coordinates, maps them to pixels and appends the triangles to out_.
 * Nothing here empties that list, so pieces stay in call order, and mapTexture affects just the
 * pieces drawn after it.
 */
#include "engine/ui/shape_builder.h"

#include <algorithm>

namespace engine {

ShapeBuilder::ShapeBuilder(std::function<Vec2(Vec2)> toScreen, float feather, std::optional<ClipLimit> clip)
    : toScreen_(std::move(toScreen)), feather_(feather), clip_(clip) {}

void ShapeBuilder::polygon(std::span<const Vec2> outline, std::span<const Color> colours) {
    std::vector<Corner> corners;
    corners.reserve(outline.size());
    // A colour list shorter than the outline repeats its last entry, so one colour fills the whole
    // piece. It must hold at least one entry unless the outline is empty, because size() - 1 wraps
    // around at zero.
    for (std::size_t i = 0; i < outline.size(); ++i)
        corners.push_back({outline[i], colours[std::min(i, colours.size() - 1)]});
    emit(std::move(corners));
}

void ShapeBuilder::polygon(std::span<const Vec2> outline, Color colour) {
    polygon(outline, std::span<const Color>(&colour, 1));
}

void ShapeBuilder::smoothPolygon(std::span<const Vec2> outline, Color colour) {
    polygon(outline, colour);
    Color clear = colour;
    // The fade keeps the fill's red, green and blue and drops just the alpha, so the edge doesn't
    // shift towards another colour.
    clear.a = 0;
    band(outline, offsetConvex(outline, feather_), colour, clear);
}

void ShapeBuilder::band(std::span<const Vec2> inner, std::span<const Vec2> outer, Color innerColour,
                        Color outerColour) {
    const std::size_t n = std::min(inner.size(), outer.size());
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t j = (i + 1) % n;
        // Skips a side whose two ends coincide on both outlines; if just one outline collapses
        // there, the piece still has area.
        if (inner[i] == inner[j] && outer[i] == outer[j]) continue;
        emit({{inner[i], innerColour},
              {inner[j], innerColour},
              {outer[j], outerColour},
              {outer[i], outerColour}});
    }
}

void ShapeBuilder::emit(std::vector<Corner> corners) {
    if (clip_) {
        // One pass of polygon clipping against the cut; new corners take blended colours.
        const auto along = [&](Vec2 p) { return clip_->alongY ? p.y : p.x; };
        std::vector<Corner> kept;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const Corner& a = corners[i];
            const Corner& b = corners[(i + 1) % corners.size()];
            float da = along(a.p) - clip_->limit, db = along(b.p) - clip_->limit;
            if (da <= 0) kept.push_back(a);
            if ((da <= 0) != (db <= 0)) {
                // With limit 10, a at 4 and b at 12, da is -6 and db is 2, so t is 0.75 and the
                // new corner lands on 10. The two distances lie on different sides of the test, so
                // the divisor can't be zero.
                float t = da / (da - db);
                kept.push_back({a.p + (b.p - a.p) * t, Color::lerp(a.c, b.c, t)});
            }
        }
        corners = std::move(kept);
    }
    // A piece wholly beyond the cut arrives here with no corners left.
    if (corners.size() < 3) return;
    const auto vertex = [&](const Corner& c) {
        Vec2 uv;
        if (uvArea_ && uvArea_->width > 0 && uvArea_->height > 0)
            uv = {(c.p.x - uvArea_->x) / uvArea_->width, (c.p.y - uvArea_->y) / uvArea_->height};
        return Vertex2D{toScreen_(c.p), c.c, uv};
    };
    const bool oneColour = std::all_of(corners.begin(), corners.end(),
                                       [&](const Corner& corner) { return corner.c == corners[0].c; });
    if (oneColour) {
        // A fan from one corner lays long slivers across the polygon, and a GPU drawing on the CPU
        // pays for every block of pixels along each triangle's edges. Halving it gives the same
        // pixels with short inner edges. Colours per corner keep the fan: they are interpolated per
        // triangle, so other triangles would round them differently.
        std::vector<Vertex2D> ring;
        ring.reserve(corners.size());
        for (const Corner& corner : corners) ring.push_back(vertex(corner));
        const std::size_t n = ring.size();
        // The middle triangle joins corners a third of the ring apart, and halve fills the three
        // arcs outside it. Eight corners give 0-2-5 first, then five more triangles, the same six
        // a fan would need.
        out_.insert(out_.end(), {ring[0], ring[n / 3], ring[2 * n / 3]});
        halve(ring, 0, n / 3);
        halve(ring, n / 3, 2 * n / 3);
        halve(ring, 2 * n / 3, n);
        return;
    }
    const Vertex2D first = vertex(corners[0]);
    Vertex2D previous = vertex(corners[1]);
    for (std::size_t i = 2; i < corners.size(); ++i) {
        Vertex2D current = vertex(corners[i]);
        out_.insert(out_.end(), {first, previous, current});
        previous = current;
    }
}

void ShapeBuilder::halve(const std::vector<Vertex2D>& ring, std::size_t from, std::size_t to) {
    if (to - from < 2) return;
    const std::size_t middle = (from + to) / 2;
    // Only the last arc ends at the ring's size, which the remainder turns back into corner 0.
    out_.insert(out_.end(), {ring[from], ring[middle], ring[to % ring.size()]});
    halve(ring, from, middle);
    halve(ring, middle, to);
}

}  // namespace engine

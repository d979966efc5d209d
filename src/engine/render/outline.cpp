#include "engine/render/outline.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
Vec2 normalised(Vec2 v) {
    float length = v.length();
    return length > 0 ? v / length : Vec2{};
}
}  // namespace

std::vector<Vec2> roundedRectOutline(Rect rect, float radius, int perCorner) {
    radius = std::clamp(radius, 0.0f, std::min(rect.width, rect.height) * 0.5f);
    perCorner = std::max(perCorner, 1);
    const Vec2 lo = rect.min(), hi = rect.max();
    // Corner centres counter-clockwise from the lower right, each arc a quarter turn.
    const Vec2 centres[4] = {{hi.x - radius, lo.y + radius},
                             {hi.x - radius, hi.y - radius},
                             {lo.x + radius, hi.y - radius},
                             {lo.x + radius, lo.y + radius}};
    std::vector<Vec2> out;
    out.reserve(static_cast<std::size_t>(perCorner) * 4);
    for (int corner = 0; corner < 4; ++corner) {
        const float start = (-90.0f + 90.0f * static_cast<float>(corner)) * kDegToRad;
        for (int k = 0; k < perCorner; ++k) {
            float a =
                start + (perCorner == 1 ? 0.5f : static_cast<float>(k) / static_cast<float>(perCorner - 1)) *
                            90.0f * kDegToRad;
            out.push_back(centres[corner] + Vec2{std::cos(a), std::sin(a)} * radius);
        }
    }
    return out;
}

std::vector<Vec2> offsetConvex(std::span<const Vec2> outline, float distance) {
    const std::size_t n = outline.size();
    std::vector<Vec2> out(outline.begin(), outline.end());
    if (n < 3 || distance == 0) return out;
    for (std::size_t i = 0; i < n; ++i) {
        // Skip repeated points so a corner of zero radius still finds its two edges.
        std::size_t prev = (i + n - 1) % n, next = (i + 1) % n;
        for (std::size_t k = 0; k < n && outline[prev] == outline[i]; ++k) prev = (prev + n - 1) % n;
        for (std::size_t k = 0; k < n && outline[next] == outline[i]; ++k) next = (next + 1) % n;
        Vec2 e1 = normalised(outline[i] - outline[prev]), e2 = normalised(outline[next] - outline[i]);
        // Outward normals of a counter-clockwise outline point to the right of each edge.
        Vec2 n1{e1.y, -e1.x}, n2{e2.y, -e2.x};
        Vec2 bisector = normalised(n1 + n2);
        float cosHalf = Vec2::dot(bisector, n1);
        // Sharp tips are limited so a thin spike does not shoot out.
        out[i] = outline[i] + bisector * (distance / std::max(cosHalf, 0.25f));
    }
    return out;
}

}  // namespace engine

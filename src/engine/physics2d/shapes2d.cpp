// The four collider shapes: each turns its settings into a library shape in the holding body's
// frame, refusing settings the library would reject.

#include <string>
#include <vector>

#include "engine/physics2d/box2d_glue.h"
#include "engine/physics2d/collider2d.h"

namespace engine {

namespace {

// The offset is added before the frame is applied, so it goes through the same conversion as the
// points. Order and count are kept.
std::vector<b2Vec2> toBody(const ShapeFrame& frame, const std::vector<Vec2>& points, Vec2 offset) {
    std::vector<b2Vec2> out;
    out.reserve(points.size());
    for (Vec2 p : points) out.push_back(frame.toBody(p + offset));
    return out;
}

/// Why the library could not take these points as a polygon, or null when it can.
const char* polygonProblem(const std::vector<b2Vec2>& p) {
    // Counts are tested first, so the loop below has at least three points and its wrapped indices
    // name three different ones.
    if (p.size() < 3) return "a polygon needs at least 3 points";
    if (p.size() > b2_maxPolygonVertices) return "a polygon has at most 8 points";
    float area = 0;
    int sign = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        b2Vec2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
        if (b2DistanceSquared(a, b) <= b2_linearSlop * b2_linearSlop)
            return "polygon points lie too close together";
        // The sign tells which way the outline turns at b. All turns must agree, but either
        // winding passes, and a point on a straight side (turn 0) neither fails nor sets the sign.
        float turn = b2Cross(b - a, c - b);
        int s = turn > 0 ? 1 : (turn < 0 ? -1 : 0);
        if (s != 0 && sign != 0 && s != sign) return "the polygon is not convex";
        if (s != 0) sign = s;
        area += b2Cross(a, b);
    }
    // The sum is twice the signed area, and fabs accepts both windings. A unit square from the
    // origin gives 0 + 1 + 1 + 0 = 2, so an area of 1. Points on one line pass the turn test and
    // are caught here.
    if (std::fabs(area) * 0.5f <= b2_linearSlop * b2_linearSlop) return "the polygon has no area";
    return nullptr;
}

std::unique_ptr<b2Shape> polygonShape(const std::vector<b2Vec2>& points) {
    auto shape = std::make_unique<b2PolygonShape>();
    shape->Set(points.data(), static_cast<int32>(points.size()));
    return shape;
}

}  // namespace

void CircleCollider2D::setRadius(float radius) {
    radius_ = radius;
    rebuild();
}

std::unique_ptr<b2Shape> CircleCollider2D::makeShape(const ShapeFrame& frame) const {
    float radius = radius_ * frame.radiusScale();
    // The scaled radius is what counts here. The negated comparison is true for NaN as well as for
    // zero and negative values; isfinite adds infinity.
    if (!(radius > b2_linearSlop) || !std::isfinite(radius)) {
        reportBadShape(("the radius " + std::to_string(radius) + " is too small").c_str());
        return nullptr;
    }
    auto shape = std::make_unique<b2CircleShape>();
    shape->m_p = frame.toBody(offset());
    shape->m_radius = radius;
    return shape;
}

void BoxCollider2D::setSize(Vec2 size) {
    size_ = size;
    rebuild();
}

std::unique_ptr<b2Shape> BoxCollider2D::makeShape(const ShapeFrame& frame) const {
    Vec2 h = size_ * 0.5f;
    // Size (2, 1) with offset (0.5, 0) gives corners from (-0.5, -0.5) to (1.5, 0.5) before the
    // frame is applied. A negative size only reorders the corners, and polygonProblem takes either
    // winding.
    auto corners = toBody(frame, {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}}, offset());
    if (polygonProblem(corners)) {
        reportBadShape("the box is too small");
        return nullptr;
    }
    return polygonShape(corners);
}

void PolygonCollider2D::setPoints(std::vector<Vec2> points) {
    points_ = std::move(points);
    rebuild();
}

std::unique_ptr<b2Shape> PolygonCollider2D::makeShape(const ShapeFrame& frame) const {
    auto points = toBody(frame, points_, offset());
    if (const char* problem = polygonProblem(points)) {
        reportBadShape(problem);
        return nullptr;
    }
    return polygonShape(points);
}

void EdgeCollider2D::setPoints(std::vector<Vec2> points) {
    points_ = std::move(points);
    rebuild();
}

std::unique_ptr<b2Shape> EdgeCollider2D::makeShape(const ShapeFrame& frame) const {
    auto points = toBody(frame, points_, offset());
    if (points.size() < 2) {
        reportBadShape("an edge needs at least 2 points");
        return nullptr;
    }
    for (std::size_t i = 1; i < points.size(); ++i)
        if (b2DistanceSquared(points[i - 1], points[i]) <= b2_linearSlop * b2_linearSlop) {
            // Checked before the reversal, so the numbers in the message are positions in points_.
            reportBadShape(("edge points " + std::to_string(i - 1) + " and " + std::to_string(i) +
                            " lie too close together")
                               .c_str());
            return nullptr;
        }
    // The library's chains collide on the right of their vertex order; ours on the left.
    std::reverse(points.begin(), points.end());
    std::size_t n = points.size();
    // CreateChain wants a neighbour beyond each end, so each end segment is extended straight on
    // by its own length. (0, 0), (2, 0), (2, 1) reverses to start at (2, 1), giving before (2, 2)
    // and after (-2, 0).
    b2Vec2 before = points[0] + (points[0] - points[1]);
    b2Vec2 after = points[n - 1] + (points[n - 1] - points[n - 2]);
    auto shape = std::make_unique<b2ChainShape>();
    shape->CreateChain(points.data(), static_cast<int32>(n), before, after);
    return shape;
}

}  // namespace engine

/*
 * Builds flat-shaded triangle meshes out of simple solids: boxes, extruded outlines, rods,
 * ellipsoids and rings. Each shape breaks down into calls to triangle(), which adds three vertices
 * of its own, so positions, normals, texture coordinates and (once a colour is used) colours stay
 * parallel arrays. Colour and texture area are running state: set them before the shape they are
 * meant for. The final texture coordinates exist only after done(), which fits them to each part's
 * bounds, hands over the mesh and resets the builder for another.
 */
#include "engine/render/mesh_builder.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

// Shoelace sum: positive when the outline runs counter-clockwise, negative when clockwise. slab()
// uses only the sign.
float signedArea(const std::vector<Vec2>& p) {
    float area = 0;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        area += p[j].x * p[i].y - p[i].x * p[j].y;
    return area * 0.5f;
}

// Twice the signed area of abc: positive when c lies left of the line from a to b.
float cross2(Vec2 a, Vec2 b, Vec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Edges count as inside. The corners must run counter-clockwise, or the signs turn round.
bool insideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return cross2(a, b, p) >= 0 && cross2(b, c, p) >= 0 && cross2(c, a, p) >= 0;
}

/// Ear clipping of a counter-clockwise simple polygon: index triples into `p`. Terrain outlines
/// have a few hundred points, well within its quadratic cost.
std::vector<std::size_t> triangulate(const std::vector<Vec2>& p) {
    std::vector<std::size_t> left(p.size());
    for (std::size_t i = 0; i < p.size(); ++i) left[i] = i;
    std::vector<std::size_t> out;
    // Corners tried in a row without finding an ear. A whole lap without one ends the loop, so an
    // outline that crosses itself gives fewer triangles instead of hanging.
    std::size_t guard = 0;
    std::size_t i = 0;
    while (left.size() > 3 && guard < left.size()) {
        std::size_t n = left.size();
        std::size_t ia = left[(i + n - 1) % n], ib = left[i % n], ic = left[(i + 1) % n];
        // Only a convex corner can be an ear; a reflex or straight one is passed over. For the
        // unit square 0,1,2,3 the first ear is (3,0,1), and the remaining 1,2,3 make the last
        // triangle.
        bool ear = cross2(p[ia], p[ib], p[ic]) > 0;
        for (std::size_t k = 0; ear && k < n; ++k) {
            std::size_t v = left[k];
            // A point at the same position as a corner of the ear would count as inside, because
            // edges do, and would block a valid cut.
            if (v != ia && v != ib && v != ic && !(p[v] == p[ia] || p[v] == p[ib] || p[v] == p[ic]) &&
                insideTriangle(p[v], p[ia], p[ib], p[ic]))
                ear = false;
        }
        if (ear) {
            out.insert(out.end(), {ia, ib, ic});
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i % n));
            guard = 0;
        } else {
            ++i;
            ++guard;
        }
        // After a cut, i already names the next corner; this wraps it when the last one was
        // removed.
        i %= left.size();
    }
    if (left.size() == 3) out.insert(out.end(), {left[0], left[1], left[2]});
    return out;
}

// Drops the axis the normal points along most, so a face is pictured from its broadest side. Ties
// favour z, then x.
Vec2 project(Vec3 v, Vec3 n) {
    float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    if (az >= ax && az >= ay) return {v.x, v.y};
    if (ax >= ay) return {v.z, v.y};
    return {v.x, v.z};
}

/// Two unit vectors at right angles to `axis` and to each other.
void basis(Vec3 axis, Vec3& u, Vec3& w) {
    // The helper must not be nearly parallel to the axis, or the cross product would shrink
    // towards zero and lose its direction.
    Vec3 helper = std::fabs(axis.z) < 0.9f ? Vec3{0, 0, 1} : Vec3{1, 0, 0};
    u = Vec3::cross(axis, helper).normalized();
    w = Vec3::cross(axis, u).normalized();
}

float angleOf(int i, int count) {
    return 2 * kPi * static_cast<float>(i) / static_cast<float>(count);
}

}  // namespace

// One part covering the whole picture is there from the start, so parts_.back() is always valid.
MeshBuilder::MeshBuilder(std::string name)
    : mesh_(std::make_shared<Mesh>(std::move(name))), parts_{{0, {0, 0, 1, 1}}} {}

void MeshBuilder::color(Color c) {
    // Colours are stored only once a non-default one is asked for; the vertices already pushed
    // then get the default, keeping one colour per vertex.
    if (!coloured_ && !(c == Color{})) {
        coloured_ = true;
        mesh_->colors.assign(mesh_->vertices.size(), Color{});
    }
    color_ = c;
}

void MeshBuilder::textureArea(Rect area) {
    // No vertex has used the latest area yet, so it is replaced rather than leaving an empty part
    // behind.
    if (parts_.back().first == mesh_->vertices.size())
        parts_.back().area = area;
    else
        parts_.push_back({mesh_->vertices.size(), area});
}

void MeshBuilder::push(Vec3 v, Vec3 normal) {
    mesh_->vertices.push_back(v);
    mesh_->normals.push_back(normal);
    // A placeholder that keeps the arrays equally long; fitUvs() overwrites it.
    mesh_->uvs.push_back(project(v, normal));
    if (coloured_) mesh_->colors.push_back(color_);
}

void MeshBuilder::reserveTriangles(std::size_t count) {
    auto room = [count](auto& values) {
        const std::size_t wanted = values.size() + 3 * count;
        // Growing at least twofold keeps many small reservations from reallocating each time: with
        // 90 of 100 places used, room for 5 triangles needs 105 and reserves 200.
        if (values.capacity() < wanted) values.reserve(std::max(wanted, 2 * values.capacity()));
    };
    room(mesh_->vertices);
    room(mesh_->normals);
    room(mesh_->uvs);
    room(mesh_->indices);
    if (coloured_) room(mesh_->colors);
}

void MeshBuilder::triangle(Vec3 a, Vec3 b, Vec3 c) {
    // The winding decides which way the face looks: along the cross product of b - a and c - a.
    Vec3 n = Vec3::cross(b - a, c - a).normalized();
    if (n == Vec3{}) return;  // degenerate: nothing to draw or collide with
    auto index = static_cast<std::uint32_t>(mesh_->vertices.size());
    for (Vec3 v : {a, b, c}) push(v, n);
    mesh_->indices.insert(mesh_->indices.end(), {index, index + 1, index + 2});
}

// Corners go round the edge in order, split along a–c. If two neighbours coincide, triangle()
// drops the empty half, which ring() relies on for discs.
void MeshBuilder::quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    triangle(a, b, c);
    triangle(a, c, d);
}

// Flips the winding when the face would look towards `inside`, so callers with a convex solid need
// not order their corners.
void MeshBuilder::outward(Vec3 a, Vec3 b, Vec3 c, Vec3 inside) {
    if (Vec3::dot(Vec3::cross(b - a, c - a), a - inside) < 0)
        triangle(a, c, b);
    else
        triangle(a, b, c);
}

void MeshBuilder::box(Vec3 centre, Vec3 size, Quat turn) {
    Vec3 h = size * 0.5f;
    // Each flag picks the low (0) or high (1) side of an axis, before the turn about the centre.
    auto corner = [&](int x, int y, int z) {
        return centre + turn * Vec3{x ? h.x : -h.x, y ? h.y : -h.y, z ? h.z : -h.z};
    };
    quad(corner(0, 0, 0), corner(0, 1, 0), corner(1, 1, 0), corner(1, 0, 0));  // -z
    quad(corner(0, 0, 1), corner(1, 0, 1), corner(1, 1, 1), corner(0, 1, 1));  // +z
    quad(corner(0, 0, 0), corner(0, 0, 1), corner(0, 1, 1), corner(0, 1, 0));  // -x
    quad(corner(1, 0, 0), corner(1, 1, 0), corner(1, 1, 1), corner(1, 0, 1));  // +x
    quad(corner(0, 0, 0), corner(1, 0, 0), corner(1, 0, 1), corner(0, 0, 1));  // -y
    quad(corner(0, 1, 0), corner(0, 1, 1), corner(1, 1, 1), corner(1, 1, 0));  // +y
}

void MeshBuilder::slab(const std::vector<Vec2>& outline, float z0, float z1) {
    if (outline.size() < 3) return;
    std::vector<Vec2> p = outline;
    // Both the ear clipping and the winding of the side quads need a counter-clockwise outline.
    if (signedArea(p) < 0) std::reverse(p.begin(), p.end());
    const float front = std::min(z0, z1), back = std::max(z0, z1);
    auto at = [&](std::size_t i, float z) { return Vec3{p[i].x, p[i].y, z}; };
    // Four points make 8 side triangles and 2 for each cap, 12 in all.
    reserveTriangles(2 * p.size() + 2 * (p.size() - 2));  // the sides' quads and both caps
    for (std::size_t i = 0; i < p.size(); ++i) {
        std::size_t j = (i + 1) % p.size();
        quad(at(i, front), at(j, front), at(j, back), at(i, back));
    }
    std::vector<std::size_t> tris = triangulate(p);
    for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
        triangle(at(tris[t], front), at(tris[t + 2], front), at(tris[t + 1], front));  // faces −z
        triangle(at(tris[t], back), at(tris[t + 1], back), at(tris[t + 2], back));
    }
}

void MeshBuilder::rod(Vec3 from, Vec3 to, float radius0, float radius1, int sides) {
    sides = std::max(sides, 3);
    Vec3 axis = (to - from).normalized();
    if (axis == Vec3{}) return;
    Vec3 u, w;
    basis(axis, u, w);
    // The midpoint lies inside the solid, so outward() can orient sides and caps alike. A zero
    // radius makes a cone: the triangles collapsed at its tip are dropped.
    const Vec3 middle = (from + to) * 0.5f;
    for (int i = 0; i < sides; ++i) {
        float a0 = angleOf(i, sides), a1 = angleOf(i + 1, sides);
        Vec3 d0 = u * std::cos(a0) + w * std::sin(a0), d1 = u * std::cos(a1) + w * std::sin(a1);
        Vec3 p0 = from + d0 * radius0, p1 = from + d1 * radius0;
        Vec3 q0 = to + d0 * radius1, q1 = to + d1 * radius1;
        outward(p0, p1, q1, middle);
        outward(p0, q1, q0, middle);
        outward(from, p0, p1, middle);
        outward(to, q0, q1, middle);
    }
}

void MeshBuilder::ellipsoid(Vec3 centre, Vec3 radii, int rings, int segments) {
    rings = std::max(rings, 2);
    segments = std::max(segments, 3);
    auto at = [&](int ring, int segment) {
        float lat = kPi * static_cast<float>(ring) / static_cast<float>(rings) - kPi / 2;
        float lon = angleOf(segment, segments);
        return centre + Vec3{radii.x * std::cos(lat) * std::cos(lon), radii.y * std::sin(lat),
                             radii.z * std::cos(lat) * std::sin(lon)};
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            Vec3 a = at(r, s), b = at(r, s + 1), c = at(r + 1, s + 1), d = at(r + 1, s);
            // At the poles one edge of each cell shrinks to a point, so only one triangle is made
            // there. Skipping by ring number avoids slivers that rounding could keep from being
            // exactly degenerate.
            if (r > 0) outward(a, b, c, centre);
            if (r + 1 < rings) outward(a, c, d, centre);
        }
}

void MeshBuilder::ring(Vec2 centre, float inner, float outer, float z0, float z1, int segments) {
    segments = std::max(segments, 3);
    const float front = std::min(z0, z1), back = std::max(z0, z1);
    const Vec3 c{centre.x, centre.y, 0};
    auto at = [&](float radius, int i, float z) {
        float a = angleOf(i, segments);
        return Vec3{centre.x + radius * std::cos(a), centre.y + radius * std::sin(a), z};
    };
    for (int i = 0; i < segments; ++i) {
        quad(at(outer, i, front), at(outer, i + 1, front), at(outer, i + 1, back), at(outer, i, back));
        // The hole's wall is wound the other way round, to face the axis. Without a hole, the
        // caps' inner corners below all fall on the centre.
        if (inner > 0)
            quad(at(inner, i, front), at(inner, i, back), at(inner, i + 1, back), at(inner, i + 1, front));
        Vec3 fi = inner > 0 ? at(inner, i, front) : c + Vec3{0, 0, front};
        Vec3 fj = inner > 0 ? at(inner, i + 1, front) : c + Vec3{0, 0, front};
        Vec3 bi = inner > 0 ? at(inner, i, back) : c + Vec3{0, 0, back};
        Vec3 bj = inner > 0 ? at(inner, i + 1, back) : c + Vec3{0, 0, back};
        quad(fi, fj, at(outer, i + 1, front), at(outer, i, front));
        quad(bi, at(outer, i, back), at(outer, i + 1, back), bj);
    }
}

void MeshBuilder::fitUvs() {
    const std::size_t count = mesh_->vertices.size();
    for (std::size_t p = 0; p < parts_.size(); ++p) {
        const std::size_t first = parts_[p].first;
        const std::size_t end = p + 1 < parts_.size() ? parts_[p + 1].first : count;
        // A texture area set after the last shape, or an empty mesh, has no vertices to measure.
        if (first >= end) continue;
        Vec3 lo = mesh_->vertices[first], hi = lo;
        for (std::size_t i = first; i < end; ++i) {
            Vec3 v = mesh_->vertices[i];
            lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
            hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
        }
        const Vec3 extent = hi - lo;
        auto unit = [](float value, float from, float span) {
            // A part that is flat along an axis has no span to divide by.
            return span > 0 ? (value - from) / span : 0.0f;
        };
        const Rect& area = parts_[p].area;
        for (std::size_t i = first; i < end; ++i) {
            const Vec3 v = mesh_->vertices[i];
            const Vec3 fitted{unit(v.x, lo.x, extent.x), unit(v.y, lo.y, extent.y),
                              unit(v.z, lo.z, extent.z)};
            // Scaling uses the bounds of the whole part, not of each face, so faces looking the
            // same way share one continuous picture. In a part from y = 2 to 6, a side vertex at y
            // = 3 fits to 0.25 and lands 0.75 of the way down the area.
            const Vec2 f = project(fitted, mesh_->normals[i]);
            // Pictures are stored top row first: the part's top takes the area's top row.
            mesh_->uvs[i] = {area.x + f.x * area.width, area.y + (1 - f.y) * area.height};
        }
    }
}

std::shared_ptr<Mesh> MeshBuilder::done() {
    fitUvs();
    mesh_->computeBounds();
    parts_ = {{0, {0, 0, 1, 1}}};
    coloured_ = false;
    color_ = Color{};
    // The replacement takes its name from the old mesh, which mesh_ still holds while the
    // arguments are evaluated.
    return std::exchange(mesh_, std::make_shared<Mesh>(mesh_->name()));
}

}  // namespace engine

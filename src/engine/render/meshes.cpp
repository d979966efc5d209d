/*
 * Builds the engine's procedural meshes: box, cylinder, wheel, extruded outline, bike and rider.
 * The basic shapes send triangles through a MeshBuilder, whose done() fits the texture coordinates
 * and gives up the mesh; the composite ones join finished parts with appendMesh. Corner order
 * matters throughout, because each face's normal comes from it.
 */
#include "engine/render/meshes.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {

namespace {

/// Collects flat-shaded triangles; texture coordinates are projected along the face's main axis.
class MeshBuilder {
public:
    explicit MeshBuilder(std::string name) : mesh_(std::make_shared<Mesh>(std::move(name))) {}

    // The normal is the cross product of two edges, so swapping two corners turns the face round.
    // Each triangle gets three vertices of its own, since a shared vertex could not hold a
    // different normal for each flat face.
    void triangle(Vec3 a, Vec3 b, Vec3 c) {
        Vec3 n = Vec3::cross(b - a, c - a).normalized();
        if (n == Vec3{}) return;  // degenerate: nothing to draw or collide with
        auto index = static_cast<std::uint32_t>(mesh_->vertices.size());
        for (Vec3 v : {a, b, c}) {
            mesh_->vertices.push_back(v);
            mesh_->normals.push_back(n);
            mesh_->uvs.push_back(project(v, n));
        }
        mesh_->indices.insert(mesh_->indices.end(), {index, index + 1, index + 2});
    }
    /// A quad a, b, c, d in order around its edge.
    void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
        // Split along the diagonal from a to c, which suits only flat, convex quads. Both halves
        // keep the winding and so face the same way.
        triangle(a, b, c);
        triangle(a, c, d);
    }
    // Call once, after the last triangle: the mesh is moved out and the builder is left without
    // one.
    std::shared_ptr<Mesh> done() {
        fitUvs();
        return std::move(mesh_);
    }

private:
    // Drops the axis the normal points along most and keeps the other two: a face with normal (0,
    // 1, 0) takes x and z. Ties go to z first, then x.
    static Vec2 project(Vec3 v, Vec3 n) {
        float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
        if (az >= ax && az >= ay) return {v.x, v.y};
        if (ax >= ay) return {v.z, v.y};
        return {v.x, v.z};
    }
    /// Stretches the projected coordinates over the mesh's bounds, so a texture covers each face
    /// once (0 to 1 across the mesh's extent): the renderer draws only coordinates within 0 to 1.
    void fitUvs() {
        if (mesh_->vertices.empty()) return;
        Vec3 lo = mesh_->vertices.front(), hi = lo;
        for (Vec3 v : mesh_->vertices) {
            lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
            hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
        }
        const Vec3 extent = hi - lo;
        auto unit = [](float value, float from, float span) {
            // A mesh with no extent along an axis gets 0 there instead of a division by zero. On a
            // box 2 wide, x = -1 maps to 0 and x = 1 to 1.
            return span > 0 ? (value - from) / span : 0.0f;
        };
        for (std::size_t i = 0; i < mesh_->vertices.size(); ++i) {
            const Vec3 v = mesh_->vertices[i];
            const Vec3 fitted{unit(v.x, lo.x, extent.x), unit(v.y, lo.y, extent.y),
                              unit(v.z, lo.z, extent.z)};
            // Replaces the raw projection stored by triangle(); the final bounds are known only
            // now.
            mesh_->uvs[i] = project(fitted, mesh_->normals[i]);
        }
    }
    std::shared_ptr<Mesh> mesh_;
};

// Shoelace formula, positive for counter-clockwise points: (0,0), (1,0), (1,1), (0,1) gives 1, and
// the reverse order gives -1.
float signedArea(const std::vector<Vec2>& p) {
    float area = 0;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        area += p[j].x * p[i].y - p[i].x * p[j].y;
    return area * 0.5f;
}

// Twice the signed area of a, b, c: positive when c lies to the left of the line from a to b.
float cross2(Vec2 a, Vec2 b, Vec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Needs a, b, c counter-clockwise. Points on an edge count as inside.
bool insideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return cross2(a, b, p) >= 0 && cross2(b, c, p) >= 0 && cross2(c, a, p) >= 0;
}

/// Ear clipping of a counter-clockwise simple polygon: index triples into `p`. Terrain outlines
/// have a few hundred points, well within its quadratic cost.
std::vector<std::size_t> triangulate(const std::vector<Vec2>& p) {
    std::vector<std::size_t> left(p.size());
    for (std::size_t i = 0; i < p.size(); ++i) left[i] = i;
    std::vector<std::size_t> out;
    // Counts corners refused in a row. After a full round without an ear, as a self-crossing
    // outline can cause, the loop stops instead of running forever, and the triangles found so far
    // are returned.
    std::size_t guard = 0;
    std::size_t i = 0;
    while (left.size() > 3 && guard < left.size()) {
        std::size_t n = left.size();
        std::size_t ia = left[(i + n - 1) % n], ib = left[i % n], ic = left[(i + 1) % n];
        // Only a corner that turns left can be an ear; reflex and straight ones are passed over.
        bool ear = cross2(p[ia], p[ib], p[ic]) > 0;
        for (std::size_t k = 0; ear && k < n; ++k) {
            std::size_t v = left[k];
            // Points at the same position as a corner are ignored: insideTriangle counts the
            // border as inside, so a repeated outline point would otherwise block a valid ear.
            if (v != ia && v != ib && v != ic && !(p[v] == p[ia] || p[v] == p[ib] || p[v] == p[ic]) &&
                insideTriangle(p[v], p[ia], p[ib], p[ic]))
                ear = false;
        }
        if (ear) {
            out.insert(out.end(), {ia, ib, ic});
            // Removing the tip leaves i on the corner after it, and the modulo below wraps i when
            // the tip was last in the list.
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i % n));
            guard = 0;
        } else {
            ++i;
            ++guard;
        }
        i %= left.size();
    }
    // The last three points need no test. A fully clipped outline of n points gives n - 2
    // triangles, so 5 points give 3 triangles, or 9 indices.
    if (left.size() == 3) out.insert(out.end(), {left[0], left[1], left[2]});
    return out;
}

}  // namespace

std::shared_ptr<Mesh> makeBox(Vec3 size, std::string name) {
    Vec3 h = size * 0.5f;
    MeshBuilder b(std::move(name));
    // Each argument picks the low (0) or high (1) side of its axis. The quads below list their
    // corners so that the normals point outwards; keep that order when editing.
    auto corner = [&](int x, int y, int z) { return Vec3{x ? h.x : -h.x, y ? h.y : -h.y, z ? h.z : -h.z}; };
    b.quad(corner(0, 0, 0), corner(0, 1, 0), corner(1, 1, 0), corner(1, 0, 0));  // -z
    b.quad(corner(0, 0, 1), corner(1, 0, 1), corner(1, 1, 1), corner(0, 1, 1));  // +z
    b.quad(corner(0, 0, 0), corner(0, 0, 1), corner(0, 1, 1), corner(0, 1, 0));  // -x
    b.quad(corner(1, 0, 0), corner(1, 1, 0), corner(1, 1, 1), corner(1, 0, 1));  // +x
    b.quad(corner(0, 0, 0), corner(1, 0, 0), corner(1, 0, 1), corner(0, 0, 1));  // -y
    b.quad(corner(0, 1, 0), corner(0, 1, 1), corner(1, 1, 1), corner(1, 1, 0));  // +y
    return b.done();
}

std::shared_ptr<Mesh> makeCylinder(float radius, float height, int segments, std::string name) {
    // Fewer than three segments would enclose no volume.
    segments = std::max(segments, 3);
    float h = height * 0.5f;
    MeshBuilder b(std::move(name));
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
        Vec3 p0{radius * std::cos(a0), 0, radius * std::sin(a0)};
        Vec3 p1{radius * std::cos(a1), 0, radius * std::sin(a1)};
        // Half the height, added and subtracted, so the cylinder is centred on the origin: a
        // height of 2 runs from y = -1 to 1.
        Vec3 up{0, h, 0};
        b.quad(p0 - up, p0 + up, p1 + up, p1 - up);
        b.triangle(up, p1 + up, p0 + up);
        b.triangle(-up, p0 - up, p1 - up);
    }
    return b.done();
}

// A hollow tyre ring around the z axis, with a hub and spokes added. The ring's hole reaches to
// three quarters of the radius.
std::shared_ptr<Mesh> makeWheel(float radius, float width, int segments, std::string name) {
    segments = std::max(segments, 3);
    float inner = radius * 0.75f;
    float h = width * 0.5f;
    MeshBuilder b(std::move(name));
    Vec3 front{0, 0, -h}, back{0, 0, h};
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
        Vec3 o0{radius * std::cos(a0), radius * std::sin(a0), 0},
            o1{radius * std::cos(a1), radius * std::sin(a1), 0};
        Vec3 i0 = o0 * (inner / radius), i1 = o1 * (inner / radius);
        b.quad(o0 + front, o1 + front, o1 + back, o0 + back);  // tread
        b.quad(i0 + front, i0 + back, i1 + back, i1 + front);  // inside of the tyre
        b.quad(i0 + front, i1 + front, o1 + front, o0 + front);
        b.quad(i0 + back, o0 + back, o1 + back, i1 + back);
    }
    std::shared_ptr<Mesh> wheel = b.done();
    // Parts join after done(), so each keeps the texture coordinates fitted to its own bounds. The
    // cylinder stands along y and is turned 90 degrees about x to lie on the axle; at 1.2 times
    // the width it sticks out on both sides.
    appendMesh(*wheel, *makeCylinder(radius * 0.18f, width * 1.2f, 10), {}, Quat::euler(90, 0, 0));
    // Each bar spans the whole hole through the centre, so three at 0, 60 and 120 degrees look
    // like six spokes.
    for (int k = 0; k < 3; ++k)
        appendMesh(*wheel, *makeBox({inner * 2, radius * 0.08f, width * 0.3f}), {},
                   Quat::euler(0, 0, 60.0f * k));
    return wheel;
}

std::shared_ptr<Mesh> makeExtrusion(const std::vector<Vec2>& outline, float depth, std::string name) {
    if (outline.size() < 3) {
        log::error("Mesh " + name + ": an extruded outline needs at least 3 points");
        // An empty mesh rather than null, so callers can use the result without a check, and a
        // renderer that stores it does not build again on every draw.
        return std::make_shared<Mesh>(std::move(name));
    }
    MeshBuilder b(std::move(name));
    std::vector<Vec2> p = outline;
    // Both the outward side walls and triangulate() rely on counter-clockwise order, so a
    // clockwise outline is reversed in the local copy.
    if (signedArea(p) < 0) std::reverse(p.begin(), p.end());
    float h = depth * 0.5f;
    auto at = [&](std::size_t i, float z) { return Vec3{p[i].x, p[i].y, z}; };
    for (std::size_t i = 0; i < p.size(); ++i) {
        // Wraps to the first point, so the outline closes without repeating it.
        std::size_t j = (i + 1) % p.size();
        b.quad(at(i, -h), at(j, -h), at(j, h), at(i, h));
    }
    std::vector<std::size_t> tris = triangulate(p);
    for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
        b.triangle(at(tris[t], -h), at(tris[t + 2], -h), at(tris[t + 1], -h));  // front cap faces −z
        b.triangle(at(tris[t], h), at(tris[t + 1], h), at(tris[t + 2], h));
    }
    return b.done();
}

// The origin is on the ground midway between the wheels: their centres sit at y = 0.35, equal to
// their radius. The front is towards +x, where the fork and handlebar are.
std::shared_ptr<Mesh> makeBike(std::string name) {
    auto mesh = std::make_shared<Mesh>(std::move(name));
    auto wheel = makeWheel(0.35f, 0.12f, 16);
    appendMesh(*mesh, *wheel, {-0.7f, 0.35f, 0});
    appendMesh(*mesh, *wheel, {0.7f, 0.35f, 0});
    appendMesh(*mesh, *makeBox({0.9f, 0.3f, 0.3f}), {0, 0.75f, 0}, Quat::euler(0, 0, 8));  // tank and body
    appendMesh(*mesh, *makeBox({0.6f, 0.12f, 0.28f}), {-0.35f, 0.95f, 0});                 // seat
    appendMesh(*mesh, *makeBox({0.08f, 0.8f, 0.08f}), {0.58f, 0.75f, 0}, Quat::euler(0, 0, 25));  // fork
    appendMesh(*mesh, *makeBox({0.75f, 0.07f, 0.07f}), {-0.38f, 0.5f, 0},
               Quat::euler(0, 0, -20));                                    // swing arm
    appendMesh(*mesh, *makeBox({0.06f, 0.06f, 0.6f}), {0.45f, 1.12f, 0});  // handlebar
    return mesh;
}

// The origin is near the hips, with the legs reaching below it. Limbs come in pairs mirrored in z,
// so change both halves together.
std::shared_ptr<Mesh> makeRider(std::string name) {
    auto mesh = std::make_shared<Mesh>(std::move(name));
    appendMesh(*mesh, *makeBox({0.28f, 0.6f, 0.32f}), {0.05f, 0.32f, 0}, Quat::euler(0, 0, -15));  // torso
    appendMesh(*mesh, *makeBox({0.26f, 0.26f, 0.26f}), {0.15f, 0.78f, 0});                         // head
    appendMesh(*mesh, *makeBox({0.45f, 0.14f, 0.14f}), {0.2f, -0.02f, 0.1f},
               Quat::euler(0, 0, -5));  // thighs
    appendMesh(*mesh, *makeBox({0.45f, 0.14f, 0.14f}), {0.2f, -0.02f, -0.1f}, Quat::euler(0, 0, -5));
    appendMesh(*mesh, *makeBox({0.12f, 0.45f, 0.12f}), {0.42f, -0.25f, 0.1f},
               Quat::euler(0, 0, 15));  // shins
    appendMesh(*mesh, *makeBox({0.12f, 0.45f, 0.12f}), {0.42f, -0.25f, -0.1f}, Quat::euler(0, 0, 15));
    appendMesh(*mesh, *makeBox({0.5f, 0.1f, 0.1f}), {0.3f, 0.5f, 0.2f}, Quat::euler(0, 0, -25));  // arms
    appendMesh(*mesh, *makeBox({0.5f, 0.1f, 0.1f}), {0.3f, 0.5f, -0.2f}, Quat::euler(0, 0, -25));
    return mesh;
}

// Rotates the part about its own origin, then moves it; normals only rotate. The two meshes must
// be different objects, because the loops read one while growing the other.
void appendMesh(Mesh& into, const Mesh& part, Vec3 offset, Quat rotation) {
    // Taken before any vertex is added, to shift the part's indices past those already there:
    // after one box, which has 36 vertices, the next part's index 0 becomes 36.
    auto base = static_cast<std::uint32_t>(into.vertices.size());
    for (Vec3 v : part.vertices) into.vertices.push_back(rotation * v + offset);
    for (Vec3 n : part.normals) into.normals.push_back(rotation * n);
    into.uvs.insert(into.uvs.end(), part.uvs.begin(), part.uvs.end());
    for (std::uint32_t i : part.indices) into.indices.push_back(base + i);
}

}  // namespace engine

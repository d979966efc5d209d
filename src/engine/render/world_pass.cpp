#include "engine/render/world_pass.h"

#include <algorithm>
#include <cmath>

#include "engine/render/render_system.h"

namespace engine {

namespace {
// One fixed light from the upper left, in front of the scene: enough to tell the faces of a
// box apart in side views without a light component.
const Vec3 kLightDirection = Vec3{-0.4f, 0.8f, -0.45f}.normalized();
constexpr float kAmbient = 0.6f;
constexpr float kDiffuse = 0.4f;
// Below this change of the fog factor across a polygon (about 1/20 of the colour difference)
// the polygon takes one fog colour.
constexpr float kUniformFogSpread = 0.05f;
// How far, in pixels, a textured triangle may bend its picture's lines before it is halved, and
// how many times it may be halved. The CPU raster pays by the pixel and keeps them within one; a
// GPU renderer also pays by the triangle (Mesa's software GL several times over for the slivers
// halving makes), and three pixels of bend do not show in a picture of ground.
constexpr float kBentPixels = 1;
constexpr float kBentPixelsOnGpu = 3;
constexpr int kMaxSplits = 8;
// Billboards nearer the camera than this beyond the near plane are not drawn, world units.
constexpr float kBillboardClearance = 1.5f;
// How far a mesh's box must lie beyond the view before the mesh is skipped: a share of its
// distance from the camera (float rounding, many times over), and pixels past the viewport's edge.
constexpr float kBoundsRounding = 1e-5f;
constexpr float kBoundsPixels = 2;
// The corners of an octagon on the unit circle, counter-clockwise.
const std::array<Vec2, 8> kOctagon = [] {
    std::array<Vec2, 8> corners;
    for (std::size_t k = 0; k < corners.size(); ++k) {
        const float a = kPi / 8 + static_cast<float>(k) * kPi / 4;
        corners[k] = {std::cos(a), std::sin(a)};
    }
    return corners;
}();

Color shaded(Color c, float shade) {
    return {c.r * shade, c.g * shade, c.b * shade, c.a};
}
}  // namespace

void WorldPass::begin(const Camera& camera, const FogSettings& fog, Painter& painter) {
    painter_ = &painter;
    bentPixels_ = painter.raster() ? kBentPixels : kBentPixelsOnGpu;
    cameraPosition_ = camera.transform().position();
    toView_ = camera.transform().rotation().inverse();
    lightInView_ = toView_ * kLightDirection;
    backFaces_ = camera.drawsBackFaces;
    fogOn_ = fog.enabled;
    fogColour_ = fog.colour;
    fogStart_ = fog.start;
    fogEnd_ = fog.end;
    near_ = std::max(camera.nearClip, 1e-4f);
    far_ = camera.farClip;
    projection_ = camera.projection();
    triangles_.clear();
}

void WorldPass::addMesh(const Mesh& mesh, const Transform& transform, Color color, const Texture* texture,
                        Lighting lighting) {
    const Face face = lighting == Lighting::Lit ? Face::Lit : Face::Baked;
    // Local to view space in one step: three scaled, turned axes and an offset.
    Quat q = toView_ * transform.rotation();
    Vec3 s = transform.lossyScale();
    Vec3 ax = q * Vec3{s.x, 0, 0}, ay = q * Vec3{0, s.y, 0}, az = q * Vec3{0, 0, s.z};
    Vec3 offset = toView_ * (transform.position() - cameraPosition_);
    if (mesh.hasBounds() && outOfView(mesh, ax, ay, az, offset)) return;
    bool hasUv = mesh.uvs.size() == mesh.vertices.size();
    bool hasColour = mesh.colors.size() == mesh.vertices.size();
    const std::size_t count = mesh.vertices.size();
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        std::array<Corner, 3> corners;
        bool valid = true;
        for (int k = 0; k < 3; ++k) {
            std::uint32_t i = mesh.indices[t + k];
            if (i >= count) {
                valid = false;
                break;
            }
            Vec3 v = mesh.vertices[i];
            corners[k] = {offset + ax * v.x + ay * v.y + az * v.z, hasUv ? mesh.uvs[i] : Vec2{}};
        }
        if (!valid) continue;
        // Faces are flat and coloured whole, so the first corner's colour is the face's.
        if (hasColour) {
            const Color& part = mesh.colors[mesh.indices[t]];
            addPolygon(corners, {color.r * part.r, color.g * part.g, color.b * part.b, color.a * part.a},
                       texture, face);
        } else {
            addPolygon(corners, color, texture, face);
        }
    }
}

bool WorldPass::outOfView(const Mesh& mesh, Vec3 ax, Vec3 ay, Vec3 az, Vec3 offset) const {
    const Vec3 lo = mesh.boundsMin, hi = mesh.boundsMax;
    std::array<Vec3, 8> box;
    for (std::size_t k = 0; k < box.size(); ++k)
        box[k] =
            offset + ax * (k & 1 ? hi.x : lo.x) + ay * (k & 2 ? hi.y : lo.y) + az * (k & 4 ? hi.z : lo.z);
    // Its faces' corners are worked out in another order than the box's, so a box must clear a
    // plane by more than rounding; sideways also by a few pixels, which the faces' test keeps.
    const Vec3 extent{std::max(-lo.x, hi.x), std::max(-lo.y, hi.y), std::max(-lo.z, hi.z)};
    const float slack = kBoundsRounding * (offset.length() + ax.length() * extent.x + ay.length() * extent.y +
                                           az.length() * extent.z);
    const Rect& vp = projection_.viewport;
    const float halfHeight = projection_.orthographic ? projection_.orthographicSize : projection_.tanHalfFov;
    const float wide = halfHeight * projection_.aspect() * (1 + 2 * kBoundsPixels / std::max(vp.width, 1.0f));
    const float high = halfHeight * (1 + 2 * kBoundsPixels / std::max(vp.height, 1.0f));
    // Each test is a plane in view space; a box wholly beyond one has every face beyond it.
    auto beyond = [&](auto past) { return std::all_of(box.begin(), box.end(), past); };
    auto reach = [&](const Vec3& v) { return projection_.orthographic ? 1.0f : v.z; };
    return beyond([&](const Vec3& v) { return v.z < near_ - slack; }) ||
           beyond([&](const Vec3& v) { return v.z > far_ + slack; }) ||
           beyond([&](const Vec3& v) { return v.x < -wide * reach(v) - slack; }) ||
           beyond([&](const Vec3& v) { return v.x > wide * reach(v) + slack; }) ||
           beyond([&](const Vec3& v) { return v.y < -high * reach(v) - slack; }) ||
           beyond([&](const Vec3& v) { return v.y > high * reach(v) + slack; });
}

void WorldPass::addQuad(const std::array<Vec3, 4>& corners, Color color, const Texture* texture) {
    std::array<Corner, 4> c;
    const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < 4; ++k) c[k] = {toView_ * (corners[k] - cameraPosition_), uvs[k]};
    addPolygon({c[0], c[1], c[2]}, color, texture, Face::TwoSided);
    addPolygon({c[0], c[2], c[3]}, color, texture, Face::TwoSided);
}

void WorldPass::addBillboard(Vec3 centre, Vec3 along, float halfLength, float halfWidth, Color color,
                             const Texture* texture, bool round) {
    const Vec3 c = toView_ * (centre - cameraPosition_);
    // One passing right by the lens would cover the screen.
    if (c.z < near_ + kBillboardClearance) return;
    Vec3 d = toView_ * along;
    d.z = 0;
    d = d.normalized();
    if (d == Vec3{}) d = {1, 0, 0};
    const Vec3 length = d * halfLength;
    const Vec3 width = Vec3{-d.y, d.x, 0} * halfWidth;
    if (!round) {
        const Corner a{c - length - width, {0, 0}}, b{c + length - width, {1, 0}};
        const Corner e{c + length + width, {1, 1}}, f{c - length + width, {0, 1}};
        addPolygon({a, b, e}, color, texture, Face::TwoSided);
        addPolygon({a, e, f}, color, texture, Face::TwoSided);
        return;
    }
    // An octagon on the inscribed circle: a round picture leaves the square's corners empty (its
    // sides cut only the faint rim), and the software renderer blends every pixel it covers.
    std::array<Corner, 8> ring;
    for (std::size_t k = 0; k < ring.size(); ++k) {
        const float cosine = kOctagon[k].x, sine = kOctagon[k].y;
        ring[k] = {c + length * cosine + width * sine, {0.5f + 0.5f * cosine, 0.5f + 0.5f * sine}};
    }
    for (std::size_t k = 1; k + 1 < ring.size(); ++k)
        addPolygon({ring[0], ring[k], ring[k + 1]}, color, texture, Face::TwoSided);
}

void WorldPass::addPolygon(std::array<Corner, 3> tri, Color color, const Texture* texture, Face face) {
    if (tri[0].view.z > far_ && tri[1].view.z > far_ && tri[2].view.z > far_) return;
    const bool meshFace = face != Face::TwoSided;
    if (meshFace) {
        Vec3 n = Vec3::cross(tri[1].view - tri[0].view, tri[2].view - tri[0].view);
        bool facing = projection_.orthographic ? n.z < 0 : Vec3::dot(n, tri[0].view) < 0;
        if (!facing && !backFaces_) return;
        if (!facing) n = -n;
        if (face == Face::Lit)
            color =
                shaded(color, kAmbient + kDiffuse * std::max(0.0f, Vec3::dot(n.normalized(), lightInView_)));
    }

    place(tri, color, texture, meshFace, kMaxSplits);
}

void WorldPass::place(const std::array<Corner, 3>& tri, Color color, const Texture* texture, bool fogged,
                      int splits) {
    // Clip against the near plane: a triangle becomes at most a quad.
    std::array<Corner, 4> poly;
    int count = 0;
    for (int k = 0; k < 3; ++k) {
        const Corner& a = tri[k];
        const Corner& b = tri[(k + 1) % 3];
        bool aIn = a.view.z >= near_, bIn = b.view.z >= near_;
        if (aIn) poly[count++] = a;
        if (aIn != bIn) {
            float u = (near_ - a.view.z) / (b.view.z - a.view.z);
            poly[count++] = {Vec3::lerp(a.view, b.view, u), a.uv + (b.uv - a.uv) * u};
        }
    }
    if (count < 3) return;

    std::array<Vec3, 4> onScreen;
    float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f, nearest = 1e30f, depth = 0;
    for (int k = 0; k < count; ++k) {
        onScreen[k] = projection_.toScreen(poly[k].view);
        minX = std::min(minX, onScreen[k].x);
        maxX = std::max(maxX, onScreen[k].x);
        minY = std::min(minY, onScreen[k].y);
        maxY = std::max(maxY, onScreen[k].y);
        nearest = std::min(nearest, poly[k].view.z);
        depth = std::max(depth, poly[k].view.z);
    }
    const Rect& vp = projection_.viewport;
    if (maxX < vp.x || minX > vp.x + vp.width || maxY < vp.y || minY > vp.y + vp.height) return;
    // A picture is laid linearly across the screen triangle, where perspective would bunch it up
    // towards the far end; on a triangle spanning much depth (the ground's top, seen up close)
    // that bends its lines, so it is halved along its longest edge until they stay within a few
    // pixels.
    if (texture && splits > 0 && !projection_.orthographic) {
        const float extent = std::max(maxX - minX, maxY - minY);
        if (extent * (depth - nearest) / (2 * (depth + nearest)) > bentPixels_) {
            int e = 0;
            float longest = -1;
            for (int k = 0; k < 3; ++k) {
                const Vec3 d = tri[(k + 1) % 3].view - tri[k].view;
                if (Vec3::dot(d, d) > longest) longest = Vec3::dot(d, d), e = k;
            }
            const Corner &a = tri[e], &b = tri[(e + 1) % 3], &c = tri[(e + 2) % 3];
            const Corner m{(a.view + b.view) * 0.5f, (a.uv + b.uv) * 0.5f};
            place({a, m, c}, color, texture, fogged, splits - 1);
            place({m, b, c}, color, texture, fogged, splits - 1);
            return;
        }
    }

    // Fog by corner, unless it hardly changes across the polygon: one colour per triangle lets the
    // software renderer fill it several times faster than a colour that varies across it.
    std::array<float, 4> keep;
    float keepLo = 1, keepHi = 0, keepSum = 0;
    for (int k = 0; k < count; ++k) {
        keep[k] = fogged ? fogKeep(poly[k].view.z) : 1.0f;
        keepLo = std::min(keepLo, keep[k]);
        keepHi = std::max(keepHi, keep[k]);
        keepSum += keep[k];
    }
    if (keepHi - keepLo < kUniformFogSpread) keep.fill(keepSum / static_cast<float>(count));

    std::array<Vertex2D, 4> screen;
    for (int k = 0; k < count; ++k) {
        Color c = keep[k] < 1 ? Color::lerp(fogColour_, color, keep[k]) : color;
        screen[k] = {{onScreen[k].x, onScreen[k].y}, {c.r, c.g, c.b, color.a}, poly[k].uv};
    }
    // The farthest corner orders the triangle: long ground faces then go behind what stands on them.
    for (int k = 1; k + 1 < count; ++k)
        triangles_.push_back({depth, texture, {screen[0], screen[k], screen[k + 1]}});
}

float WorldPass::fogKeep(float depth) const {
    if (!fogOn_) return 1;
    float span = fogEnd_ - fogStart_;
    if (span <= 0) return depth < fogEnd_ ? 1.0f : 0.0f;
    return clamp01((fogEnd_ - depth) / span);
}

void WorldPass::finish() {
    sorted_.resize(triangles_.size());
    for (std::uint32_t i = 0; i < sorted_.size(); ++i) sorted_[i] = i;
    std::stable_sort(sorted_.begin(), sorted_.end(), [&](std::uint32_t a, std::uint32_t b) {
        return triangles_[a].depth > triangles_[b].depth;
    });
    batches_.clear();
    for (std::uint32_t i : sorted_) batches_.add(triangles_[i].v, triangles_[i].texture);
    painter_->setClip(&projection_.viewport);
    batches_.draw(*painter_);
    painter_->setClip(nullptr);
}

}  // namespace engine

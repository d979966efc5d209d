#include "engine/render/terrain_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/render/world_pass.h"

namespace engine {

namespace {

// Where the face picture is sampled below its reach: inside its last rows, which are one colour.
constexpr float kDeepV = 0.004f;
// A part drawn without its picture.
const Color kPlain{0.55f, 0.5f, 0.45f, 1};

/// Adds quads with their own four corners and texture coordinates.
class QuadMesh {
public:
    explicit QuadMesh(std::string name) : mesh_(std::make_shared<Mesh>(std::move(name))) {}

    /// Corners in order around the edge, wound so that (b − a) × (c − a) points out of the solid.
    /// A quad narrowed to a point at one end (where the face picture's reach meets the foot)
    /// keeps only its one real triangle.
    void quad(const std::array<Vec3, 4>& corners, const std::array<Vec2, 4>& uvs) {
        auto first = static_cast<std::uint32_t>(mesh_->vertices.size());
        for (int k = 0; k < 4; ++k) {
            mesh_->vertices.push_back(corners[k]);
            mesh_->uvs.push_back(uvs[k]);
        }
        auto triangle = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
            const Vec3 n = Vec3::cross(corners[b] - corners[a], corners[c] - corners[a]);
            if (Vec3::dot(n, n) > 0)
                mesh_->indices.insert(mesh_->indices.end(), {first + a, first + b, first + c});
        };
        triangle(0, 1, 2);
        triangle(0, 2, 3);
    }
    std::shared_ptr<Mesh> done() {
        mesh_->computeBounds();
        return std::move(mesh_);
    }

private:
    std::shared_ptr<Mesh> mesh_;
};

/// The meshes of one stretch of ground; see TerrainRenderer.
class TerrainBuilder {
public:
    TerrainBuilder(const TerrainRenderer& t, const std::string& name)
        : t_(t), h_(t.depth * 0.5f), face_(name + " face"), top_(name + " top") {}

    void build() {
        const std::vector<Vec2>& s = t_.surface;
        for (std::size_t i = 0; i + 1 < s.size(); ++i) segment(s[i], s[i + 1]);
        wall(s.front(), false);
        wall(s.back(), true);
    }
    std::shared_ptr<Mesh> face() { return face_.done(); }
    std::shared_ptr<Mesh> top() { return top_.done(); }

private:
    /// Where the face picture ends below a point of the surface.
    float reach(float y) const { return std::max(y - t_.faceDepth, t_.bottom); }
    float faceV(float y, float at) const { return 1 - (y - at) / t_.faceDepth; }

    /// One piece of the surface, cut where a picture repeats and where the face picture's reach
    /// meets the foot, so every triangle keeps its texture coordinates within one picture.
    void segment(Vec2 a, Vec2 b) {
        if (b.x <= a.x) return;
        std::vector<float> cuts{a.x};
        for (float k = std::floor(a.x / t_.tile) + 1; k * t_.tile < b.x; ++k) cuts.push_back(k * t_.tile);
        const float ea = a.y - t_.faceDepth - t_.bottom, eb = b.y - t_.faceDepth - t_.bottom;
        if ((ea < 0) != (eb < 0)) cuts.push_back(a.x + (b.x - a.x) * ea / (ea - eb));
        cuts.push_back(b.x);
        std::sort(cuts.begin(), cuts.end());
        auto heightAt = [&](float x) { return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x); };
        for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
            const float x0 = cuts[i], x1 = cuts[i + 1];
            if (x1 <= x0) continue;
            piece(x0, heightAt(x0), x1, heightAt(x1));
        }
    }

    void piece(float x0, float y0, float x1, float y1) {
        const float start = std::floor((x0 + x1) * 0.5f / t_.tile) * t_.tile;
        const float u0 = std::clamp((x0 - start) / t_.tile, 0.0f, 1.0f);
        const float u1 = std::clamp((x1 - start) / t_.tile, 0.0f, 1.0f);
        top_.quad({Vec3{x0, y0, -h_}, {x0, y0, h_}, {x1, y1, h_}, {x1, y1, -h_}},
                  {Vec2{u0, 0}, {u0, 1}, {u1, 1}, {u1, 0}});
        if (y0 <= t_.bottom && y1 <= t_.bottom) return;
        const float s0 = reach(y0), s1 = reach(y1);
        face_.quad({Vec3{x0, y0, -h_}, {x1, y1, -h_}, {x1, s1, -h_}, {x0, s0, -h_}},
                   {Vec2{u0, 1}, {u1, 1}, {u1, faceV(y1, s1)}, {u0, faceV(y0, s0)}});
        if (s0 > t_.bottom || s1 > t_.bottom)
            face_.quad({Vec3{x0, s0, -h_}, {x1, s1, -h_}, {x1, t_.bottom, -h_}, {x0, t_.bottom, -h_}},
                       {Vec2{u0, kDeepV}, {u1, kDeepV}, {u1, kDeepV}, {u0, kDeepV}});
    }

    /// An end of the stretch, facing +x (`right`) or −x, in the face picture turned along z.
    void wall(Vec2 p, bool right) {
        if (p.y <= t_.bottom) return;
        const float u1 = std::min(1.0f, t_.depth / t_.tile);
        const float s = reach(p.y);
        auto add = [&](float hi, float lo, float vHi, float vLo) {
            const Vec3 a{p.x, hi, -h_}, b{p.x, hi, h_}, c{p.x, lo, h_}, d{p.x, lo, -h_};
            if (right)
                face_.quad({a, b, c, d}, {Vec2{0, vHi}, {u1, vHi}, {u1, vLo}, {0, vLo}});
            else
                face_.quad({a, d, c, b}, {Vec2{u1, vHi}, {u1, vLo}, {0, vLo}, {0, vHi}});
        };
        add(p.y, s, 1, faceV(p.y, s));
        if (s > t_.bottom) add(s, t_.bottom, kDeepV, kDeepV);
    }

    const TerrainRenderer& t_;
    float h_;
    QuadMesh face_;
    QuadMesh top_;
};

}  // namespace

void TerrainRenderer::build() {
    const std::string& name = object().name();
    bool forward = surface.size() >= 2;
    for (std::size_t i = 0; forward && i + 1 < surface.size(); ++i)
        forward = surface[i + 1].x >= surface[i].x;
    if (!forward || !(tile > 0) || !(faceDepth > 0)) {
        log::error("TerrainRenderer " + name +
                   ": needs two or more surface points with x increasing, and a tile and face depth above 0");
        faceMesh_ = std::make_shared<Mesh>(name + " face");
        topMesh_ = std::make_shared<Mesh>(name + " top");
        return;
    }
    TerrainBuilder builder(*this, name);
    builder.build();
    faceMesh_ = builder.face();
    topMesh_ = builder.top();
}

void TerrainRenderer::submit(WorldPass& pass) {
    if (!faceMesh_) build();
    // White keeps each picture's own colours; without a picture the part is drawn plain and lit.
    const Color white{1, 1, 1, 1};
    pass.addMesh(*faceMesh_, transform(), face ? white : kPlain, face.get(),
                 face ? Lighting::Baked : Lighting::Lit);
    pass.addMesh(*topMesh_, transform(), top ? white : kPlain, top.get(),
                 top ? Lighting::Baked : Lighting::Lit);
}

}  // namespace engine

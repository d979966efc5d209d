/*
 * Describes icons as lists of simple polygons in a square from −1 to 1 and draws them as flat,
 * untextured triangles. Icon::draw asks iconPieces for the shape on each call, scales the points
 * by half the shorter side of the layout rectangle, moves them to its centre and converts them to
 * pixels. A ShapeBuilder turns the pieces into smoothed triangles, first for the shadow and then
 * for the picture itself. Concave pictures such as the star are split into convex pieces, as the
 * helpers here expect.
 */
#include "engine/ui/icon.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/canvas.h"
#include "engine/ui/shape_builder.h"

namespace engine {

namespace {
using Piece = std::vector<Vec2>;

/// Pieces of one picture; every helper adds convex, counter-clockwise outlines.
class Sketch {
public:
    std::vector<Piece> pieces;

    void box(Vec2 lo, Vec2 hi) { pieces.push_back({lo, {hi.x, lo.y}, hi, {lo.x, hi.y}}); }
    void shape(Piece p) { pieces.push_back(std::move(p)); }
    void disc(Vec2 c, float r, int segments = 24) {
        Piece p;
        for (int i = 0; i < segments; ++i) {
            // The angle grows with i, which makes the outline counter-clockwise. The default 24
            // points stand 15 degrees apart.
            float a = static_cast<float>(i) / static_cast<float>(segments) * 2 * kPi;
            p.push_back(c + Vec2{std::cos(a), std::sin(a)} * r);
        }
        pieces.push_back(std::move(p));
    }
    /// A stroke of `width` from a to b.
    void line(Vec2 a, Vec2 b, float width) {
        Vec2 d = b - a;
        float length = d.length();
        // Equal end points have no direction, and the next step divides by the length.
        if (length <= 0) return;
        // n points to the left of the stroke and is half its width long, so the four corners below
        // run counter-clockwise. The ends are cut square at a and b.
        Vec2 n = Vec2{-d.y, d.x} * (width * 0.5f / length);
        pieces.push_back({a - n, b - n, b + n, a + n});
    }
    /// An arc about c of radius r and `width`, counter-clockwise from `from` to `to` degrees.
    void arc(Vec2 c, float r, float width, float from, float to) {
        // Pieces span about 15 degrees, with at least two to an arc. A sweep of 300 degrees gives
        // 20 pieces; one of 100 gives 6, each nearly 17 degrees wide.
        const int steps = std::max(2, static_cast<int>(std::fabs(to - from) / 15));
        const float inner = r - width * 0.5f, outer = r + width * 0.5f;
        for (int i = 0; i < steps; ++i) {
            float a0 = (from + (to - from) * static_cast<float>(i) / static_cast<float>(steps)) * kDegToRad;
            float a1 =
                (from + (to - from) * static_cast<float>(i + 1) / static_cast<float>(steps)) * kDegToRad;
            Vec2 u0{std::cos(a0), std::sin(a0)}, u1{std::cos(a1), std::sin(a1)};
            pieces.push_back({c + u0 * inner, c + u0 * outer, c + u1 * outer, c + u1 * inner});
            // With a falling angle the corners come out clockwise, so they are turned round to
            // keep the winding of the other pieces.
            if (to < from) std::reverse(pieces.back().begin(), pieces.back().end());
        }
    }
};
}  // namespace

std::vector<std::vector<Vec2>> iconPieces(IconShape shape) {
    Sketch s;
    switch (shape) {
        case IconShape::None:
            break;
        case IconShape::Pause:
            s.box({-0.5f, -0.65f}, {-0.14f, 0.65f});
            s.box({0.14f, -0.65f}, {0.5f, 0.65f});
            break;
        case IconShape::Play:
            s.shape({{-0.45f, -0.7f}, {0.7f, 0}, {-0.45f, 0.7f}});
            break;
        case IconShape::Next:
            s.shape({{-0.65f, -0.65f}, {0.3f, 0}, {-0.65f, 0.65f}});
            s.box({0.36f, -0.65f}, {0.62f, 0.65f});
            break;
        case IconShape::Skip:
            s.shape({{-0.8f, -0.6f}, {0, 0}, {-0.8f, 0.6f}});
            s.shape({{0, -0.6f}, {0.8f, 0}, {0, 0.6f}});
            break;
        case IconShape::Restart:
            // Clockwise from the upper left round to the top, where the arrow points on.
            s.arc({0, -0.05f}, 0.55f, 0.22f, 90, -210);
            s.shape({{-0.08f, 0.2f}, {0.4f, 0.5f}, {-0.08f, 0.8f}});
            break;
        case IconShape::Home:
            s.shape({{-0.85f, 0.05f}, {0.85f, 0.05f}, {0, 0.8f}});
            // The walls reach up to 0.1, past the roof's base at 0.05, so they join it without a
            // gap. The box between them stops at −0.1 and leaves the doorway open below.
            s.box({-0.55f, -0.75f}, {-0.12f, 0.1f});
            s.box({0.12f, -0.75f}, {0.55f, 0.1f});
            s.box({-0.12f, -0.1f}, {0.12f, 0.1f});
            break;
        case IconShape::Star: {
            std::vector<Vec2> outer, inner;
            for (int i = 0; i < 5; ++i) {
                // Tips start straight up and stand 72 degrees apart; each notch lies 36 degrees
                // after its tip.
                float a = (90 + 72.0f * static_cast<float>(i)) * kDegToRad, b = a + 36 * kDegToRad;
                outer.push_back(Vec2{std::cos(a), std::sin(a)} * 0.9f);
                inner.push_back(Vec2{std::cos(b), std::sin(b)} * 0.38f);
            }
            s.shape(inner);
            // Each point of the star is a triangle on one side of the inner pentagon. The notch
            // before tip i is inner[i − 1], and adding 4 modulo 5 wraps it: tip 0 at 90 degrees
            // sits between notch 4 at 54 and notch 0 at 126.
            for (int i = 0; i < 5; ++i) s.shape({inner[(i + 4) % 5], outer[i], inner[i]});
            break;
        }
        case IconShape::Heart:
            s.disc({-0.36f, 0.22f}, 0.4f);
            s.disc({0.36f, 0.22f}, 0.4f);
            // Fills the space below and between the two discs and brings the outline down to the
            // point.
            s.shape({{-0.74f, 0.1f}, {0, -0.78f}, {0.74f, 0.1f}, {0, 0.3f}});
            break;
        case IconShape::Music:
            s.disc({-0.28f, -0.48f}, 0.28f);
            s.box({-0.04f, -0.48f}, {0.12f, 0.75f});
            s.shape({{0.12f, 0.42f}, {0.6f, 0.18f}, {0.6f, 0.42f}, {0.12f, 0.75f}});
            break;
        case IconShape::Sound:
            s.box({-0.8f, -0.25f}, {-0.45f, 0.25f});
            s.shape({{-0.45f, -0.25f}, {-0.05f, -0.65f}, {-0.05f, 0.65f}, {-0.45f, 0.25f}});
            s.arc({-0.05f, 0}, 0.38f, 0.13f, -50, 50);
            s.arc({-0.05f, 0}, 0.68f, 0.13f, -50, 50);
            break;
        case IconShape::Vibration:
            s.box({-0.3f, -0.7f}, {0.3f, 0.7f});
            s.line({-0.55f, -0.4f}, {-0.55f, 0.4f}, 0.13f);
            s.line({0.55f, -0.4f}, {0.55f, 0.4f}, 0.13f);
            s.line({-0.8f, -0.25f}, {-0.8f, 0.25f}, 0.13f);
            s.line({0.8f, -0.25f}, {0.8f, 0.25f}, 0.13f);
            break;
        case IconShape::Info:
            s.disc({0, 0.52f}, 0.15f);
            s.box({-0.12f, -0.7f}, {0.12f, 0.22f});
            break;
        case IconShape::Ghost:
            s.disc({0, 0.2f}, 0.6f);
            s.box({-0.6f, -0.45f}, {0.6f, 0.2f});
            // Three discs of radius 0.2 at −0.4, 0 and 0.4 together span −0.6 to 0.6, the full
            // width of the body's lower edge.
            for (int i = 0; i < 3; ++i) s.disc({-0.4f + 0.4f * static_cast<float>(i), -0.45f}, 0.2f, 12);
            break;
        case IconShape::Video:
            s.box({-0.8f, -0.45f}, {0.3f, 0.45f});
            s.shape({{0.3f, 0}, {0.8f, -0.4f}, {0.8f, 0.4f}});
            break;
        case IconShape::Coin:
            s.disc({0, 0}, 0.8f);
            break;
        case IconShape::Close:
            s.line({-0.6f, -0.6f}, {0.6f, 0.6f}, 0.26f);
            s.line({-0.6f, 0.6f}, {0.6f, -0.6f}, 0.26f);
            break;
        case IconShape::Check:
            s.line({-0.7f, 0}, {-0.2f, -0.5f}, 0.26f);
            // Starts about half a stroke width back along the first stroke, so that its lower side
            // runs flush with that stroke's square end and the corner has no notch.
            s.line({-0.29f, -0.41f}, {0.7f, 0.58f}, 0.26f);
            break;
        case IconShape::Lock:
            s.box({-0.6f, -0.75f}, {0.6f, 0.15f});
            // The half ring is centred on the top edge of the body, so both its ends stand on it.
            s.arc({0, 0.15f}, 0.38f, 0.17f, 0, 180);
            break;
        case IconShape::Shirt:
            s.box({-0.45f, -0.75f}, {0.45f, 0.55f});
            s.shape({{-0.45f, 0.6f}, {-0.85f, 0.25f}, {-0.65f, 0.02f}, {-0.45f, 0.15f}});
            // Mirrors the other sleeve. Mirroring alone would reverse the winding, so the points
            // are listed in the opposite order.
            s.shape({{0.45f, 0.6f}, {0.45f, 0.15f}, {0.65f, 0.02f}, {0.85f, 0.25f}});
            break;
        case IconShape::Left:
            s.shape({{0.45f, -0.75f}, {0.45f, 0.75f}, {-0.55f, 0}});
            break;
        case IconShape::Right:
            s.shape({{-0.45f, -0.75f}, {0.55f, 0}, {-0.45f, 0.75f}});
            break;
    }
    // A member of a local object is not moved implicitly on return; without std::move the whole
    // list would be copied.
    return std::move(s.pieces);
}

void Icon::draw(Painter& painter) const {
    Canvas* c = canvas();
    Rect r;
    if (!c || !localRect(r) || shape == IconShape::None) return;
    Color tint = drawColor();
    const Vec3 s = transform().lossyScale();
    const float pixelsPerUnit = c->scaleFactor() * std::max(std::fabs(s.x), std::fabs(s.y));
    // The shadow's alpha is also multiplied by the widget's alpha and the button tint, so when the
    // tint is fully transparent the shadow is too.
    if (tint.a <= 0 || pixelsPerUnit <= 0) return;
    const float half = std::min(r.width, r.height) * 0.5f;
    const Vec2 centre = r.center();
    const auto pieces = iconPieces(shape);
    // `offset` is in canvas units and is turned and scaled with the widget; `shift` is in pixels
    // and is added after the conversion.
    const auto paint = [&](Vec2 offset, Vec2 shift, Color colour) {
        ShapeBuilder b([&](Vec2 p) { return toScreen(*c, centre + offset + p * half) + shift; },
                       1 / (pixelsPerUnit * half));
        for (const auto& piece : pieces) b.smoothPolygon(piece, colour);
        painter.drawTriangles(b.triangles(), nullptr);
    };
    // Drawn first so that it lies behind, and without the press shift, so a sinking button moves
    // toward it.
    if (shadowColor.a > 0) paint(shadowOffset, {}, drawColor(shadowColor));
    paint({}, pressShift(), tint);
}

}  // namespace engine

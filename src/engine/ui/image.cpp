/*
 * Draws an image by building the filled part of a unit square as triangles and stretching them
 * over the widget's rectangle. Each point serves as both position and texture coordinate, so a
 * partial fill cuts the picture off instead of squeezing it.
 */
#include "engine/ui/image.h"

#include <cmath>

#include "engine/render/painter.h"
#include "engine/ui/canvas.h"

namespace engine {

namespace {
void quad(std::vector<Vec2>& out, Vec2 lo, Vec2 hi) {
    out.insert(out.end(), {lo, {hi.x, lo.y}, hi, lo, hi, {lo.x, hi.y}});
}

/// Where the ray from the centre at `degrees` clockwise from straight up leaves the unit square.
Vec2 edgePoint(float degrees) {
    float a = degrees * kDegToRad;
    Vec2 d{std::sin(a), std::cos(a)};
    // Scales the direction until its larger component reaches 0.5, the distance to the side: 45
    // degrees gives (1, 1), 90 gives (1, 0.5). The larger component of a unit vector is at least
    // about 0.7, so the division never meets zero.
    float reach = 0.5f / std::max(std::fabs(d.x), std::fabs(d.y));
    return {0.5f + d.x * reach, 0.5f + d.y * reach};
}
}  // namespace

std::vector<Vec2> fillShape(FillMethod method, float amount) {
    amount = clamp01(amount);
    std::vector<Vec2> out;
    if (amount <= 0) return out;
    switch (method) {
        case FillMethod::Horizontal:
            quad(out, {0, 0}, {amount, 1});
            break;
        case FillMethod::Vertical:
            quad(out, {0, 0}, {1, amount});
            break;
        case FillMethod::Radial: {
            // A fan from the centre through the square's corners (45°, 135°, ...) up to the end angle.
            float end = amount * 360;
            float from = 0;
            const Vec2 centre{0.5f, 0.5f};
            // Stopping at each corner keeps the outline on the square; one triangle across a
            // corner would cut it off. Amount 0.5 ends at 180 degrees and takes three triangles: 0
            // to 45, 45 to 135, 135 to 180.
            for (float corner = 45; from < end; corner += 90) {
                float to = std::min(corner, end);
                out.insert(out.end(), {centre, edgePoint(from), edgePoint(to)});
                from = to;
            }
            break;
        }
    }
    return out;
}

void Image::draw(Painter& painter) const {
    Canvas* c = canvas();
    Rect r;
    if (!c || !localRect(r)) return;
    Color tint = drawColor();
    if (tint.a <= 0) return;
    std::vector<Vec2> shape = fillShape(fillMethod, fillAmount);
    std::vector<Vertex2D> v;
    v.reserve(shape.size());
    for (Vec2 uv : shape)
        v.push_back({toScreen(*c, {r.x + uv.x * r.width, r.y + uv.y * r.height}), tint, uv});
    painter.drawTriangles(v, sprite.get());
}

}  // namespace engine

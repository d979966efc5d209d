/*
 * Draws an image by one of two paths. The plain path takes the triangles of fillShape in a unit
 * square and uses each point both as a position in the rectangle and as a texture coordinate. The
 * styled path builds a shadow, a shaded face and a border from rounded outlines, and limits a
 * partial fill with a clip line instead. Radial fills take the plain path whatever the style
 * fields say.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/render/painter.h"
#include "engine/ui/canvas.h"
#include "engine/ui/shape_builder.h"

namespace engine {

namespace {
void quad(std::vector<Vec2>& out, Vec2 lo, Vec2 hi) {
    out.insert(out.end(), {lo, {hi.x, lo.y}, hi, lo, hi, {lo.x, hi.y}});
}

/// Where the ray from the centre at `degrees` clockwise from straight up leaves the unit square.
Vec2 edgePoint(float degrees) {
    float a = degrees * kDegToRad;
    Vec2 d{std::sin(a), std::cos(a)};
    // Stretches the direction until its longer component is 0.5, which puts the point on the
    // square's edge: 0 degrees gives (0.5, 1) and 45 gives the corner (1, 1).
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
            // An amount of 0.5 ends at 180 degrees and gives three triangles: 0 to 45, 45 to 135
            // and 135 to 180. A full circle takes five.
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
    if (styled()) {
        drawStyled(painter, *c, r, tint);
        return;
    }
    const Vec2 shift = pressShift();
    std::vector<Vec2> shape = fillShape(fillMethod, fillAmount);
    std::vector<Vertex2D> v;
    v.reserve(shape.size());
    // Since position and texture coordinate are the same point, a partial fill cuts the sprite off
    // rather than squeezing it.
    for (Vec2 uv : shape)
        v.push_back({toScreen(*c, {r.x + uv.x * r.width, r.y + uv.y * r.height}) + shift, tint, uv});
    painter.drawTriangles(v, sprite.get());
}

bool Image::styled() const {
    return fillMethod != FillMethod::Radial &&
           (cornerRadius > 0 || outlineWidth > 0 || shadowColor.a > 0 || shade != 0 || !fillCenter);
}

void Image::drawStyled(Painter& painter, const Canvas& c, Rect r, Color tint) const {
    const float amount = clamp01(fillAmount);
    const Vec3 s = transform().lossyScale();
    const float pixelsPerUnit = c.scaleFactor() * std::max(std::fabs(s.x), std::fabs(s.y));
    if (amount <= 0 || pixelsPerUnit <= 0) return;
    std::optional<ClipLimit> clip;
    if (amount < 1) {
        const bool vertical = fillMethod == FillMethod::Vertical;
        // The end of the fill in local units: a rectangle from −100 with width 200 and amount 0.25
        // ends at −50. Shadow, border and face share this limit.
        clip = ClipLimit{vertical, vertical ? r.y + amount * r.height : r.x + amount * r.width};
    }
    const float feather = 1 / pixelsPerUnit;
    const float radius = std::clamp(cornerRadius, 0.0f, std::min(r.width, r.height) * 0.5f);
    // About one point per two pixels of arc, so corners stay round at any screen size.
    const int perCorner = std::clamp(static_cast<int>(std::ceil(radius * pixelsPerUnit * 0.8f)), 1, 24);
    // Outlines of different growth use the same corner point setting, so the two edges of a band
    // are built alike.
    const auto grown = [&](Rect base, float by) {
        return roundedRectOutline({base.x - by, base.y - by, base.width + 2 * by, base.height + 2 * by},
                                  std::max(radius + by, 0.0f), perCorner);
    };
    // Keeps the colour and drops only the alpha, so a soft edge fades out without darkening.
    const auto clear = [](Color colour) { return Color{colour.r, colour.g, colour.b, 0}; };

    if (shadowColor.a > 0) {
        // The shadow stays where it is while a pressed button sinks toward it.
        ShapeBuilder shadow([&](Vec2 p) { return toScreen(c, p); }, feather, clip);
        const Rect cast{r.x + shadowOffset.x, r.y + shadowOffset.y, r.width, r.height};
        // Half the blur lies inside the shadow's edge and half outside. A softness of 12 shrinks
        // the solid core by 6 and ends the fade 6 units, plus one pixel, beyond the edge.
        const float soft = std::max(shadowSoftness, 0.0f) * 0.5f;
        const Color dark = drawColor(shadowColor);
        const std::vector<Vec2> core = grown(cast, -soft);
        shadow.polygon(core, dark);
        shadow.band(core, grown(cast, soft + feather), dark, clear(dark));
        painter.drawTriangles(shadow.triangles(), nullptr);
    }

    const Vec2 shift = pressShift();
    const auto place = [&](Vec2 p) { return toScreen(c, p) + shift; };
    ShapeBuilder frame(place, feather, clip);
    const std::vector<Vec2> edge = grown(r, 0);
    const float border = std::clamp(outlineWidth, 0.0f, std::min(r.width, r.height) * 0.5f);
    std::vector<Vec2> inner = edge;
    if (border > 0) {
        const Color line = drawColor(outlineColor);
        inner = grown(r, -border);
        frame.band(inner, edge, line, line);
        frame.band(edge, grown(r, feather), line, clear(line));
    } else if (!sprite && fillCenter) {
        // A plain face gets a one-pixel soft edge. A sprite gets none, as this band is drawn
        // untextured and would show as a rim of flat colour.
        frame.band(edge, grown(r, feather), tint, clear(tint));
    }
    if (!fillCenter) {
        painter.drawTriangles(frame.triangles(), nullptr);
        return;
    }

    ShapeBuilder face(place, feather, clip);
    // The texture is fitted to the whole rectangle, not to the inner outline, so a border covers
    // the picture's rim.
    face.mapTexture(r);
    std::vector<Color> colours;
    colours.reserve(inner.size());
    for (Vec2 p : inner) {
        // Lighter at the top, darker at the bottom, straight through the middle.
        const float k = 1 + shade * ((r.height > 0 ? (p.y - r.y) / r.height : 0.5f) * 2 - 1);
        colours.push_back({std::clamp(tint.r * k, 0.0f, 1.0f), std::clamp(tint.g * k, 0.0f, 1.0f),
                           std::clamp(tint.b * k, 0.0f, 1.0f), tint.a});
    }
    face.polygon(inner, colours);
    painter.drawTriangles(face.triangles(), sprite.get());
    // The frame comes after the face so that the border lies on top of it.
    painter.drawTriangles(frame.triangles(), nullptr);
}

}  // namespace engine

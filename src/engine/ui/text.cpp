/*
 * Draws the label as one textured quad: the painter supplies a picture of the text at pixel size,
 * which is scaled back to canvas units, placed by the alignment and mapped to the screen, once
 * more beforehand if there is a shadow.
 */
#include "engine/ui/text.h"

#include <cmath>

#include "engine/render/painter.h"
#include "engine/ui/canvas.h"

namespace engine {

void Text::draw(Painter& painter) const {
    Canvas* c = canvas();
    Rect r;
    if (!c || !localRect(r) || text.empty()) return;
    Color tint = drawColor();
    if (tint.a <= 0) return;
    float scale = c->scaleFactor();
    auto picture = painter.text(text, static_cast<int>(std::lround(static_cast<float>(fontSize) * scale)),
                                lineAlign(alignment));
    if (!picture) return;
    Vec2 size{static_cast<float>(picture->width()) / scale, static_cast<float>(picture->height()) / scale};
    Vec2 f = anchorFraction(alignment);
    // The spare room is shared out by the fraction. At 0.5, a 260-wide text in a 200-wide
    // rectangle starts 30 before its left edge and overruns both sides equally.
    Vec2 lo{r.x + (r.width - size.x) * f.x, r.y + (r.height - size.y) * f.y};
    const Vec2 corners[4] = {lo, {lo.x + size.x, lo.y}, lo + size, {lo.x, lo.y + size.y}};
    const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const int order[6] = {0, 1, 2, 0, 2, 3};
    const Vec2 shift = pressShift();
    const auto quad = [&](Vec2 offset, Color colour) {
        std::array<Vertex2D, 6> v;
        for (int k = 0; k < 6; ++k)
            v[k] = {toScreen(*c, corners[order[k]] + offset) + shift, colour, uvs[order[k]]};
        painter.drawTriangles(v, picture.get());
    };
    if (shadowColor.a > 0) quad(shadowOffset, drawColor(shadowColor));
    quad({}, tint);
}

}  // namespace engine

/*
 * Draws a block of text as one textured quad: the painter supplies a picture of the text, which is
 * sized in local units, shifted by its anchor and taken into the world by the object's transform.
 */
#include "engine/render/text_mesh.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/render/world_pass.h"

namespace engine {

Vec2 anchorFraction(TextAnchor anchor) {
    int i = static_cast<int>(anchor);
    // Relies on the enum's row-by-row order: MiddleRight is 5, so column 2 gives x 1 and row 1
    // gives y 0.5.
    return {static_cast<float>(i % 3) * 0.5f, 1.0f - static_cast<float>(i / 3) * 0.5f};
}

LineAlign lineAlign(TextAnchor anchor) {
    constexpr LineAlign kByColumn[] = {LineAlign::Left, LineAlign::Centre, LineAlign::Right};
    return kByColumn[static_cast<int>(anchor) % 3];
}

void TextMesh::submit(WorldPass& pass) {
    if (color.a <= 0) return;
    std::shared_ptr<Texture> picture = pass.painter().text(text, fontSize, lineAlign(anchor));
    if (!picture || picture->height() == 0) return;
    float lines = static_cast<float>(1 + std::count(text.begin(), text.end(), '\n'));
    float height = characterSize * lines;
    // Width follows the picture's proportions: two lines at characterSize 1 in a 300 by 150
    // picture make a quad 4 wide and 2 high.
    Vec2 size{height * static_cast<float>(picture->width()) / static_cast<float>(picture->height()), height};
    Vec2 f = anchorFraction(anchor);
    Vec2 o{-f.x * size.x, -f.y * size.y};
    const Transform& t = transform();
    pass.addQuad(
        {t.transformPoint({o.x, o.y, 0}), t.transformPoint({o.x + size.x, o.y, 0}),
         t.transformPoint({o.x + size.x, o.y + size.y, 0}), t.transformPoint({o.x, o.y + size.y, 0})},
        color, picture.get());
}

}  // namespace engine

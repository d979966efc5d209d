#include "engine/render/text_mesh.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/render/world_pass.h"

namespace engine {

Vec2 anchorOffset(TextAnchor anchor, Vec2 size) {
    int i = static_cast<int>(anchor);
    float column = static_cast<float>(i % 3) * 0.5f;  // 0 left, 0.5 centre, 1 right
    float row = 1.0f - static_cast<float>(i / 3) * 0.5f;  // 1 upper, 0.5 middle, 0 lower
    return {-column * size.x, -row * size.y};
}

void TextMesh::submit(WorldPass& pass) const {
    if (color.a <= 0) return;
    std::shared_ptr<Texture> picture = pass.painter().text(text, fontSize);
    if (!picture || picture->height() == 0) return;
    float lines = static_cast<float>(1 + std::count(text.begin(), text.end(), '\n'));
    float height = characterSize * lines;
    Vec2 size{height * static_cast<float>(picture->width()) / static_cast<float>(picture->height()), height};
    Vec2 o = anchorOffset(anchor, size);
    const Transform& t = transform();
    pass.addQuad({t.transformPoint({o.x, o.y, 0}), t.transformPoint({o.x + size.x, o.y, 0}),
                  t.transformPoint({o.x + size.x, o.y + size.y, 0}), t.transformPoint({o.x, o.y + size.y, 0})},
                 color, picture.get());
}

}  // namespace engine

#include "engine/ui/rect_layout.h"

#include "engine/core/object.h"
#include "engine/ui/canvas.h"

namespace engine {

namespace {
Vec2 mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}
}  // namespace

Rect layoutRectOf(const Object& object) {
    if (const auto* layout = object.getComponent<RectLayout>()) return layout->rect();
    if (const auto* canvas = object.getComponent<Canvas>()) return canvas->localRect();
    if (!object.parent()) return {};
    Rect r = layoutRectOf(*object.parent());
    Vec3 p = object.transform().localPosition();
    return {r.x - p.x, r.y - p.y, r.width, r.height};
}

Rect RectLayout::parentRect() const {
    return object().parent() ? layoutRectOf(*object().parent()) : Rect{};
}

Vec2 RectLayout::referencePoint() const {
    Rect parent = parentRect();
    Vec2 lo = parent.min() + mul(anchorMin, parent.size());
    Vec2 hi = parent.min() + mul(anchorMax, parent.size());
    return {lerp(lo.x, hi.x, pivot.x), lerp(lo.y, hi.y, pivot.y)};
}

Rect RectLayout::rect() const {
    Rect parent = parentRect();
    Vec2 span = mul(anchorMax - anchorMin, parent.size()) + size;
    return {-pivot.x * span.x, -pivot.y * span.y, span.x, span.y};
}

Vec2 RectLayout::currentAnchoredPosition() const {
    Vec3 p = transform().localPosition();
    return Vec2{p.x, p.y} - referencePoint();
}

void RectLayout::setAnchoredPosition(Vec2 position) {
    anchoredPosition = position;
    Vec2 ref = referencePoint();
    Vec3 p = transform().localPosition();
    transform().setLocalPosition({ref.x + position.x, ref.y + position.y, p.z});
    lastReference_ = ref;
}

void RectLayout::follow() {
    Vec2 ref = referencePoint();
    if (ref == lastReference_) return;
    Vec3 p = transform().localPosition();
    transform().setLocalPosition({p.x + ref.x - lastReference_.x, p.y + ref.y - lastReference_.y, p.z});
    lastReference_ = ref;
}

void RectLayout::awake() {
    setAnchoredPosition(anchoredPosition);
}

}  // namespace engine

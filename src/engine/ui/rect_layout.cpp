/*
 * Works out UI rectangles and keeps objects at their anchors as those rectangles change. A
 * rectangle is resolved by climbing the parents until a canvas, or an object without a parent,
 * ends the climb. RectLayout turns the parent's rectangle into a reference point and shifts its
 * transform by however far that point has moved since lastReference_. That field must be set by
 * setAnchoredPosition, normally through awake, before the first follow.
 */
#include "engine/ui/rect_layout.h"

#include "engine/core/object.h"
#include "engine/ui/canvas.h"

namespace engine {

namespace {
Vec2 mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}
}  // namespace

Rect LayoutRects::of(const Object& object) {
    if (auto it = rects_.find(&object); it != rects_.end()) return it->second;
    Rect r;
    if (const auto* layout = object.getComponent<RectLayout>()) {
        // An object with neither a layout nor a parent gets the default Rect here.
        r = layout->rectIn(object.parent() ? of(*object.parent()) : Rect{});
    } else if (const auto* canvas = object.getComponent<Canvas>()) {
        r = canvas->localRect();
    } else if (object.parent()) {
        r = of(*object.parent());
        Vec3 p = object.transform().localPosition();
        // Only the position is taken off: a parent rectangle starting at x = -50 starts at -80 for
        // a child standing at x = 30. Scale and rotation of a plain object do not enter.
        r = {r.x - p.x, r.y - p.y, r.width, r.height};
    }
    rects_.emplace(&object, r);
    return r;
}

Rect layoutRectOf(const Object& object) {
    LayoutRects rects;
    return rects.of(object);
}

Rect RectLayout::parentRect() const {
    return object().parent() ? layoutRectOf(*object().parent()) : Rect{};
}

Vec2 RectLayout::referencePoint(const Rect& parent) const {
    Vec2 lo = parent.min() + mul(anchorMin, parent.size());
    Vec2 hi = parent.min() + mul(anchorMax, parent.size());
    // With a parent from x = -100 to 100, anchors 0.25 and 0.75 give lo = -50 and hi = 50, and a
    // pivot of 0.5 picks 0.
    return {lerp(lo.x, hi.x, pivot.x), lerp(lo.y, hi.y, pivot.y)};
}

Rect RectLayout::rectIn(const Rect& parent) const {
    // In that same parent a size of 10 gives a span of 0.5 * 200 + 10 = 110.
    Vec2 span = mul(anchorMax - anchorMin, parent.size()) + size;
    return {-pivot.x * span.x, -pivot.y * span.y, span.x, span.y};
}

Rect RectLayout::rect() const {
    return rectIn(parentRect());
}

Vec2 RectLayout::currentAnchoredPosition() const {
    Vec3 p = transform().localPosition();
    return Vec2{p.x, p.y} - referencePoint(parentRect());
}

void RectLayout::setAnchoredPosition(Vec2 position) {
    anchoredPosition = position;
    Vec2 ref = referencePoint(parentRect());
    Vec3 p = transform().localPosition();
    transform().setLocalPosition({ref.x + position.x, ref.y + position.y, p.z});
    // Without this the next follow would add the reference point's offset a second time.
    lastReference_ = ref;
}

void RectLayout::follow() {
    followIn(parentRect());
}

void RectLayout::follow(LayoutRects& rects) {
    followIn(object().parent() ? rects.of(*object().parent()) : Rect{});
}

void RectLayout::followIn(const Rect& parent) {
    Vec2 ref = referencePoint(parent);
    if (ref == lastReference_) return;
    Vec3 p = transform().localPosition();
    // Adds the difference instead of placing anew, so a tween's offset survives: a reference going
    // from 100 to 120 takes an object at 130 to 150.
    transform().setLocalPosition({p.x + ref.x - lastReference_.x, p.y + ref.y - lastReference_.y, p.z});
    lastReference_ = ref;
}

void RectLayout::awake() {
    setAnchoredPosition(anchoredPosition);
}

}  // namespace engine

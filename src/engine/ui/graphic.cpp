/*
 * Converts a widget's layout rectangle from its local space through its transform and canvas to
 * screen pixels, and takes a screen point back the other way for hit tests. It also works out how
 * a Button on the object or above it changes the look, as a colour factor and a pixel shift.
 * Canvas, layout and button are looked up on each call and not kept here.
 */
#include "engine/ui/graphic.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_layout.h"

namespace engine {

Canvas* Graphic::canvas() const {
    return object().getComponentInParent<Canvas>();
}

bool Graphic::localRect(Rect& out) const {
    const auto* layout = object().getComponent<RectLayout>();
    if (!layout) return false;
    out = layout->rect();
    return true;
}

Vec2 Graphic::toScreen(const Canvas& c, Vec2 local) const {
    return c.toScreen(transform().transformPoint({local.x, local.y, 0}));
}

Rect Graphic::screenRect() const {
    Canvas* c = canvas();
    Rect r;
    if (!c || !localRect(r)) return {};
    const Vec2 corners[4] = {toScreen(*c, r.min()), toScreen(*c, {r.x + r.width, r.y}), toScreen(*c, r.max()),
                             toScreen(*c, {r.x, r.y + r.height})};
    // A turned or mirrored widget can have its extremes at different corners, so all four are
    // compared. A square of 100 pixels turned by 45 degrees gives bounds about 141 pixels wide.
    Vec2 lo = corners[0], hi = corners[0];
    for (Vec2 p : corners) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool Graphic::contains(Vec2 screen) const {
    Canvas* c = canvas();
    Rect r;
    if (!c || !localRect(r)) return false;
    float scale = c->scaleFactor();
    // Undoes the canvas scaling: at 1.5 pixels per unit, pixel 300 is canvas position 200.
    Vec3 world{screen.x / scale, screen.y / scale, transform().position().z};
    Vec3 local = transform().inverseTransformPoint(world);
    // A widget scaled to nothing (hidden by a tween) cannot be hit.
    Vec3 s = transform().lossyScale();
    if (s.x == 0 || s.y == 0) return false;
    return r.contains({local.x, local.y});
}

Vec2 Graphic::pressShift() const {
    const auto* button = object().getComponentInParent<Button>();
    Canvas* c = canvas();
    if (!button || !c || !button->pressed() || !button->interactable) return {};
    return button->pressedOffset * c->scaleFactor();
}

namespace {
Color times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
}  // namespace

Color Graphic::buttonTint() const {
    // A button on the same object decides alone, even below another disabled button.
    if (const auto* button = object().getComponent<Button>()) return button->tint();
    // The label and icon of a disabled button grey out with it; a pressed one tints its face alone.
    const auto* owner = object().getComponentInParent<Button>();
    return owner && !owner->interactable ? owner->disabledColor : Color{1, 1, 1, 1};
}

Color Graphic::drawColor() const {
    return times(color, buttonTint());
}

Color Graphic::drawColor(Color other) const {
    other.a *= color.a;
    return times(other, buttonTint());
}

}  // namespace engine

#pragma once

#include <array>

#include "engine/core/alpha.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/rect.h"

namespace engine {

class Canvas;
class Painter;

/// Base of the drawn UI widgets (labels, images): a colour, and the rectangle of the RectLayout
/// on the same object (none: nothing is drawn or hit). Drawn in hierarchy order under their
/// canvas, parents before children, so later ones are on top.
class Graphic : public Component, public HasAlpha {
public:
    Color color;
    /// Whether pointer presses stop at this widget (and reach a button it belongs to).
    bool raycastTarget = true;
    /// A copy drawn behind the widget, moved by `shadowOffset` (canvas units); alpha 0 draws none.
    Color shadowColor{0, 0, 0, 0};
    Vec2 shadowOffset{0, -6};

    float alpha() const override { return color.a; }
    void setAlpha(float a) override { color.a = clamp01(a); }

    /// The canvas this widget draws on, or null.
    Canvas* canvas() const;
    /// Bounds of the widget on screen in pixels (origin bottom-left); empty without a canvas.
    Rect screenRect() const;
    /// Whether a screen point (pixels) falls inside the widget's rectangle, turned and scaled
    /// as its transform is.
    bool contains(Vec2 screen) const;
    /// `color` times the tint of a button on the same object (or of a disabled one above).
    Color drawColor() const;
    /// Another colour of the widget (a border, a shadow) as drawn: times the button tint, and
    /// fading with `color`'s alpha.
    Color drawColor(Color other) const;
    /// How far the widget is drawn from its place, in pixels: a pressed button (on this object or
    /// a parent) sinks by its `pressedOffset`. Hits and screenRect() never move.
    Vec2 pressShift() const;

    virtual void draw(Painter& painter) const = 0;

protected:
    /// A point given in this object's local space (canvas units) to pixels.
    Vec2 toScreen(const Canvas& canvas, Vec2 local) const;
    /// The local rectangle, or false without a layout.
    bool localRect(Rect& out) const;

private:
    Color buttonTint() const;
};

}  // namespace engine

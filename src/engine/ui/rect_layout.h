#pragma once

#include <unordered_map>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/rect.h"

namespace engine {

class LayoutRects;

/// Places a UI object inside its parent's rectangle (the canvas, or a parent RectLayout).
/// Anchors are fractions of the parent rectangle; with anchorMin == anchorMax the object keeps
/// `size` and sits `anchoredPosition` from that anchor point, otherwise it stretches between the
/// anchors, `size` adding to the span. The pivot is the object's own point (fractions of its
/// rectangle) that its transform position stands for; scale and rotation turn about it.
///
/// The object's transform carries the placement: the layout sets the local position when it
/// wakes, and afterwards only moves it by as much as the anchor point moves (a screen resize), so
/// position tweens and code that move the transform keep working.
class RectLayout : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    /// From the anchor point to the pivot, canvas units; applied when the layout wakes.
    Vec2 anchoredPosition;
    /// Canvas units; with stretched anchors, added to the span between them.
    Vec2 size{100, 100};

    /// The object's rectangle in its own local space (the pivot at the origin).
    Rect rect() const;
    /// The current offset of the pivot from the anchor point (follows the transform).
    Vec2 currentAnchoredPosition() const;
    void setAnchoredPosition(Vec2 position);
    /// Keeps the object at its anchors after the parent rectangle changed (called every frame).
    void follow();
    /// As follow, with the rectangles of the current layout pass.
    void follow(LayoutRects& rects);

    void awake() override;

private:
    friend class LayoutRects;

    /// The parent's rectangle in the parent's local space.
    Rect parentRect() const;
    /// The anchor point the pivot is measured from, in the parent's local space.
    Vec2 referencePoint(const Rect& parent) const;
    Rect rectIn(const Rect& parent) const;
    void followIn(const Rect& parent);
    Vec2 lastReference_;
};

/// The rectangles of one layout pass, each object's worked out once. Following moves only objects
/// that have a layout, and no rectangle depends on where such an object stands, so they hold for
/// the whole pass.
class LayoutRects {
public:
    /// As layoutRectOf.
    Rect of(const Object& object);

private:
    std::unordered_map<const Object*, Rect> rects_;  // looked up only, never walked
};

/// The rectangle an object's children lay out in, in its local space: its RectLayout's, its
/// Canvas's, or (for a plain object) its parent's, moved into its own space.
Rect layoutRectOf(const Object& object);

}  // namespace engine

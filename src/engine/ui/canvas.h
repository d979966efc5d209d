#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/rect.h"

namespace engine {

/// The root of a screen-space overlay. Its content is laid out in canvas units for a design
/// resolution and scaled to the screen: the scale follows the width (match 0), the height
/// (match 1) or a blend between them. The canvas places its own object at the centre of the
/// canvas area, so the world positions of its content are canvas units from the bottom-left
/// corner of the screen (x right, y up), and pixels are those times scaleFactor().
class Canvas : public Component {
public:
    /// The screen size the content was designed for, in canvas units.
    Vec2 referenceResolution{1280, 720};
    /// 0 scales with the screen width, 1 with the height.
    float matchWidthOrHeight = 0;
    /// Canvases draw in increasing order; a later one is on top.
    int sortOrder = 0;

    /// Pixels per canvas unit at the current screen size.
    float scaleFactor() const;
    /// The whole screen in canvas units.
    Vec2 size() const;
    /// The canvas area in its own object's space (centred on it).
    Rect localRect() const;
    /// Moves the canvas object to the centre of the canvas area (done on wake and every frame).
    void placeOnScreen();
    /// Canvas world position (z ignored) to pixels.
    Vec2 toScreen(Vec3 world) const;

    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    Vec2 screenSize() const;
};

}  // namespace engine

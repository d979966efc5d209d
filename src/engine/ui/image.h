#pragma once

#include <memory>

#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace engine {

/// How an image shows less than all of itself.
enum class FillMethod {
    Horizontal,  ///< from the left edge
    Vertical,    ///< from the bottom edge
    Radial,      ///< clockwise from the top, about the centre
};

/// A picture (or a plain colour without one) filling its rectangle; `fillAmount` below 1 shows
/// only that part of it, as loading bars and timers do. Also serves as the screen-overlay image
/// whose screen rectangle the game tests touches against (Graphic::screenRect).
///
/// Panels and buttons take the house look from the style fields: rounded corners, a border, a
/// soft drop shadow (Graphic::shadowColor) and a light-to-dark shade, with smoothed edges. A
/// radial fill is drawn plain.
class Image : public Graphic {
public:
    /// Multiplied with `color`; null draws the colour alone.
    std::shared_ptr<Texture> sprite;
    FillMethod fillMethod = FillMethod::Horizontal;
    /// 0 (nothing) to 1 (all); values outside are clamped when drawn.
    float fillAmount = 1;
    /// Canvas units; clamped to half the shorter side.
    float cornerRadius = 0;
    /// A border inside the edge, canvas units wide (0: none), in `outlineColor` times the tint.
    float outlineWidth = 0;
    Color outlineColor{1, 1, 1, 1};
    /// Width of the shadow's blurred edge, canvas units.
    float shadowSoftness = 12;
    /// The top is lightened and the bottom darkened by this fraction of the colour (0: flat).
    float shade = 0;
    /// False draws the border (and shadow) alone, a ring round what lies beneath: the border
    /// fades with `color`'s alpha, so a see-through face would take a clear border with it.
    bool fillCenter = true;

    void draw(Painter& painter) const override;

private:
    bool styled() const;
    void drawStyled(Painter& painter, const Canvas& canvas, Rect rect, Color tint) const;
};

/// The filled part of a unit square as triangles (three points each, in [0, 1]²).
std::vector<Vec2> fillShape(FillMethod method, float amount);

}  // namespace engine

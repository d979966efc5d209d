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
class Image : public Graphic {
public:
    /// Multiplied with `color`; null draws the colour alone.
    std::shared_ptr<Texture> sprite;
    FillMethod fillMethod = FillMethod::Horizontal;
    /// 0 (nothing) to 1 (all); values outside are clamped when drawn.
    float fillAmount = 1;

    void draw(Painter& painter) const override;
};

/// The filled part of a unit square as triangles (three points each, in [0, 1]²).
std::vector<Vec2> fillShape(FillMethod method, float amount);

}  // namespace engine

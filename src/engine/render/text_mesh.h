#pragma once

#include <string>

#include "engine/core/alpha.h"
#include "engine/core/math.h"
#include "engine/render/painter.h"
#include "engine/render/renderer.h"

namespace engine {

/// Which point of a text block sits at its object's position.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

/// Text drawn in the scene on its object's local xy plane, readable from −z (the side-view
/// cameras' side) and seen from both sides; not fogged.
class TextMesh : public Renderer, public HasAlpha {
public:
    std::string text;
    Color color;
    /// Height of one line in local units.
    float characterSize = 1;
    /// Pixel size the glyphs are drawn at; larger is sharper up close.
    int fontSize = 64;
    TextAnchor anchor = TextAnchor::MiddleCenter;

    float alpha() const override { return color.a; }
    void setAlpha(float a) override { color.a = clamp01(a); }

    void submit(WorldPass& pass) override;
};

/// Where the anchor lies in a block, as fractions from its lower-left corner: x 0 left, 0.5
/// centre, 1 right; y 0 lower, 0.5 middle, 1 upper.
Vec2 anchorFraction(TextAnchor anchor);
/// How the lines of a block line up: on the anchor's side, or centred under a central anchor.
LineAlign lineAlign(TextAnchor anchor);

}  // namespace engine

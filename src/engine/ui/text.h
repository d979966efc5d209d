#pragma once

#include <string>

#include "engine/render/text_mesh.h"
#include "engine/ui/graphic.h"

namespace engine {

/// A text label, placed inside its rectangle by `alignment`; lines split at '\n'. Text may run
/// past the rectangle (it is not clipped).
class Text : public Graphic {
public:
    std::string text;
    /// Canvas units (the line height at the design resolution).
    int fontSize = 32;
    TextAnchor alignment = TextAnchor::UpperLeft;

    void draw(Painter& painter) const override;
};

}  // namespace engine

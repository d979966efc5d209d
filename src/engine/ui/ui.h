#pragma once
// The public header of the UI widgets: canvases, rectangle layout, labels, images with fill,
// vector icons, buttons, and the Ui subsystem that draws them and delivers clicks.

#include "engine/core/registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/icon.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace engine {

/// Registers Canvas, RectLayout, Text, Image, Icon and Button with their scene-file fields.
void registerUiComponents(ComponentRegistry& registry);

}  // namespace engine

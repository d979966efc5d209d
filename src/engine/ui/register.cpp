/*
 * Binds the names used in scene files to the members of the UI components, one chained block for
 * each component.
 */
#include "engine/ui/ui.h"

namespace engine {

// The strings are the outside names of the members, so renaming a member in C++ leaves existing
// scenes readable as long as its string stays the same.
void registerUiComponents(ComponentRegistry& registry) {
    registry.add<Canvas>("Canvas")
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("sortOrder", &Canvas::sortOrder);
    // lastReference_ is left out because awake derives it from the fields below.
    registry.add<RectLayout>("RectLayout")
        .field("anchorMin", &RectLayout::anchorMin)
        .field("anchorMax", &RectLayout::anchorMax)
        .field("pivot", &RectLayout::pivot)
        .field("anchoredPosition", &RectLayout::anchoredPosition)
        .field("size", &RectLayout::size);
    // color and raycastTarget are inherited, so &Text::color by itself has a base class's member
    // pointer type; the casts turn it into a member of Text, matching the component being
    // registered.
    registry.add<Text>("Text")
        .field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("color", static_cast<Color Text::*>(&Text::color))
        .field("raycastTarget", static_cast<bool Text::*>(&Text::raycastTarget))
        .enumField("alignment", &Text::alignment,
                   {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
                    "LowerLeft", "LowerCenter", "LowerRight"});
    registry.add<Image>("Image")
        .field("sprite", &Image::sprite)
        .field("color", static_cast<Color Image::*>(&Image::color))
        .field("raycastTarget", static_cast<bool Image::*>(&Image::raycastTarget))
        .enumField("fillMethod", &Image::fillMethod, {"Horizontal", "Vertical", "Radial"})
        .field("fillAmount", &Image::fillAmount);
    registry.add<Button>("Button")
        .field("interactable", &Button::interactable)
        .field("pressedColor", &Button::pressedColor)
        .field("disabledColor", &Button::disabledColor)
        .field("clickTargets", &Button::clickTargets)
        .field("clickOperations", &Button::clickOperations)
        .field("clickArguments", &Button::clickArguments);
}

}  // namespace engine

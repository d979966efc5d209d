/*
 * Ties the UI component types and their public fields to the names by which the component registry
 * knows them. Each chain adds one type and then its fields, each as a name with a pointer to the
 * member. A field left out here, such as a button's pressed state or its code listeners, stays out
 * of the registry.
 */
#include "engine/ui/ui.h"

namespace engine {

void registerUiComponents(ComponentRegistry& registry) {
    registry.add<Canvas>("Canvas")
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("sortOrder", &Canvas::sortOrder);
    registry.add<RectLayout>("RectLayout")
        .field("anchorMin", &RectLayout::anchorMin)
        .field("anchorMax", &RectLayout::anchorMax)
        .field("pivot", &RectLayout::pivot)
        .field("anchoredPosition", &RectLayout::anchoredPosition)
        .field("size", &RectLayout::size);
    // A pointer to an inherited member has the base class in its type, so the casts turn it into a
    // pointer to a member of the registered class. Image and Icon need the same for what they take
    // from Graphic.
    registry.add<Text>("Text")
        .field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("color", static_cast<Color Text::*>(&Text::color))
        .field("raycastTarget", static_cast<bool Text::*>(&Text::raycastTarget))
        .field("shadowColor", static_cast<Color Text::*>(&Text::shadowColor))
        .field("shadowOffset", static_cast<Vec2 Text::*>(&Text::shadowOffset))
        .enumField("alignment", &Text::alignment,
                   {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
                    "LowerLeft", "LowerCenter", "LowerRight"});
    // The names given to enumField stand in the order of the enum's values: "Horizontal" is the
    // first FillMethod and "Radial" the last. Reordering one side alone would change what a name
    // selects.
    registry.add<Image>("Image")
        .field("sprite", &Image::sprite)
        .field("color", static_cast<Color Image::*>(&Image::color))
        .field("raycastTarget", static_cast<bool Image::*>(&Image::raycastTarget))
        .enumField("fillMethod", &Image::fillMethod, {"Horizontal", "Vertical", "Radial"})
        .field("fillAmount", &Image::fillAmount)
        .field("cornerRadius", &Image::cornerRadius)
        .field("outlineWidth", &Image::outlineWidth)
        .field("outlineColor", &Image::outlineColor)
        .field("shadowColor", static_cast<Color Image::*>(&Image::shadowColor))
        .field("shadowOffset", static_cast<Vec2 Image::*>(&Image::shadowOffset))
        .field("shadowSoftness", &Image::shadowSoftness)
        .field("shade", &Image::shade)
        .field("fillCenter", &Image::fillCenter);
    // The shape names come straight from kIconNames, so a new shape needs its name at the same
    // position there.
    registry.add<Icon>("Icon")
        .enumField("shape", &Icon::shape, {std::begin(kIconNames), std::end(kIconNames)})
        .field("color", static_cast<Color Icon::*>(&Icon::color))
        .field("raycastTarget", static_cast<bool Icon::*>(&Icon::raycastTarget))
        .field("shadowColor", static_cast<Color Icon::*>(&Icon::shadowColor))
        .field("shadowOffset", static_cast<Vec2 Icon::*>(&Icon::shadowOffset));
    // The three click lists are separate fields whose entries belong together by position.
    registry.add<Button>("Button")
        .field("interactable", &Button::interactable)
        .field("pressedColor", &Button::pressedColor)
        .field("disabledColor", &Button::disabledColor)
        .field("pressedOffset", &Button::pressedOffset)
        .field("clickTargets", &Button::clickTargets)
        .field("clickOperations", &Button::clickOperations)
        .field("clickArguments", &Button::clickArguments);
}

}  // namespace engine

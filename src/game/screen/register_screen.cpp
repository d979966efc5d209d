/*
 * Makes the screen behaviours and their correction entries loadable from scene files by tying
 * names to members.
 */
#include "screen/register_screen.h"

#include "screen/adjust_to_screen.h"
#include "screen/object_custom.h"
#include "screen/ui_resolution_set.h"

namespace game {

void registerScreenComponents(engine::ComponentRegistry& registry) {
    // Both word lists follow the numeric order of their enums, from POSITION = 0 and X = 0; a new
    // enum value needs its word at the matching place.
    registry.add<ObjectCustom>("ObjectCustom")
        .field("MainObject", &ObjectCustom::MainObject)
        .enumField("transformPropery", &ObjectCustom::transformPropery, {"POSITION", "ROTATION", "SCALE"})
        .enumField("direction", &ObjectCustom::direction, {"X", "Y", "Z", "XY", "YZ", "XZ", "XYZ"})
        .field("Multiply", &ObjectCustom::Multiply);
    // The aspect ratios and Multiplier are not fields, since awake works them out from these
    // three.
    registry.add<UIResolutionSet>("UIResolutionSet")
        .field("UICamera", &UIResolutionSet::UICamera)
        .field("DefaultRes", &UIResolutionSet::DefaultRes)
        .field("UIObjects", &UIResolutionSet::UIObjects);
    registry.add<adjustToScreen>("adjustToScreen")
        .field("ShouldScale", &adjustToScreen::ShouldScale)
        .field("scalexy", &adjustToScreen::scalexy);
}

}  // namespace game

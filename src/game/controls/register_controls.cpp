/*
 * Ties the controls behaviours to the names that scene files use for them, and some of their
 * members to field names.
 */
#include "controls/register_controls.h"

#include "controls/common_controls.h"
#include "controls/controls_script.h"
#include "controls/joy_stick_test.h"

namespace game {

void registerControlsComponents(engine::ComponentRegistry& registry) {
    registry.add<ControlsScript>("ControlsScript");
    registry.add<JoyStickTest>("JoyStickTest")
        .field("isJouStick", &JoyStickTest::isJouStick)
        .field("isNone", &JoyStickTest::isNone);
    // The strings are matched against scene data, so renaming a member must leave its string
    // alone.
    registry.add<CommonControls>("CommonControls")
        .field("Mcam", &CommonControls::Mcam)
        .field("gasVal", &CommonControls::gasVal)
        .field("BrakeVal", &CommonControls::BrakeVal)
        .field("AcclObj", &CommonControls::AcclObj)
        .field("BrakeObj", &CommonControls::BrakeObj);
}

}  // namespace game

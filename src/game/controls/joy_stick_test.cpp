/*
 * Shows a control only when its layout matches the shared switch, and swaps a button's scale on
 * press and release.
 */
#include "controls/joy_stick_test.h"

void JoyStickTest::awake() {
    if (isNone) return;
    object().setActive(joystickActivated == isJouStick);
}

void JoyStickTest::onPointerDown() {
    if (!isJouStick) transform().setLocalScale({kPressedScale, kPressedScale, kPressedScale});
}

void JoyStickTest::onPointerUp() {
    if (!isJouStick) transform().setLocalScale({kReleasedScale, kReleasedScale, kReleasedScale});
}

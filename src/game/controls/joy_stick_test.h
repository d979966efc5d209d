#pragma once

#include "core/shared_instances.h"
#include "engine/core/core.h"

/// On each control object: picks the button or the joystick layout when created, and grows the
/// button while it is pressed.
class JoyStickTest : public engine::Behaviour, public game::JoyStickTestShared {
public:
    bool isJouStick = false;  ///< the object belongs to the joystick layout
    bool isNone = false;      ///< the layout switch leaves the object alone

    static constexpr float kPressedScale = 1.5f;
    static constexpr float kReleasedScale = 1.3f;  ///< buttons rest a little larger once pressed

    void awake() override;
    void onPointerDown() override;
    void onPointerUp() override;
};

#include "controls/controls_script.h"

ControlsScript::ControlsScript() {
    operation("ChangePos", &ControlsScript::ChangePos);
}

void ControlsScript::ChangePos() {}

#include "controls/controls_script.h"

#include "engine/physics3d/physics3d.h"

ControlsScript::ControlsScript() {
    operation("ChangePos", &ControlsScript::ChangePos);
}

void ControlsScript::awake() {
    const int layer = object().layer();
    if (engine::Physics3D* physics = engine().find<engine::Physics3D>(); physics && layer >= 0 && layer < 32)
        physics->keepApart(1 << layer);
}

void ControlsScript::ChangePos() {}

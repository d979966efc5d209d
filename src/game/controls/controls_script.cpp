/*
 * Sets the controls' physics layer apart on awake and swaps the texts of the two lean labels on
 * request.
 */
#include "controls/controls_script.h"

#include <string>
#include <utility>

#include "engine/physics3d/physics3d.h"
#include "engine/render/render.h"

ControlsScript::ControlsScript() {
    operation("ChangePos", &ControlsScript::ChangePos);
}

void ControlsScript::awake() {
    const int layer = object().layer();
    // The layer number becomes a bit in a mask, so it must lie within the 32 bits.
    if (engine::Physics3D* physics = engine().find<engine::Physics3D>(); physics && layer >= 0 && layer < 32)
        physics->keepApart(1 << layer);
}

void ControlsScript::ChangePos() {
    auto label = [this](const char* button) -> engine::TextMesh* {
        engine::Object* o = object().findChild(std::string(button) + "/Label");
        return o ? o->getComponent<engine::TextMesh>() : nullptr;
    };
    engine::TextMesh* left = label("LeftLean");
    engine::TextMesh* right = label("RightLean");
    // Swaps only when both labels exist; a second call would undo the first.
    if (left && right) std::swap(left->text, right->text);
}

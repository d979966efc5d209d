/*
 * Plugs a virtual SDL controller into the process and turns lists of control names into button and
 * axis states. One table ties each name to a button, a trigger or a side of the left stick; hold()
 * walks it to set the pad, and scriptControls() lists its names, so the two agree. If SDL gives no
 * joystick, the pointer stays null and the setters and unplug() do nothing.
 */
#include "virtual_pad.h"

#include <algorithm>
#include <variant>

namespace {

/// A stick held to one side: the axis and the end of its travel.
struct StickSide {
    SDL_GameControllerAxis axis;
    Sint16 value;
};
struct Control {
    const char* name;
    std::variant<SDL_GameControllerButton, SDL_GameControllerAxis, StickSide> what;  // axis: a trigger
};

// The type in a row picks its handling in hold(). That method writes back only the two left-stick
// axes, so a StickSide row for another axis needs its own axis() call there.
const Control kControls[] = {
    {"a", SDL_CONTROLLER_BUTTON_A},
    {"b", SDL_CONTROLLER_BUTTON_B},
    {"x", SDL_CONTROLLER_BUTTON_X},
    {"y", SDL_CONTROLLER_BUTTON_Y},
    {"back", SDL_CONTROLLER_BUTTON_BACK},
    {"start", SDL_CONTROLLER_BUTTON_START},
    {"up", SDL_CONTROLLER_BUTTON_DPAD_UP},
    {"down", SDL_CONTROLLER_BUTTON_DPAD_DOWN},
    {"left", SDL_CONTROLLER_BUTTON_DPAD_LEFT},
    {"right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
    {"lb", SDL_CONTROLLER_BUTTON_LEFTSHOULDER},
    {"rb", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
    {"lt", SDL_CONTROLLER_AXIS_TRIGGERLEFT},
    {"rt", SDL_CONTROLLER_AXIS_TRIGGERRIGHT},
    {"stickleft", StickSide{SDL_CONTROLLER_AXIS_LEFTX, SDL_JOYSTICK_AXIS_MIN}},
    {"stickright", StickSide{SDL_CONTROLLER_AXIS_LEFTX, SDL_JOYSTICK_AXIS_MAX}},
    {"stickup", StickSide{SDL_CONTROLLER_AXIS_LEFTY, SDL_JOYSTICK_AXIS_MIN}},
    {"stickdown", StickSide{SDL_CONTROLLER_AXIS_LEFTY, SDL_JOYSTICK_AXIS_MAX}},
};

}  // namespace

VirtualPad::VirtualPad() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "virtual pad";
    index_ = SDL_JoystickAttachVirtualEx(&desc);
    joystick_ = index_ >= 0 ? SDL_JoystickOpen(index_) : nullptr;
    // Triggers rest at the low end of an axis's travel.
    axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_JOYSTICK_AXIS_MIN);
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MIN);
}

VirtualPad::~VirtualPad() {
    unplug();
}

void VirtualPad::button(SDL_GameControllerButton button, bool down) {
    if (joystick_) SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
}

void VirtualPad::axis(SDL_GameControllerAxis axis, Sint16 value) {
    if (joystick_) SDL_JoystickSetVirtualAxis(joystick_, axis, value);
}

void VirtualPad::unplug() {
    if (!joystick_) return;
    // Read while the joystick is still open, the id finds the device again after the close. A
    // device index can shift as other controllers come and go, so the list is searched instead of
    // using `index_`.
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
}

void VirtualPad::hold(const std::vector<std::string>& names) {
    auto held = [&](const char* name) { return std::find(names.begin(), names.end(), name) != names.end(); };
    // A stick axis is held by either of its sides; it rests in the middle.
    Sint16 stick[SDL_CONTROLLER_AXIS_MAX] = {};
    for (const Control& c : kControls) {
        if (auto* b = std::get_if<SDL_GameControllerButton>(&c.what)) button(*b, held(c.name));
        if (auto* trigger = std::get_if<SDL_GameControllerAxis>(&c.what))
            axis(*trigger, held(c.name) ? SDL_JOYSTICK_AXIS_MAX : SDL_JOYSTICK_AXIS_MIN);
        // With both sides held the later row wins: stickleft together with stickright ends at the
        // right.
        if (auto* side = std::get_if<StickSide>(&c.what); side && held(c.name))
            stick[side->axis] = side->value;
    }
    // Written once after the loop because two rows share each axis; done row by row, an unheld
    // stickright would put a held stickleft back in the middle.
    axis(SDL_CONTROLLER_AXIS_LEFTX, stick[SDL_CONTROLLER_AXIS_LEFTX]);
    axis(SDL_CONTROLLER_AXIS_LEFTY, stick[SDL_CONTROLLER_AXIS_LEFTY]);
}

const engine::ScriptButtons& VirtualPad::scriptControls() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const engine::ScriptButtons names = [] {
        engine::ScriptButtons all;
        for (const Control& c : kControls) all.push_back({c.name, c.name});
        return all;
    }();
    return names;
}

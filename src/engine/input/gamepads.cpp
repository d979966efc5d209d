/*
 * Turns SDL's controller events into named controls that go down and up, and tells the caller's
 * callback of the changes. Every pad keeps a list of the controls it has down; set alters that
 * list and calls the callback only when a control really changes state. Button events go to set
 * directly, axis events first pass thresholds that depend on what is down. Events find their pad
 * by joystick instance id, and those of an unknown pad are dropped.
 */
#include "engine/input/gamepads.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/log.h"

namespace engine {
namespace {
// A stick direction or trigger goes down past the first fraction of its travel and comes up only
// below the second, so a value resting near one threshold does not chatter.
constexpr int kDownAt = 16384;  // half travel
// A trigger reading 0, 17000, 12000, 9000 goes down at 17000, is still down at 12000 and comes up
// at 9000.
constexpr int kUpAt = 9830;     // 30 percent

// Null means the button has no control name, and handleEvent then ignores it. Mappings match these
// strings exactly, so changing one breaks the mappings that use it.
const char* buttonName(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return "Pad A";
        case SDL_CONTROLLER_BUTTON_B:
            return "Pad B";
        case SDL_CONTROLLER_BUTTON_X:
            return "Pad X";
        case SDL_CONTROLLER_BUTTON_Y:
            return "Pad Y";
        case SDL_CONTROLLER_BUTTON_BACK:
            return "Pad Back";
        case SDL_CONTROLLER_BUTTON_START:
            return "Pad Start";
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return "Pad Left Shoulder";
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return "Pad Right Shoulder";
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return "Pad Up";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return "Pad Down";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return "Pad Left";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return "Pad Right";
        default:
            return nullptr;
    }
}
}  // namespace

// Pads are closed while SDL's controller layer still runs. The layer is quit only if open started
// it, which keeps SDL's count of inits and quits balanced.
Gamepads::~Gamepads() {
    for (Pad& pad : pads_) SDL_GameControllerClose(pad.controller);
    if (opened_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Calling it again after success starts nothing new, so the destructor's single quit is enough.
// After a failure opened_ stays false and a later call tries again.
bool Gamepads::open() {
    if (opened_) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        log::error(std::string("input: no game controllers: ") + SDL_GetError());
        return false;
    }
    opened_ = true;
    return true;
}

// The pointer leads into pads_, so it is good only until a pad is added or removed.
Gamepads::Pad* Gamepads::find(std::int32_t id) {
    auto it = std::find_if(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; });
    return it == pads_.end() ? nullptr : &*it;
}

void Gamepads::set(Pad& pad, const std::string& control, bool down, const Change& change) {
    auto it = std::find(pad.down.begin(), pad.down.end(), control);
    // Already in the wanted state: a repeated event reports nothing, and a name is in the list at
    // most once.
    if (down == (it != pad.down.end())) return;
    if (down) {
        pad.down.push_back(control);
    } else {
        pad.down.erase(it);
    }
    change(control, down);
}

void Gamepads::axis(Pad& pad, int axis, int value, const Change& change) {
    // One value cannot be both below -9830 and above 9830, so after the two calls at most one
    // direction is down, even when the stick jumps from one side to the other in a single event.
    auto pair = [&](const char* negative, const char* positive) {
        const bool negDown = std::find(pad.down.begin(), pad.down.end(), negative) != pad.down.end();
        const bool posDown = std::find(pad.down.begin(), pad.down.end(), positive) != pad.down.end();
        set(pad, negative, negDown ? value < -kUpAt : value < -kDownAt, change);
        set(pad, positive, posDown ? value > kUpAt : value > kDownAt, change);
    };
    // A trigger rests at 0 and only grows, so one side is enough.
    auto trigger = [&](const char* name) {
        const bool isDown = std::find(pad.down.begin(), pad.down.end(), name) != pad.down.end();
        set(pad, name, isDown ? value > kUpAt : value > kDownAt, change);
    };
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            pair("Pad Stick Left", "Pad Stick Right");
            break;
        // SDL's y grows downward.
        case SDL_CONTROLLER_AXIS_LEFTY:
            pair("Pad Stick Up", "Pad Stick Down");
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            trigger("Pad Left Trigger");
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            trigger("Pad Right Trigger");
            break;
        // The right stick's axes end here and make no control.
        default:
            break;
    }
}

void Gamepads::handleEvent(const SDL_Event& event, const Change& change) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            // For this event `which` is a device index, while the other events carry an instance
            // id. The id is therefore read from the opened controller.
            SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
            if (!controller) {
                log::error(std::string("input: cannot open a game controller: ") + SDL_GetError());
                return;
            }
            const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
            if (find(id)) {
                // SDL counts opens of the same controller, so this only undoes the second one.
                SDL_GameControllerClose(controller);  // reported twice; the first one stays
                return;
            }
            pads_.push_back({controller, id, {}});
            const char* name = SDL_GameControllerName(controller);
            log::info(std::string("input: game controller plugged in: ") + (name ? name : "unnamed"));
            return;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            Pad* pad = find(event.cdevice.which);
            if (!pad) return;
            // Its ups will never come.
            while (!pad->down.empty()) set(*pad, pad->down.back(), false, change);
            SDL_GameControllerClose(pad->controller);
            // The index comes from the pointer's distance to the start of the vector. `pad` must
            // not be used after the erase.
            pads_.erase(pads_.begin() + (pad - pads_.data()));
            log::info("input: game controller unplugged");
            return;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (Pad* pad = find(event.cbutton.which))
                if (const char* name = buttonName(event.cbutton.button))
                    set(*pad, name, event.type == SDL_CONTROLLERBUTTONDOWN, change);
            return;
        case SDL_CONTROLLERAXISMOTION:
            if (Pad* pad = find(event.caxis.which)) axis(*pad, event.caxis.axis, event.caxis.value, change);
            return;
        default:
            return;
    }
}

// A button still held afterwards stays silent until its next press, because its late up finds
// nothing in the list. A stick still pushed goes down again at its next motion event past half
// travel.
void Gamepads::releaseAll(const Change& change) {
    for (Pad& pad : pads_)
        while (!pad.down.empty()) set(pad, pad.down.back(), false, change);
}

}  // namespace engine

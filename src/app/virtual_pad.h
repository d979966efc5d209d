#pragma once

#include <SDL_gamecontroller.h>
#include <SDL_joystick.h>

#include <string>
#include <vector>

#include "engine/input/input_script.h"

/// A game controller that lives only in this process (SDL's virtual joystick, with every
/// button and axis), so a test or a headless run drives the game through the same
/// game-controller layer as a player's pad. Open the input's game controllers first
/// (Input::openGamepads); the pad arrives as a plugged-in controller on the next events.
class VirtualPad {
public:
    VirtualPad();
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool attached() const { return joystick_ != nullptr; }
    void button(SDL_GameControllerButton button, bool down);
    void axis(SDL_GameControllerAxis axis, Sint16 value);
    /// Pulls the pad out; it is gone from SDL's list at once.
    void unplug();

    /// Holds exactly the controls named (as scriptControls() names them) and lets go of the rest.
    void hold(const std::vector<std::string>& names);
    /// The names a pad script holds: a, b, x, y, back, start, up, down, left, right (the d-pad),
    /// lb, rb (shoulders), lt, rt (triggers), stickleft, stickright, stickup, stickdown.
    static const engine::ScriptButtons& scriptControls();

private:
    int index_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

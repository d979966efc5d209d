#pragma once
// Game controllers through SDL's game-controller layer, as named controls that go down and up:
// buttons ("Pad A", "Pad Start", "Pad Left" for the d-pad, ...), the left stick's four directions
// ("Pad Stick Left", ...) and the triggers ("Pad Left Trigger", "Pad Right Trigger"). Internal to
// the input subsystem, which treats these controls as it treats keys.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

union SDL_Event;
struct _SDL_GameController;

namespace engine {

class Gamepads {
public:
    /// Told of every control that goes down (true) or up (false) on one pad.
    using Change = std::function<void(const std::string& control, bool down)>;

    Gamepads() = default;
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    /// Starts SDL's game-controller layer; pads already plugged in then arrive as added events.
    bool open();
    /// Device added and removed, button and axis events; others are ignored.
    void handleEvent(const SDL_Event& event, const Change& change);
    /// Lets go of every control on every pad (the pads stay open).
    void releaseAll(const Change& change);
    int padCount() const { return static_cast<int>(pads_.size()); }

private:
    struct Pad {
        _SDL_GameController* controller = nullptr;
        std::int32_t id = -1;  // SDL's joystick instance id
        std::vector<std::string> down;
    };
    static void set(Pad& pad, const std::string& control, bool down, const Change& change);
    Pad* find(std::int32_t id);
    void axis(Pad& pad, int axis, int value, const Change& change);

    bool opened_ = false;
    std::vector<Pad> pads_;
};

}  // namespace engine

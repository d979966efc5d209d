#pragma once
// Touches and the primary pointer. Fingers, the mouse, keys and game controllers that hold
// on-screen buttons, and input scripts all end as the same touches and pointer state, so the game
// cannot tell them apart.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/gamepads.h"
#include "engine/input/input_script.h"
#include "engine/input/script_player.h"
#include "engine/input/touch.h"
#include "engine/input/touch_tracker.h"

// SDL's event types, named here so that callers of the input subsystem need no SDL header.
union SDL_Event;
struct SDL_KeyboardEvent;
struct SDL_MouseButtonEvent;
struct SDL_TouchFingerEvent;
struct SDL_WindowEvent;

namespace engine {

class Object;

/// A key as SDL names it (SDLK_UP, SDLK_a, ...).
using KeyCode = std::int32_t;

/// Where an object's centre shows on screen (pixels, bottom-left origin), or none when no enabled
/// camera draws it. The real one asks the render cameras; tests supply their own.
using ScreenProjector = std::function<std::optional<Vec2>(const Object&)>;
/// Told of each frame in which the pointer went down or up (to press 3D colliders under it).
using PointerHandler = std::function<void(const PointerState&)>;

/// The input subsystem. The app passes every SDL event to handleEvent; the engine's input hook then
/// turns what came in since the last frame into this frame's touches and pointer.
class Input : public Subsystem {
public:
    /// The mouse, while its left button is down, is the touch with this id.
    static constexpr int kMouseFingerId = -1;
    /// Held buttons are touches with ids from here, one per object name in the order first held.
    static constexpr int kButtonFingerIdBase = 1000;

    /// Starts with cameraProjector and colliderPointerHandler; either can be replaced.
    explicit Input(Engine& engine);

    /// Screen size in pixels (the drawing area); fingers are mapped into it. Set it before events
    /// come; a window resize event sets it again.
    void setScreenSize(int width, int height);
    /// The window's size in SDL window units, which mouse events use; mouse points are scaled from
    /// it to the screen (the two differ on high-density displays). Without it they are taken as pixels.
    void setWindowSize(int width, int height);
    /// Queues an SDL finger, mouse, key, game-controller or window event for the next input hook.
    void handleEvent(const SDL_Event& event);
    /// Starts taking game controllers (plugged in now or later); false when SDL cannot.
    bool openGamepads();
    int gamepadCount() const { return gamepads_ ? gamepads_->padCount() : 0; }

    /// Controls are keys, by SDL's key names ("Return", "R", "Space", "Up"), and game-controller
    /// controls ("Pad A", "Pad Start", "Pad Left" on the d-pad, "Pad Stick Left", "Pad Right
    /// Trigger": see gamepads.h). While the control is down it holds the named on-screen button
    /// (see holdButton). Several controls may hold one button.
    void mapControl(std::string control, std::string objectName);
    void mapKey(KeyCode key, std::string objectName);
    /// Whether the control went down since the previous frame's input hook (repeats do not count).
    bool pressed(std::string_view control) const;
    /// Whether any control went down since the previous frame's input hook.
    bool anyPressed() const { return !presses_.empty(); }

    /// While held, the active object of that name is touched at its centre as the camera that
    /// draws its layer shows it, so it goes through the same ray casts as a finger. A button that
    /// has no active object or no camera gives no touch (its touch is canceled if it had one).
    /// Keys and holdButton hold independently: the button is held while either does. Buttons
    /// touched in the same frame begin in the order their names were first held.
    void holdButton(const std::string& objectName, bool held);
    /// Plays a script into holdButton every frame before the touches are built; start the returned
    /// player at the level start (start or startOnLoad). Replaces any script played before.
    InputScriptPlayer& playScript(InputScript script, ScriptButtons buttons);

    void setProjector(ScreenProjector projector) { projector_ = std::move(projector); }
    void setPointerHandler(PointerHandler handler) { pointerHandler_ = std::move(handler); }

    /// This frame's touches: the ones already down keep their order, new ones follow.
    const std::vector<Touch>& touches() const { return tracker_.touches(); }
    int touchCount() const { return static_cast<int>(tracker_.touches().size()); }
    const PointerState& pointer() const { return pointer_; }
    /// Every contact's downs, moves and ups since the previous frame, in the order they came
    /// (held buttons' contacts after the rest). Each contact is its own pointer here: a finger or
    /// the mouse tapping while a key holds a button is seen, as the primary pointer can not show it.
    const std::vector<ContactEvent>& contactEvents() const { return contacts_; }

    void input() override;
    void sceneLoaded(Scene& scene) override;

private:
    struct ButtonHold {
        std::string objectName;
        bool held = false;  // by holdButton
        int keys = 0;       // mapped controls down
        bool touching = false;
        bool reported = false;  // its missing object or camera was logged
        Vec2 position;
        // The last lookup of objectName, good while the hierarchy is as it was then.
        const Object* found = nullptr;
        std::uint64_t foundAt = kNeverLooked;
    };
    static constexpr std::uint64_t kNeverLooked = ~std::uint64_t{0};
    struct Finger {
        std::int64_t device;  // SDL's touch device and finger ids
        std::int64_t finger;
        int id;
    };

    Vec2 fingerToScreen(float x, float y) const;
    Vec2 mouseToScreen(int x, int y) const;
    void fingerEvent(const SDL_TouchFingerEvent& e);
    void mouseButtonEvent(const SDL_MouseButtonEvent& e);
    void keyEvent(const SDL_KeyboardEvent& e);
    /// One source's control going down or up; a control is down while any source holds it.
    void controlChange(const std::string& control, bool down);
    void windowResized(const SDL_WindowEvent& e);
    /// Lifts every finger, the mouse and the keys: their ups will not come once focus is gone.
    void cancelAll();
    int freeFingerId() const;
    ButtonHold& button(const std::string& objectName);
    std::optional<Vec2> locate(ButtonHold& button);
    void touchButtons();
    // Every contact event goes to the tracker and to this frame's list.
    void press(int id, Vec2 at);
    void move(int id, Vec2 at);
    void release(int id, Vec2 at);
    void cancel(int id);
    void updatePointer();

    Engine& engine_;
    TouchTracker tracker_;
    std::vector<ContactEvent> contacts_;         // this frame's
    std::vector<ContactEvent> pendingContacts_;  // since the last input hook
    PointerState pointer_;
    ScreenProjector projector_;
    PointerHandler pointerHandler_;
    std::optional<InputScriptPlayer> script_;
    std::vector<Finger> fingers_;
    std::vector<ButtonHold> buttons_;
    std::vector<std::pair<std::string, std::string>> controlButtons_;  // control, object name
    std::vector<std::pair<std::string, int>> controlsDown_;            // control, sources down
    std::vector<std::string> presses_;                                 // this frame's
    std::vector<std::string> pendingPresses_;                          // since the last input hook
    std::unique_ptr<Gamepads> gamepads_;
    Vec2 screenSize_;
    Vec2 windowSize_;  // zero until set: mouse units are pixels
    Vec2 mousePosition_;
    bool mouseSeen_ = false;
    bool mouseDown_ = false;
};

/// Projects through the enabled camera of highest depth that draws the object's layer (none
/// without a Render subsystem or when the object is behind that camera).
ScreenProjector cameraProjector(Engine& engine);
/// Presses the 3D colliders under the pointer (Physics3D pointerDown / pointerUp) through the
/// topmost enabled camera whose layers have a collider there; does nothing without a Physics3D
/// and a Render subsystem.
PointerHandler colliderPointerHandler(Engine& engine);

}  // namespace engine

/*
 * Turns SDL events, mapped controls and script holds into one list of touches and one primary
 * pointer per frame. Events are handled as they come and queue contacts and presses; input() then
 * runs once a frame, adds the contacts of held buttons, makes the queues current and works out the
 * pointer. Fingers, the mouse and held buttons all pass through press, move, release and cancel,
 * and are told apart only by their contact ids. Keys and game controllers meet in controlChange,
 * which counts how many sources hold a control and passes that on to the buttons mapped to it.
 */
#include "engine/input/input.h"

#include <SDL_events.h>
#include <SDL_keycode.h>
#include <SDL_mouse.h>
#include <SDL_touch.h>
#include <SDL_video.h>

#include <algorithm>
#include <type_traits>

#include "engine/core/log.h"

// The header spells these types as plain integers to stay free of SDL headers, so a mismatch has
// to stop the build here.
static_assert(std::is_same_v<SDL_Keycode, engine::KeyCode>);
static_assert(std::is_same_v<SDL_TouchID, std::int64_t> && std::is_same_v<SDL_FingerID, std::int64_t>);

namespace engine {

Input::Input(Engine& engine)
    : engine_(engine), projector_(cameraProjector(engine)), pointerHandler_(colliderPointerHandler(engine)) {}

void Input::setScreenSize(int width, int height) {
    screenSize_ = {static_cast<float>(width), static_cast<float>(height)};
}

void Input::setWindowSize(int width, int height) {
    windowSize_ = {static_cast<float>(width), static_cast<float>(height)};
}

// SDL gives finger positions as fractions from the top left, while the screen has its origin at
// the bottom left, hence 1 - y. On a 1000 by 500 screen, (0.25, 0.2) becomes (250, 400).
Vec2 Input::fingerToScreen(float x, float y) const {
    return {x * screenSize_.x, (1 - y) * screenSize_.y};
}

// Scales window units to pixels and flips y. With an 800 by 600 window on a 1600 by 1200 drawing
// area, (100, 50) becomes (200, 1100). A window size still at zero gives a scale of 1, which also
// avoids dividing by zero.
Vec2 Input::mouseToScreen(int x, int y) const {
    const float sx = windowSize_.x > 0 ? screenSize_.x / windowSize_.x : 1;
    const float sy = windowSize_.y > 0 ? screenSize_.y / windowSize_.y : 1;
    return {static_cast<float>(x) * sx, screenSize_.y - static_cast<float>(y) * sy};
}

void Input::press(int id, Vec2 at) {
    tracker_.press(id, at);
    pendingContacts_.push_back({ContactEvent::Kind::Down, id, at});
}
void Input::move(int id, Vec2 at) {
    tracker_.move(id, at);
    pendingContacts_.push_back({ContactEvent::Kind::Move, id, at});
}
void Input::release(int id, Vec2 at) {
    tracker_.release(id, at);
    pendingContacts_.push_back({ContactEvent::Kind::Up, id, at});
}
void Input::cancel(int id) {
    tracker_.cancel(id);
    pendingContacts_.push_back({ContactEvent::Kind::Cancel, id, {}});
}

void Input::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            fingerEvent(event.tfinger);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            mouseButtonEvent(event.button);
            break;
        case SDL_MOUSEMOTION:
            // SDL also reports fingers as a mouse; those already came as finger events.
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            mousePosition_ = mouseToScreen(event.motion.x, event.motion.y);
            mouseSeen_ = true;
            // Moving with the button up changes only the hover position, which updatePointer uses
            // when no touch is down.
            if (mouseDown_) move(kMouseFingerId, mousePosition_);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            keyEvent(event.key);
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
            if (gamepads_)
                gamepads_->handleEvent(event,
                                       [this](const std::string& c, bool down) { controlChange(c, down); });
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) cancelAll();
            // A move to a display of another density changes the pixels but not the window's size.
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)
                windowResized(event.window);
            break;
        default:
            break;
    }
}

void Input::fingerEvent(const SDL_TouchFingerEvent& e) {
    // A mouse reported as a finger is already the mouse touch.
    if (e.touchId == SDL_MOUSE_TOUCHID) return;
    const Vec2 at = fingerToScreen(e.x, e.y);
    auto it = std::find_if(fingers_.begin(), fingers_.end(),
                           [&](const Finger& f) { return f.device == e.touchId && f.finger == e.fingerId; });
    if (e.type == SDL_FINGERDOWN) {
        // A second down for a finger already listed keeps its id instead of adding another entry.
        if (it == fingers_.end())
            it = fingers_.insert(fingers_.end(), {e.touchId, e.fingerId, freeFingerId()});
        press(it->id, at);
        return;
    }
    // Motion or lifting of an unlisted finger is dropped; this happens to fingers still on the
    // glass after cancelAll has emptied the list.
    if (it == fingers_.end()) return;
    if (e.type == SDL_FINGERMOTION) {
        move(it->id, at);
        return;
    }
    release(it->id, at);
    fingers_.erase(it);
}

void Input::mouseButtonEvent(const SDL_MouseButtonEvent& e) {
    if (e.which == SDL_TOUCH_MOUSEID || e.button != SDL_BUTTON_LEFT) return;
    mousePosition_ = mouseToScreen(e.x, e.y);
    mouseSeen_ = true;
    if (e.type == SDL_MOUSEBUTTONDOWN) {
        mouseDown_ = true;
        // The button's up is honoured only if mouseDown_ is set, so an up arriving after cancelAll
        // does not lift a contact that was already canceled.
        press(kMouseFingerId, mousePosition_);
    } else if (mouseDown_) {
        mouseDown_ = false;
        release(kMouseFingerId, mousePosition_);
    }
}

void Input::keyEvent(const SDL_KeyboardEvent& e) {
    const std::string name = SDL_GetKeyName(e.keysym.sym);
    if (name.empty()) return;
    const bool isDown = std::any_of(controlsDown_.begin(), controlsDown_.end(),
                                    [&](const auto& c) { return c.first == name; });
    // Count each key once: repeats come as more downs, and a key already down when the window
    // opened comes up unannounced.
    if ((e.type == SDL_KEYDOWN) == isDown) return;
    controlChange(name, e.type == SDL_KEYDOWN);
}

// Only the first source down and the last source up get past the count. If two pads hold "Pad A",
// the count goes 1, 2, and letting go of one brings it to 1 and returns early, so the mapped
// buttons stay held.
void Input::controlChange(const std::string& control, bool down) {
    auto it = std::find_if(controlsDown_.begin(), controlsDown_.end(),
                           [&](const auto& c) { return c.first == control; });
    if (down) {
        if (it != controlsDown_.end()) {
            ++it->second;
            return;
        }
        controlsDown_.emplace_back(control, 1);
        // An up does not take the press back, so a control tapped and let go between two frames
        // still shows in pressed().
        pendingPresses_.push_back(control);
    } else {
        if (it == controlsDown_.end() || --it->second > 0) return;
        controlsDown_.erase(it);
    }
    for (const auto& [mapped, objectName] : controlButtons_)
        if (mapped == control) button(objectName).keys += down ? 1 : -1;
}

bool Input::openGamepads() {
    if (!gamepads_) gamepads_ = std::make_unique<Gamepads>();
    return gamepads_->open();
}

bool Input::pressed(std::string_view control) const {
    return std::find(presses_.begin(), presses_.end(), control) != presses_.end();
}

void Input::windowResized(const SDL_WindowEvent& e) {
    int windowWidth = e.data1, windowHeight = e.data2;
    int pixelWidth = e.data1, pixelHeight = e.data2;
    // The event gives window units (a resize) or a display's number (a move); the drawing area's
    // pixels come from the window itself.
    if (SDL_Window* window = SDL_GetWindowFromID(e.windowID)) {
        SDL_GetWindowSize(window, &windowWidth, &windowHeight);
        SDL_GetWindowSizeInPixels(window, &pixelWidth, &pixelHeight);
    } else if (e.event != SDL_WINDOWEVENT_SIZE_CHANGED) {
        // For a move between displays the event carries no size, so without the window there is
        // nothing to use.
        return;
    }
    setWindowSize(windowWidth, windowHeight);
    setScreenSize(pixelWidth, pixelHeight);
}

void Input::cancelAll() {
    for (const Finger& f : fingers_) cancel(f.id);
    fingers_.clear();
    if (mouseDown_) cancel(kMouseFingerId);
    mouseDown_ = false;
    // The callback does nothing because the counts of every control and button are reset together
    // just below. Holds made through holdButton are left as they are.
    if (gamepads_) gamepads_->releaseAll([](const std::string&, bool) {});
    controlsDown_.clear();
    for (ButtonHold& b : buttons_) b.keys = 0;
}

// Gives the lowest id that neither the tracker nor a listed finger uses: with 0 and 2 taken, the
// result is 1. The tracker is asked too because a lifted finger leaves the list at once.
int Input::freeFingerId() const {
    int id = 0;
    while (tracker_.inUse(id) ||
           std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; }))
        ++id;
    return id;
}

void Input::mapControl(std::string control, std::string objectName) {
    // Makes the entry now, which fixes the button's place in buttons_ and so its contact id. It
    // must come before objectName is moved from.
    button(objectName);
    controlButtons_.emplace_back(std::move(control), std::move(objectName));
}

void Input::mapKey(KeyCode key, std::string objectName) {
    mapControl(SDL_GetKeyName(key), std::move(objectName));
}

// Finds or adds the entry. Entries are never removed or reordered, since touchButtons derives
// contact ids from their index. Adding one may move the others, so do not keep the returned
// reference across a call with a new name.
Input::ButtonHold& Input::button(const std::string& objectName) {
    auto it = std::find_if(buttons_.begin(), buttons_.end(),
                           [&](const ButtonHold& b) { return b.objectName == objectName; });
    if (it != buttons_.end()) return *it;
    buttons_.push_back({objectName});
    return buttons_.back();
}

void Input::holdButton(const std::string& objectName, bool held) {
    auto it = std::find_if(buttons_.begin(), buttons_.end(),
                           [&](const ButtonHold& b) { return b.objectName == objectName; });
    if (it != buttons_.end()) {
        it->held = held;
    } else if (held) {
        button(objectName).held = true;
    }
}

// The player lives inside script_, so another call destroys the one returned earlier.
InputScriptPlayer& Input::playScript(InputScript script, ScriptButtons buttons) {
    return script_.emplace(std::move(script), std::move(buttons));
}

std::optional<Vec2> Input::locate(ButtonHold& b) {
    // The lookup by name, even one that found nothing, is repeated only when the hierarchy version
    // changes. The projection is done on every call, as object and camera may move.
    if (b.foundAt != engine_.hierarchyVersion()) {
        b.found = engine_.findOrNull(b.objectName);
        b.foundAt = engine_.hierarchyVersion();
    }
    const Object* object = b.found;
    const std::optional<Vec2> at = object && projector_ ? projector_(*object) : std::nullopt;
    if (at) {
        b.reported = false;
    } else if (!b.reported) {
        // Once per spell: a hidden controls set is normal for a while (level end, hints).
        b.reported = true;
        log::info("input: button \"" + b.objectName + "\" is held but " +
                  (!object ? "no active object has that name" : "no enabled camera shows it"));
    }
    return at;
}

void Input::touchButtons() {
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        ButtonHold& b = buttons_[i];
        // The id follows from the index: the third entry is always contact 1002.
        const int id = kButtonFingerIdBase + static_cast<int>(i);
        const bool wanted = b.held || b.keys > 0;
        const std::optional<Vec2> at = wanted ? locate(b) : std::nullopt;
        if (!wanted) b.reported = false;
        if (at) {
            if (b.touching) {
                move(id, *at);
            } else {
                press(id, *at);
            }
            b.touching = true;
            b.position = *at;
        } else if (b.touching) {
            // Still held but no longer on screen: the contact was lost, not lifted.
            if (wanted) {
                cancel(id);
            } else {
                // An unwanted button is not located, so it lifts at the last position it was
                // touched at.
                release(id, b.position);
            }
            b.touching = false;
        }
    }
}

void Input::updatePointer() {
    const bool wasHeld = pointer_.held;
    auto isDown = [](const Touch& t) {
        return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
    };
    const auto& all = tracker_.touches();
    // The pointer follows the first touch still down. If that finger lifts while another stays,
    // held remains true and the position passes to the other, with no wentUp or wentDown.
    const auto first = std::find_if(all.begin(), all.end(), isDown);
    pointer_.held = first != all.end();
    pointer_.wentDown = pointer_.held && !wasHeld;
    pointer_.wentUp = !pointer_.held && wasHeld;
    if (pointer_.held) {
        pointer_.position = first->position;
    } else if (pointer_.wentUp && !all.empty()) {
        // Up where the first of the contacts lifting this frame was.
        pointer_.position = all.front().position;
    } else if (mouseSeen_) {
        pointer_.position = mousePosition_;
    }
}

void Input::input() {
    if (script_) script_->apply(*this, engine_.time().preciseTime());
    // Comes after the script, so its holds count in this frame, and before the swap, so button
    // contacts join this frame's list behind the rest.
    touchButtons();
    contacts_.swap(pendingContacts_);
    pendingContacts_.clear();
    presses_.swap(pendingPresses_);
    pendingPresses_.clear();
    tracker_.advance();
    // Needs the touches as advance() left them, and must precede the handler, which is called only
    // on a change between up and down.
    updatePointer();
    if ((pointer_.wentDown || pointer_.wentUp) && pointerHandler_) pointerHandler_(pointer_);
}

void Input::sceneLoaded(Scene& scene) {
    if (script_) script_->sceneLoaded(scene.name(), engine_.time().preciseTime());
}

}  // namespace engine

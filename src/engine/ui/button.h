#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

/// A pressable widget: the Ui subsystem clicks it when the pointer goes down and comes up over
/// it, with it the topmost interactable button there. It needs a Graphic (an Image, say) on its
/// object or below it to be hit, and tints the Graphic on its own object while pressed or
/// disabled; while disabled, the Graphics below it (its label, its icon) take the tint too.
///
/// Scene files give listeners as three parallel lists: `clickTargets` (objects),
/// `clickOperations` (names) and `clickArguments` (optional; "" for none, "true"/"false", a
/// number, or any other text as a string). An operation is sent as a message to the target's
/// behaviours, except "setActive", which shows or hides the target itself.
class Button : public Component {
public:
    /// A button that is not interactable takes no clicks and lets them through to one below.
    bool interactable = true;
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    /// While pressed, the button and everything drawn under it sink by this much (canvas units),
    /// toward a shadow that stays put.
    Vec2 pressedOffset{0, 0};
    std::vector<Ref<Object>> clickTargets;
    std::vector<std::string> clickOperations;
    std::vector<std::string> clickArguments;

    /// Code listeners run after the scene listeners, in the order added.
    void addListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void removeAllListeners() { listeners_.clear(); }
    /// Runs the listeners now (whether or not the button is interactable).
    void click();

    /// True while the pointer that went down on it is held over it.
    bool pressed() const { return pressed_; }
    void setPressed(bool pressed) { pressed_ = pressed; }
    /// The colour its graphic is multiplied with: white, pressed or disabled.
    Color tint() const;

private:
    std::vector<std::function<void()>> listeners_;
    bool pressed_ = false;
};

}  // namespace engine

/*
 * Runs a button's click listeners, the scene's named operations first and the code's callbacks
 * after them, and picks its tint. Argument texts are parsed anew on each click, so edits to the
 * lists count from the next one.
 */
#include "engine/ui/button.h"

#include <charconv>

#include "engine/core/log.h"
#include "engine/core/object.h"

namespace engine {

namespace {
// A number must use up the whole text, and int is tried before float: "12" is an int, "1.5" stops
// the int parse at the point and becomes a float, "12px" stays a string.
OpArg parseArgument(const std::string& text) {
    if (text.empty()) return {};
    if (text == "true") return true;
    if (text == "false") return false;
    const char* end = text.data() + text.size();
    int i = 0;
    if (auto [p, ec] = std::from_chars(text.data(), end, i); ec == std::errc() && p == end) return i;
    float f = 0;
    if (auto [p, ec] = std::from_chars(text.data(), end, f); ec == std::errc() && p == end) return f;
    return text;
}
}  // namespace

void Button::click() {
    // The operations set the count; a missing argument counts as empty, and a missing target skips
    // just its own entry.
    for (std::size_t i = 0; i < clickOperations.size(); ++i) {
        Object* target = i < clickTargets.size() ? clickTargets[i].get() : nullptr;
        const std::string& operation = clickOperations[i];
        if (!target) {
            log::error("Button " + object().path() + ": no target for click operation " + operation);
            continue;
        }
        OpArg arg = parseArgument(i < clickArguments.size() ? clickArguments[i] : std::string());
        if (operation == "setActive") {
            // Numbers don't convert: "1" parses as an int and is refused here.
            if (const bool* active = std::get_if<bool>(&arg))
                target->setActive(*active);
            else
                log::error("Button " + object().path() + ": setActive needs true or false");
            continue;
        }
        target->sendMessage(operation, arg);
    }
    // A listener may clear or add listeners; run the ones present now.
    std::vector<std::function<void()>> now = listeners_;
    for (const auto& listener : now) listener();
}

// Disabled wins over pressed.
Color Button::tint() const {
    if (!interactable) return disabledColor;
    if (pressed_) return pressedColor;
    return {1, 1, 1, 1};
}

}  // namespace engine

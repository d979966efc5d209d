#pragma once

#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/ui.h"

/// Keys and game-controller buttons for the in-game scene's page buttons: a press taps the
/// scene's own button, so it does exactly what a click on it does (its bindings show and hide the
/// pages and call the level controller). The bindings are tried in order and a press taps the
/// first of its buttons that a finger could tap now (shown, interactable, on top), so one key can
/// mean Restart on the ride, on the pause page and on the fail page.
class PageKeys : public engine::Behaviour {
public:
    /// Per binding, the controls that press it, comma-separated input control names ("Return,R,Pad Y").
    std::vector<std::string> keys;
    /// Per binding, the button it taps.
    std::vector<engine::Ref<engine::Button>> buttons;

    void update() override;
};

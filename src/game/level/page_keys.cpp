#include "level/page_keys.h"

#include <algorithm>
#include <string_view>

#include "engine/input/input.h"

namespace {
/// Calls `each` with every name of a comma-separated list, until it returns true; says whether one did.
template <class F>
bool anyName(std::string_view list, F each) {
    while (!list.empty()) {
        const std::size_t comma = std::min(list.find(','), list.size());
        if (comma > 0 && each(list.substr(0, comma))) return true;
        list.remove_prefix(std::min(comma + 1, list.size()));
    }
    return false;
}
}  // namespace

void PageKeys::update() {
    const auto* input = engine().find<engine::Input>();
    auto* ui = engine().find<engine::Ui>();
    // Runs every frame: most frames nothing went down, and nothing is read.
    if (!input || !ui || !input->anyPressed()) return;
    // A press taps one button only, even when the tap shows a page whose button it also names.
    // Nothing is allocated until a press taps something.
    std::vector<std::string_view> used;
    for (std::size_t i = 0; i < keys.size() && i < buttons.size(); ++i) {
        const bool pressed = anyName(keys[i], [&](std::string_view n) {
            return input->pressed(n) && std::find(used.begin(), used.end(), n) == used.end();
        });
        if (!pressed || !buttons[i] || !ui->tap(*buttons[i])) continue;
        anyName(keys[i], [&](std::string_view n) {
            used.push_back(n);
            return false;
        });
    }
}

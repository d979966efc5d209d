#include "level/page_keys.h"

#include <algorithm>

#include "engine/input/input.h"

namespace {
std::vector<std::string> splitNames(const std::string& list) {
    std::vector<std::string> names;
    std::size_t from = 0;
    while (from <= list.size()) {
        std::size_t comma = std::min(list.find(',', from), list.size());
        if (comma > from) names.push_back(list.substr(from, comma - from));
        from = comma + 1;
    }
    return names;
}
}  // namespace

void PageKeys::update() {
    const auto* input = engine().find<engine::Input>();
    auto* ui = engine().find<engine::Ui>();
    if (!input || !ui) return;
    // A press taps one button only, even when the tap shows a page whose button it also names.
    std::vector<std::string> used;
    for (std::size_t i = 0; i < keys.size() && i < buttons.size(); ++i) {
        const std::vector<std::string> names = splitNames(keys[i]);
        const bool pressed = std::any_of(names.begin(), names.end(), [&](const std::string& n) {
            return input->pressed(n) && std::find(used.begin(), used.end(), n) == used.end();
        });
        if (!pressed || !buttons[i] || !ui->tap(*buttons[i])) continue;
        used.insert(used.end(), names.begin(), names.end());
    }
}

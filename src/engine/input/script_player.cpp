/*
 * Feeds a script's held buttons to the input, frame by frame. Starting only stores the zero
 * moment; apply subtracts it, so a start at 10 makes game time 12.5 look up 2.5.
 */
#include "engine/input/script_player.h"

#include <algorithm>

#include "engine/input/input.h"

namespace engine {

InputScriptPlayer::InputScriptPlayer(InputScript script, ScriptButtons buttons)
    : script_(std::move(script)), buttons_(std::move(buttons)) {}

void InputScriptPlayer::start(double gameSeconds) {
    startTime_ = gameSeconds;
    started_ = true;
}

void InputScriptPlayer::sceneLoaded(std::string_view sceneName, double gameSeconds) {
    if (!startScene_.empty() && sceneName == startScene_) start(gameSeconds);
}

void InputScriptPlayer::apply(Input& input, double gameSeconds) const {
    static const std::vector<std::string> none;
    const std::vector<std::string>& held = started_ ? script_.heldAt(gameSeconds - startTime_) : none;
    // Buttons missing from the list are set to false, which releases those the previous step held.
    for (const ScriptButton& b : buttons_)
        input.holdButton(b.objectName, std::find(held.begin(), held.end(), b.scriptName) != held.end());
}

}  // namespace engine

#pragma once

#include <string>
#include <string_view>

#include "engine/input/input_script.h"

namespace engine {

class Input;

/// Plays an input script into Input::holdButton: each frame, the table's buttons that the script
/// holds at that time are held and the others released. Nothing is held until it is started.
class InputScriptPlayer {
public:
    InputScriptPlayer(InputScript script, ScriptButtons buttons);

    /// Sets the moment the script's times count from (seconds of game time, normally the level start).
    void start(double gameSeconds);
    bool started() const { return started_; }
    /// Starts again each time the named scene finishes loading, so a level scene that is loaded
    /// for every attempt replays the script from its first line.
    void startOnLoad(std::string sceneName) { startScene_ = std::move(sceneName); }
    /// Input passes on each finished scene load.
    void sceneLoaded(std::string_view sceneName, double gameSeconds);

    /// Holds and releases the buttons for game time `gameSeconds`.
    void apply(Input& input, double gameSeconds) const;

private:
    InputScript script_;
    ScriptButtons buttons_;
    std::string startScene_;  // empty: started only by start()
    double startTime_ = 0;
    bool started_ = false;
};

}  // namespace engine

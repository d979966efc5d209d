#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A button an input script may name, and the scene object it holds ({"gas", "ForwardInput"}).
/// The table is the caller's: which objects are buttons is the game's knowledge.
struct ScriptButton {
    std::string scriptName;
    std::string objectName;
};
using ScriptButtons = std::vector<ScriptButton>;

/// Which buttons are held from which time: lines `T BUTTONS`, T in seconds of game time since the
/// start, BUTTONS `none` or script names joined by `+` ("gas+left"). Each line holds until the next.
/// Blank lines and lines starting with '#' are skipped.
class InputScript {
public:
    /// Parses `text`; only names in `buttons` are allowed. A bad line is a logged error naming
    /// `source` and the line number, and gives no script.
    static std::optional<InputScript> parse(std::string_view text, const ScriptButtons& buttons,
                                            std::string_view source = "input script");
    /// Reads and parses a file: a regular file of at most 1 MiB holding at least one line. Errors
    /// name the path.
    static std::optional<InputScript> load(const std::string& path, const ScriptButtons& buttons);

    /// The script names held `secondsSinceStart` into the run, in the order the line gives them;
    /// none before the first line. Read every frame, so a view of the script's own line.
    const std::vector<std::string>& heldAt(double secondsSinceStart) const;

private:
    struct Step {
        double time;  // seconds since the start
        std::vector<std::string> held;
    };
    std::vector<Step> steps_;  // in time order
};

}  // namespace engine

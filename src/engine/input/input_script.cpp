/*
 * Turns the text of an input script into a list of timed steps and answers which buttons are held
 * at a given moment. load reads a whole file into memory and passes it to parse, which checks line
 * by line and gives up at the first bad one, so a script exists only when each of its lines was
 * valid. parse also refuses times that go back, and heldAt relies on that order for its binary
 * search.
 */
#include "engine/input/input_script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>

#include "engine/core/log.h"

namespace engine {

namespace {

// The carriage return counts as blank, so files with CRLF line ends parse like the rest.
constexpr std::string_view kSpace = " \t\r";
// Scripts of the longest rides are a few kilobytes.
constexpr off_t kMaxFileBytes = 1 << 20;

// A text of blanks alone has no first character to keep; substr would throw on npos, so that case
// returns early. The result points into the caller's characters and copies nothing.
std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

std::string knownNames(const ScriptButtons& buttons) {
    std::string out = "none";
    for (const ScriptButton& b : buttons) out += ", " + b.scriptName;
    return out;
}

}  // namespace

std::optional<InputScript> InputScript::parse(std::string_view text, const ScriptButtons& buttons,
                                              std::string_view source) {
    InputScript script;
    int lineNumber = 0;
    auto fail = [&](const std::string& what) {
        log::error(std::string(source) + ":" + std::to_string(lineNumber) + ": " + what);
        return std::nullopt;
    };

    while (!text.empty()) {
        ++lineNumber;
        const auto end = text.find('\n');
        const std::string_view line = trim(text.substr(0, end));
        // The last line may lack a newline. Without this check npos + 1 would wrap to 0 and the
        // loop would read the same text for ever.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.empty() || line.front() == '#') continue;

        const auto gap = line.find_first_of(kSpace);
        const std::string_view timeText = line.substr(0, gap);
        const std::string_view names =
            gap == std::string_view::npos ? std::string_view{} : trim(line.substr(gap));

        double time = 0;
        const auto [rest, ec] = std::from_chars(timeText.data(), timeText.data() + timeText.size(), time);
        // The number must fill the whole word: "1.5s" stops at the "s" and is refused. from_chars
        // also accepts "inf" and "nan", and a NaN would slip through both comparisons below.
        if (ec != std::errc{} || rest != timeText.data() + timeText.size() || !std::isfinite(time))
            return fail("missing time: the line must start with seconds since the start, got \"" +
                        std::string(timeText) + "\"");
        if (time < 0) return fail("time " + std::string(timeText) + " is before the start");
        // Equal times pass, so "2 gas" may be followed by "2 left"; both steps are kept.
        if (!script.steps_.empty() && time < script.steps_.back().time)
            return fail("time " + std::string(timeText) + " goes back before the line above");
        if (names.empty()) return fail("no buttons after the time (write none to release all)");
        // The names were trimmed, so a blank found here lies between words: "gas + left" is
        // refused, "gas+left" is not.
        if (names.find_first_of(kSpace) != std::string_view::npos)
            return fail("unexpected text after the buttons: \"" + std::string(names) + "\"");

        Step step{time, {}};
        if (names != "none") {
            std::string_view remaining = names;
            // "gas+left" yields "gas", then "left", where no plus is found and the loop ends. The
            // check for the end comes after the lookup, so "gas+" still looks up an empty name,
            // and "none" inside a join is looked up like any button.
            while (true) {
                const auto plus = remaining.find('+');
                const std::string name(remaining.substr(0, plus));
                const bool known = std::any_of(buttons.begin(), buttons.end(),
                                               [&](const ScriptButton& b) { return b.scriptName == name; });
                if (!known)
                    return fail("unknown button \"" + name + "\" (known: " + knownNames(buttons) + ")");
                if (std::find(step.held.begin(), step.held.end(), name) != step.held.end())
                    return fail("button \"" + name + "\" named twice");
                step.held.push_back(name);
                if (plus == std::string_view::npos) break;
                remaining = remaining.substr(plus + 1);
            }
        }
        script.steps_.push_back(std::move(step));
    }
    return script;
}

std::optional<InputScript> InputScript::load(const std::string& path, const ScriptButtons& buttons) {
    // Only a regular file is read, and no more than the cap: a device would never end, a pipe
    // could block for ever. Opened without blocking, so a FIFO is refused instead of waited on.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        log::error(path + ": cannot read the input script: " + log::describeErrno(errno));
        return std::nullopt;
    }
    struct stat info {};
    std::string text;
    // Failures are collected here instead of returned at once, so that every path after a
    // successful open reaches the one close below.
    std::string problem;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        problem = "not a regular file";
    else if (info.st_size > kMaxFileBytes)
        problem = "larger than 1 MiB";
    else {
        // The size is fixed now: bytes appended later are not read, and a file that shrinks
        // meanwhile ends the loop early and fails the length check.
        text.resize(static_cast<std::size_t>(info.st_size));
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t got = ::read(fd, text.data() + done, text.size() - done);
            // A signal may interrupt a read before any byte arrives; that is no failure, so it is
            // tried again.
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            done += static_cast<std::size_t>(got);
        }
        if (done != text.size()) problem = "cannot read it whole";
    }
    ::close(fd);
    if (!problem.empty()) {
        log::error(path + ": cannot use the input script: " + problem);
        return std::nullopt;
    }
    std::optional<InputScript> script = parse(text, buttons, path);
    // parse accepts a text of only comments and blank lines; for a file that counts as an error.
    if (script && script->steps_.empty()) {
        log::error(path + ": the input script holds no lines");
        return std::nullopt;
    }
    return script;
}

const std::vector<std::string>& InputScript::heldAt(double secondsSinceStart) const {
    static const std::vector<std::string> none;
    // The last line whose time has come; lines at the same time leave the later one in force.
    auto after = std::upper_bound(steps_.begin(), steps_.end(), secondsSinceStart,
                                  [](double t, const Step& s) { return t < s.time; });
    // Also taken when there are no steps, as begin and end are then equal; std::prev would step
    // out of the vector.
    if (after == steps_.begin()) return none;
    return std::prev(after)->held;
}

}  // namespace engine

#pragma once
// The engine's log: plain text lines at two levels. Lines go to stderr unless a test captures them.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::log {

enum class Level { Info, Error };

void info(std::string_view line);
void error(std::string_view line);

/// What a failed system call's errno means, in the words a log line should use: "the disk is
/// full" (ENOSPC, EDQUOT), "the file reached the size limit" (EFBIG), else the system's text.
std::string describeErrno(int error);

/// Collects the lines written while it lives (tests read them); nothing reaches stderr meanwhile.
class Capture {
public:
    struct Line {
        Level level;
        std::string text;
    };
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    const std::vector<Line>& lines() const { return lines_; }
    /// True when some line of the level contains `needle`.
    bool contains(std::string_view needle, Level level = Level::Error) const;
    void append(Level level, std::string_view text) { lines_.push_back({level, std::string(text)}); }

private:
    std::vector<Line> lines_;
    Capture* previous_;
};

}  // namespace engine::log

/*
 * Routes every log line through one write function, which hands it to the current capture or, with
 * none alive, prints it to stderr. Captures form a stack through a shared pointer: each remembers
 * the one it displaced and puts it back when destroyed, so nested captures must end in reverse
 * order of creation.
 */
#include "engine/core/log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine::log {
namespace {
// The log is process-wide like stderr itself; only the capture pointer varies, and only in tests.
Capture* gCapture = nullptr;

void write(Level level, std::string_view line);
}  // namespace

std::string describeErrno(int error) {
    if (error == ENOSPC || error == EDQUOT) return "the disk is full";
    if (error == EFBIG) return "the file reached the size limit";
    return std::strerror(error);
}

void info(std::string_view line) {
    write(Level::Info, line);
}
void error(std::string_view line) {
    write(Level::Error, line);
}

Capture::Capture() : previous_(gCapture) {
    gCapture = this;
}
Capture::~Capture() {
    gCapture = previous_;
}

bool Capture::contains(std::string_view needle, Level level) const {
    for (const Line& l : lines_)
        if (l.level == level && l.text.find(needle) != std::string::npos) return true;
    return false;
}

namespace {
void write(Level level, std::string_view line) {
    if (gCapture) {
        gCapture->append(level, line);
        return;
    }
    // A string_view need not end in a null, so its length goes along as the precision.
    std::fprintf(stderr, "%s %.*s\n", level == Level::Error ? "[error]" : "[info]",
                 static_cast<int>(line.size()), line.data());
}
}  // namespace

}  // namespace engine::log

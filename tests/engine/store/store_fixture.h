#pragma once
// A scratch directory per test, file helpers, and a way to run code in a child process.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include "engine/core/log.h"
#include "engine/store/store.h"

namespace engine::store_test {

/// `path` with `suffix` appended to its last part ("settings.db" + "-wal").
inline std::filesystem::path withSuffix(std::filesystem::path path, const std::string& suffix) {
    path += suffix;
    return path;
}

/// Every captured line, one per line: empty when nothing was logged, readable when something was.
inline std::string logged(const log::Capture& capture) {
    std::string all;
    for (const log::Capture::Line& line : capture.lines()) all += line.text + "\n";
    return all;
}

class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        folder_.emplace("store");
        ASSERT_TRUE(*folder_) << "cannot make a temporary folder";
        dir_ = folder_->path();
    }
    void TearDown() override { folder_.reset(); }

    std::filesystem::path file() const { return dir_ / "settings.db"; }

    static std::string readFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void writeFile(const std::filesystem::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    std::optional<TemporaryFolder> folder_;
    std::filesystem::path dir_;
};

struct ChildResult {
    int status = 0;      // as waitpid reports it
    std::string report;  // what the child wrote before it ended; empty means all was well
};

/// Runs `body` in a forked child, which then exits. The body returns a description of what went
/// wrong (empty when nothing did); it may also end the child itself (by a signal, say).
inline ChildResult runInChild(const std::function<std::string()>& body) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {-1, "pipe failed"};
    const pid_t pid = fork();
    if (pid < 0) return {-1, "fork failed"};
    if (pid == 0) {
        close(pipeEnds[0]);
        const std::string report = body();
        const ssize_t written = write(pipeEnds[1], report.data(), report.size());
        _exit(written == static_cast<ssize_t>(report.size()) ? 0 : 1);
    }
    close(pipeEnds[1]);
    ChildResult result;
    char buffer[256];
    ssize_t got;
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0) result.report.append(buffer, got);
    close(pipeEnds[0]);
    waitpid(pid, &result.status, 0);
    return result;
}

}  // namespace engine::store_test

/*
 * Checks which folder is chosen for saved data under different settings of two environment
 * variables. Each case sets or clears both for its own duration, asks for the folder, and compares
 * the path and whether a message was logged.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/store.h"

namespace engine {
namespace {

// Sets or clears an environment variable for the test's lifetime.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        // Copied into a string at once, since the setenv or unsetenv below may invalidate the
        // pointer from getenv.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        // No old value means the variable was unset, which differs from set but empty, so it is
        // removed again.
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataDirectoryTest, FollowsXdgThenHomeThenTheCurrentDirectory) {
    struct Case {
        std::optional<std::string> dataHome, home;
        std::filesystem::path expected;
        bool logged;
    };
    // An empty or relative XDG_DATA_HOME is passed over as if unset, and so is an empty HOME. The
    // current directory is used as it is, without a "ridgeline" folder, and only that fallback is
    // logged.
    const std::vector<Case> cases = {
        {"/xdg/data", "/home/p", "/xdg/data/ridgeline", false},
        {std::nullopt, "/home/p", "/home/p/.local/share/ridgeline", false},
        {"", "/home/p", "/home/p/.local/share/ridgeline", false},
        {"relative/data", "/home/p", "/home/p/.local/share/ridgeline", false},
        {"/xdg/data", std::nullopt, "/xdg/data/ridgeline", false},
        {std::nullopt, std::nullopt, std::filesystem::current_path(), true},
        {std::nullopt, "", std::filesystem::current_path(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dataHome.value_or("(unset)") + " " + c.home.value_or("(unset)"));
        ScopedEnv dataHome("XDG_DATA_HOME", c.dataHome);
        ScopedEnv home("HOME", c.home);
        log::Capture capture;
        EXPECT_EQ(defaultDataDirectory(), c.expected);
        // Compared with the flag, so a message logged when a folder was found fails too.
        EXPECT_EQ(capture.contains("neither XDG_DATA_HOME nor HOME is set"), c.logged);
    }
}

}  // namespace
}  // namespace engine

// The window on a real X server (a private Xvfb) with no window manager, which leaves a request to
// fill the display unanswered while SDL takes it as done.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "child_process.h"
#include "engine/core/core.h"
#include "engine/render/render.h"
#include "engine/store/store.h"
#include "run_command.h"
#include "video_leak_pause.h"

// Last: the X headers it brings define macros (Bool, None, ...) that the headers above use as names.
#include <SDL_syswm.h>

namespace {

constexpr int kDisplayWidth = 640;
constexpr int kDisplayHeight = 360;

/// An X server of its own on a free display, with nothing else on it; DISPLAY names it meanwhile.
/// It does not start afresh when its last client goes (a while in which no client could come).
class PrivateXServer {
public:
    PrivateXServer()
        : server_("Xvfb -displayfd 1 -nolisten tcp -noreset -screen 0 " + std::to_string(kDisplayWidth) +
                      "x" + std::to_string(kDisplayHeight) + "x24",
                  (folder_.path() / "xvfb.txt").string()) {
        // The server writes the number of the display it took; it may take clients a moment later.
        std::string display;
        const bool up = fixtures::eventually(30, [&] {
            std::ifstream out(folder_.path() / "xvfb.txt");
            for (std::string line; display.empty() && std::getline(out, line);)
                if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos)
                    display = ":" + line;
            Display* client = display.empty() ? nullptr : XOpenDisplay(display.c_str());
            if (client) XCloseDisplay(client);
            return client != nullptr;
        });
        if (up) display_ = display;
        if (const char* was = std::getenv("DISPLAY")) previous_ = was;
        if (!display_.empty()) setenv("DISPLAY", display_.c_str(), 1);
    }
    ~PrivateXServer() {
        if (previous_)
            setenv("DISPLAY", previous_->c_str(), 1);
        else
            unsetenv("DISPLAY");
    }
    bool running() const { return !display_.empty(); }

private:
    engine::TemporaryFolder folder_{"ridgeline-xvfb"};
    fixtures::ChildProcess server_;
    std::string display_;
    std::optional<std::string> previous_;
};

/// The size the X server gives the window, which is what shows of the picture.
SDL_Point sizeOnTheServer(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
    ::Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    XGetGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &width, &height, &border,
                 &depth);
    return {static_cast<int>(width), static_cast<int>(height)};
}

// F11 covers the display with the window itself and gives the window its place back, so the
// drawing area is the window the server shows, with a GPU renderer and on the CPU alike.
TEST(DesktopWindow, WithoutAWindowManagerF11CoversTheDisplayWithTheWindowItself) {
    if (fixtures::runCommand("command -v Xvfb >/dev/null").exitCode != 0) GTEST_SKIP() << "no Xvfb here";
    [[maybe_unused]] VideoLeakPause leakPause;
    const PrivateXServer server;
    ASSERT_TRUE(server.running()) << "Xvfb did not start";
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    for (const char* renderer : {"opengl", "software"}) {
        SCOPED_TRACE(std::string("renderer '") + renderer + "'");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, renderer);
        engine::Engine engine;
        engine::Render& render = engine.emplace<engine::Render>(engine::Backend::Window, 200, 100);
        ASSERT_EQ(render.backend(), engine::Backend::Window) << SDL_GetError();
        SDL_Window* window = nullptr;
        auto settle = [&] {
            SDL_PumpEvents();
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                if (e.type == SDL_WINDOWEVENT) window = SDL_GetWindowFromID(e.window.windowID);
                render.handleEvent(e);
            }
        };
        auto pressF11 = [&] {
            SDL_Event key{};
            key.type = SDL_KEYDOWN;
            key.key.keysym.sym = SDLK_F11;
            render.handleEvent(key);
            settle();
        };
        auto expectShown = [&](int width, int height) {
            EXPECT_EQ(render.screenWidth(), width);
            EXPECT_EQ(render.screenHeight(), height);
            const SDL_Point shown = sizeOnTheServer(window);
            EXPECT_EQ(shown.x, width) << "the server's window is not the drawing area";
            EXPECT_EQ(shown.y, height) << "the server's window is not the drawing area";
        };
        settle();
        ASSERT_NE(window, nullptr);
        pressF11();
        EXPECT_TRUE(render.fullscreen());
        expectShown(kDisplayWidth, kDisplayHeight);
        pressF11();
        EXPECT_FALSE(render.fullscreen());
        expectShown(200, 100);
    }
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "");
}

}  // namespace

// The window on a real X server (a private Xvfb) with no window manager, which leaves a request to
// fill the display unanswered while SDL takes it as done. What shows is read from the server's
// screen, which Xvfb keeps in a file.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"
#include "engine/core/core.h"
#include "engine/render/render.h"
#include "engine/store/store.h"
#include "run_command.h"
#include "video_leak_pause.h"
#include "window_events.h"

namespace {

constexpr int kDisplayWidth = 640;
constexpr int kDisplayHeight = 360;

/// An X server of its own on a free display, with nothing else on it; DISPLAY names it meanwhile.
/// It does not start afresh when its last client goes (a while in which no client could come).
class PrivateXServer {
public:
    PrivateXServer()
        : server_("Xvfb -displayfd 1 -nolisten tcp -noreset -fbdir " + folder_.path().string() +
                      " -screen 0 " + std::to_string(kDisplayWidth) + "x" + std::to_string(kDisplayHeight) +
                      "x24",
                  (folder_.path() / "xvfb.txt").string()) {
        // The server writes the number of the display it took.
        fixtures::eventually(30, [&] {
            std::ifstream out(folder_.path() / "xvfb.txt");
            for (std::string line; display_.empty() && std::getline(out, line);)
                if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos)
                    display_ = ":" + line;
            return !display_.empty();
        });
        if (const char* was = std::getenv("DISPLAY")) previous_ = was;
        if (display_.empty()) return;
        setenv("DISPLAY", display_.c_str(), 1);
        // It may take clients a moment after.
        fixtures::eventually(30, [] {
            const bool up = SDL_VideoInit("x11") == 0;
            if (up) SDL_VideoQuit();
            return up;
        });
    }
    ~PrivateXServer() {
        if (previous_)
            setenv("DISPLAY", previous_->c_str(), 1);
        else
            unsetenv("DISPLAY");
    }
    bool running() const { return !display_.empty(); }

    /// The screen's pixel (x, y from the top left) as 0xRRGGBB, read from the server's XWD file.
    std::uint32_t pixel(int x, int y) const {
        std::ifstream file(folder_.path() / "Xvfb_screen0", std::ios::binary);
        const std::vector<unsigned char> xwd{std::istreambuf_iterator<char>(file), {}};
        auto field = [&](int i) {  // the header's big-endian 32-bit fields
            const std::size_t at = 4 * static_cast<std::size_t>(i);
            return at + 4 > xwd.size() ? 0u
                                       : std::uint32_t{xwd[at]} << 24 | std::uint32_t{xwd[at + 1]} << 16 |
                                             std::uint32_t{xwd[at + 2]} << 8 | xwd[at + 3];
        };
        const std::size_t pixels = field(0) + 12 * std::size_t{field(19)};  // header, then the colours
        const std::size_t at = pixels + y * std::size_t{field(12)} + 4 * static_cast<std::size_t>(x);
        if (field(11) != 32 || at + 4 > xwd.size()) return 0;
        // 32-bit pixels, least significant byte first.
        return (std::uint32_t{xwd[at + 2]} << 16 | std::uint32_t{xwd[at + 1]} << 8 | xwd[at]) & 0xffffff;
    }

private:
    engine::TemporaryFolder folder_{"ridgeline-xvfb"};
    fixtures::ChildProcess server_;
    std::string display_;
    std::optional<std::string> previous_;
};

// What orangeWindow's picture reads as on the screen.
constexpr std::uint32_t kOrange = 0xff8000;

// A 200x100 window whose camera clears it orange.
engine::Render& orangeWindow(engine::Engine& engine) {
    engine::Render& render = engine.emplace<engine::Render>(engine::Backend::Window, 200, 100);
    engine.newScene("window").createObject("Cam").addComponent<engine::Camera>().backgroundColor = {1, 0.5f,
                                                                                                    0, 1};
    return render;
}

// Each test has a private X server of its own, which SDL's video driver talks to meanwhile.
class DesktopWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (fixtures::runCommand("command -v Xvfb >/dev/null").exitCode != 0) GTEST_SKIP() << "no Xvfb here";
        server_.emplace();
        ASSERT_TRUE(server_->running()) << "Xvfb did not start";
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
    void TearDown() override {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "");
    }
    const PrivateXServer& server() const { return *server_; }

private:
    [[maybe_unused]] VideoLeakPause leakPause_;
    std::optional<PrivateXServer> server_;
};

// F11 covers the display with the window and the window's whole picture, and gives the window its
// place back, with a GPU renderer and on the CPU alike.
TEST_F(DesktopWindow, WithoutAWindowManagerF11FillsTheDisplayWithTheWholePicture) {
    for (const char* renderer : {"opengl", "software"}) {
        SCOPED_TRACE(std::string("renderer '") + renderer + "'");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, renderer);
        engine::Engine engine;
        engine::Render& render = orangeWindow(engine);
        ASSERT_EQ(render.backend(), engine::Backend::Window) << SDL_GetError();
        fixtures::WindowEvents events(render);
        // Frames are drawn until the screen shows the picture's colour at (x, y), for a while.
        auto shows = [&](int x, int y) {
            return fixtures::eventually(5, [&] {
                engine.frame(1.0f / 60);
                events.settle();
                return server().pixel(x, y) == kOrange;
            });
        };
        events.settle();
        ASSERT_NE(events.window(), nullptr);
        events.press(SDLK_F11);
        EXPECT_TRUE(render.fullscreen());
        EXPECT_EQ(render.screenWidth(), kDisplayWidth);
        EXPECT_TRUE(shows(0, 0) && shows(kDisplayWidth - 1, kDisplayHeight - 1)) << "the picture is cropped";
        events.press(SDLK_F11);
        EXPECT_FALSE(render.fullscreen());
        EXPECT_EQ(render.screenWidth(), 200);
        int x = 0, y = 0;
        SDL_GetWindowPosition(events.window(), &x, &y);
        EXPECT_TRUE(shows(x + 199, y + 99));
        EXPECT_NE(server().pixel(kDisplayWidth - 1, kDisplayHeight - 1), kOrange)
            << "the window kept the display";
    }
}

// A still picture is not shown again frame after frame, but a window that lost what it showed
// (hidden, then shown again) shows it again at the next frame.
TEST_F(DesktopWindow, AStillPictureIsShownAgainWhenTheWindowLostIt) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    engine::Engine engine;
    engine::Render& render = orangeWindow(engine);
    ASSERT_EQ(render.backend(), engine::Backend::Window) << SDL_GetError();
    fixtures::WindowEvents events(render);
    auto screenIs = [&](bool orange) {
        return fixtures::eventually(5, [&] {
            engine.frame(1.0f / 60);
            events.settle();
            int x = 0, y = 0;
            SDL_GetWindowPosition(events.window(), &x, &y);
            return (server().pixel(x + 100, y + 50) == kOrange) == orange;
        });
    };
    events.settle();
    ASSERT_NE(events.window(), nullptr);
    EXPECT_TRUE(screenIs(true));
    SDL_HideWindow(events.window());
    EXPECT_TRUE(screenIs(false)) << "the hidden window still shows";
    SDL_ShowWindow(events.window());
    EXPECT_TRUE(screenIs(true)) << "the window shown again stays empty";
}

}  // namespace

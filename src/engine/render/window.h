#pragma once

#include <memory>
#include <optional>
#include <string>

union SDL_Event;
struct SDL_Renderer;
struct SDL_Window;

namespace engine {

class Raster;

/// What the game asks of its window.
struct WindowSettings {
    std::string title = "Ridgeline";
    int width = 1280;  ///< window units (pixels, or points on a high-density display)
    int height = 720;
    /// Presents paced by the display's refresh (not every driver gives it).
    bool vsync = false;
};

/// `width` × `height` made small enough for a usable area of the display, keeping its shape; a
/// request that fits (or an unknown area, 0 × 0) is kept.
struct WindowSize {
    int width, height;
};
WindowSize fitWindow(WindowSize wanted, WindowSize usable);

/// Whether a window draws on the CPU from the start instead of trying SDL's GPU renderers: when
/// the machine has no GPU (its GL would be Mesa drawing on the CPU too, which takes about 110 ms
/// and 85 MB to start), unless a renderer is asked for by name (SDL_RENDER_DRIVER; null or empty:
/// none), which is then tried as asked.
bool drawsOnCpu(bool machineHasGpu, const char* askedRenderer);

/// The game's resizable window and what draws into it: one of SDL's GPU renderers where the
/// machine has one, otherwise the CPU (Raster), its frame copied to the window's surface.
/// On a high-density display the drawing area has more pixels than the window has units.
class Window {
public:
    /// Null (with the SDL error set) when no window or renderer could be made.
    static std::unique_ptr<Window> open(const WindowSettings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// The renderer a GPU draws with; null for a window that shows a CPU frame.
    SDL_Renderer* renderer() const { return renderer_; }
    /// True when frames are drawn on the CPU and shown with present(raster).
    bool software() const { return software_; }
    bool vsync() const { return vsync_; }
    /// The renderer's name as SDL gives it ("opengl", ...), or "software" for the CPU.
    const std::string& rendererName() const { return rendererName_; }
    /// The window's size in window units.
    int width() const;
    int height() const;
    /// The drawing area in pixels.
    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }

    /// Follows resizes and moves between displays, and F11 turns fullscreen on or off. True when
    /// the drawing area changed size. After a window event the next CPU frame is shown even when
    /// it repeats the one shown.
    bool handleEvent(const SDL_Event& event);
    bool fullscreen() const;
    /// Fills the display without changing its mode, or goes back to the window it was.
    void setFullscreen(bool on);
    /// Shows the frame: what the GPU drew, or `frame` (a software window's CPU frame; one that
    /// repeats the frame shown is left as it is). `atOnce` shows it without waiting for the
    /// display's refresh (a frame that answers a press); later presents wait again.
    void present(Raster* frame, bool atOnce = false);

private:
    Window() = default;
    /// Reads the drawing area's size again; true when it changed.
    bool measure();
    void showOnSurface(Raster* frame);
    /// Moves and sizes the window over the display, borderless, keeping where it was.
    void coverDisplay();
    /// Puts a window that covered the display back where it was, with its border.
    void giveBackPlace();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool software_ = false;
    bool vsync_ = false;
    bool showAgain_ = false;  // a window event came: a CPU frame is shown even if it repeats the last
    std::string rendererName_;
    int pixelWidth_ = 0, pixelHeight_ = 0;
    struct Place {
        int x, y, width, height;
    };
    std::optional<Place> windowed_;  // where the window was before it filled the display
};

}  // namespace engine

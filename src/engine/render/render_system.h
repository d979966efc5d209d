#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

union SDL_Event;

namespace engine {

class Camera;
class Painter;
class Renderer;
class Sky;
class Texture;
class Window;
class WorldPass;

/// Where frames go.
enum class Backend {
    Null,       ///< headless runs: draws nothing, costs nothing, but knows the screen size
    Offscreen,  ///< drawn on the CPU into memory: screenshots without a display
    Window,     ///< a resizable window, drawn by a GPU renderer where there is one, else on the CPU
};

/// Scene fog: colours fade linearly toward `colour` from `start` to `end` world units in front
/// of the camera.
struct FogSettings {
    bool enabled = false;
    Color colour{0.5f, 0.5f, 0.5f, 1};
    float start = 0;
    float end = 300;
};

/// A line of text on a plain frame: `pixelSize` high, its middle `raise` pixels above the
/// screen's.
struct Caption {
    std::string_view text;
    Color colour;
    int pixelSize = 0;
    float raise = 0;
};

struct RenderSettings {
    Backend backend = Backend::Null;
    int width = 1280;  ///< pixels
    int height = 720;
    /// A TrueType or OpenType font for labels and 3D text; without one no text is drawn.
    std::filesystem::path fontFile;
    /// Draws the texts that use a character `fontFile` lacks (arrows, symbols); may be empty.
    std::filesystem::path fallbackFontFile;
    std::string title = "Ridgeline";
    /// Window: ask for presents paced by the display's refresh (not every driver gives it).
    bool vsync = false;
};

/// The rendering subsystem. Each frame (its render hook) it draws the enabled cameras in
/// increasing depth, each with the renderers on the layers of its mask, then the screen
/// overlays (UI canvases) on top. Projection is done on the CPU; see the technique note in
/// render_system.cpp.
class Render : public Subsystem {
public:
    explicit Render(RenderSettings settings = {});
    Render(Backend backend, int width = 1280, int height = 720);
    ~Render() override;
    Render(const Render&) = delete;
    Render& operator=(const Render&) = delete;

    Backend backend() const { return settings_.backend; }
    /// The drawing area in pixels (the window's, after resizes).
    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }
    /// The window's size in window units, which mouse events use (fewer than its pixels on a
    /// high-density display); the screen size when there is no window.
    int windowWidth() const;
    int windowHeight() const;
    /// Changes the screen size of a Null or Offscreen backend (a window follows its own size).
    void setScreenSize(int width, int height);

    /// The enabled cameras, by increasing depth (ties in the order they were enabled); valid until
    /// the next call.
    const std::vector<Camera*>& cameras() const;
    /// The first enabled camera on an object tagged "MainCamera", or null.
    Camera* mainCamera() const;
    FogSettings& fog() { return fog_; }
    const FogSettings& fog() const { return fog_; }

    /// A copy of the last frame's pixels (top row first), or null on the Null backend.
    std::shared_ptr<Texture> capture() const;
    /// Writes the last frame as a PNG; false with a logged error when it cannot (Null backend,
    /// unwritable path).
    bool saveScreenshot(const std::filesystem::path& file);
    /// Window resizes and F11 (fullscreen on and off); other events are ignored.
    void handleEvent(const SDL_Event& event);

    /// Adds a screen-space pass drawn after every camera, in the order added.
    void addOverlay(std::function<void(Painter&)> draw) { overlays_.push_back(std::move(draw)); }
    /// The drawing surface, or null on the Null backend.
    Painter* painter() const { return painter_.get(); }

    void render() override;
    /// While paused, frames are not drawn (a headless screenshot run draws only its last frame by
    /// calling drawFrame itself).
    void setPaused(bool paused) { paused_ = paused; }
    /// True when presents wait for the display's refresh.
    bool vsync() const;
    /// True while the window fills its display (F11 turns it on and off).
    bool fullscreen() const;
    /// Draws the scene as it is now, outside the frame loop.
    void drawFrame();
    /// The next present shows its frame at once instead of waiting for the display's refresh (a
    /// frame that answers a press); later presents wait again.
    void presentNextAtOnce() { presentAtOnce_ = true; }
    /// Shows the screen filled with one colour at once, with an optional caption (the game's
    /// title) centred across it: the loading screen while the content loads.
    void drawPlainFrame(Color colour, const Caption& caption = {});

    // Used by cameras and renderers as they are enabled and disabled.
    void addCamera(Camera& camera);
    void removeCamera(Camera& camera);
    void addRenderer(Renderer& renderer);
    void removeRenderer(Renderer& renderer);

private:
    bool open();
    /// False (with the SDL error set) when the video driver that started shows nothing on screen.
    /// The display font first, then the one with the symbols it lacks.
    std::vector<std::filesystem::path> fontFiles() const;
    bool showsOnScreen() const;
    void close();
    void draw(Camera& camera);

    RenderSettings settings_;
    int width_;
    int height_;
    FogSettings fog_;
    std::unique_ptr<Window> window_;
    bool videoStarted_ = false;
    void present();

    bool paused_ = false;
    bool presentAtOnce_ = false;
    std::unique_ptr<Painter> painter_;
    std::vector<Ref<Camera>> cameras_;
    // What `sorted_` was made from, so that it is made again only once one of these changes.
    struct CameraState {
        const Camera* camera;
        bool enabled;
        float depth;
        bool operator==(const CameraState&) const = default;
    };
    mutable std::vector<CameraState> sortedFrom_;
    mutable std::vector<Camera*> sorted_;
    std::vector<Ref<Renderer>> renderers_;
    std::vector<std::function<void(Painter&)>> overlays_;
    std::unique_ptr<WorldPass> pass_;  // kept from frame to frame for its buffers
    std::unique_ptr<Sky> sky_;
};

}  // namespace engine

// Technique: projection, clipping, lighting and fog done on the CPU, and triangles drawn far to
// near (painter's order), through one small drawing surface (Painter). On a GPU renderer of SDL
// (OpenGL ES, Metal, Direct3D: what phones and desktops have) it is SDL_RenderGeometry; without
// one, and for headless screenshots, our own CPU rasteriser (Raster) fills the same triangles by
// the same rules, several times faster than SDL's software renderer, whose cost follows each
// triangle's bounding box and grows steeply with blending and colours that vary across a triangle.
// So the screenshot tests see the picture the player does. The scenes are side views of a few
// thousand triangles with simple overlap (ground behind bike behind foreground text), which a
// depth sort handles and a CPU transforms in well under a millisecond.

#include "engine/render/render_system.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/painter.h"
#include "engine/render/raster.h"
#include "engine/render/renderer.h"
#include "engine/render/sky.h"
#include "engine/render/window.h"
#include "engine/render/world_pass.h"

namespace engine {

namespace {
/// Writes `bytes` to `file`, replacing it; empty, or what went wrong. A file left short is removed.
std::string writeWholeFile(const std::filesystem::path& file, const std::vector<unsigned char>& bytes) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return log::describeErrno(errno);
    std::size_t done = 0;
    int error = 0;
    while (done < bytes.size() && error == 0) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno != EINTR) error = errno;
        if (wrote > 0) done += static_cast<std::size_t>(wrote);
    }
    // A full disk may only show when the data reaches it.
    if (error == 0 && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0) return {};
    struct stat info {};
    if (::stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode)) ::unlink(file.c_str());
    return log::describeErrno(error);
}
}  // namespace

Render::Render(RenderSettings settings)
    : settings_(std::move(settings)),
      width_(std::max(settings_.width, 1)),
      height_(std::max(settings_.height, 1)),
      pass_(std::make_unique<WorldPass>()),
      sky_(std::make_unique<Sky>()) {
    if (!open()) {
        close();
        settings_.backend = Backend::Null;
    }
}

Render::Render(Backend backend, int width, int height) : Render(RenderSettings{backend, width, height}) {}

Render::~Render() {
    close();
}

bool Render::open() {
    switch (settings_.backend) {
        case Backend::Null:
            return true;
        case Backend::Offscreen:
            painter_ = std::make_unique<Painter>(width_, height_, fontFiles());
            return true;
        case Backend::Window:
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) break;
            videoStarted_ = true;
            if (!showsOnScreen()) break;
            window_ = Window::open({settings_.title, width_, height_, settings_.vsync});
            break;
    }
    if (!window_) {
        log::error(std::string("Render: cannot open the display, drawing nothing: ") + SDL_GetError());
        return false;
    }
    width_ = window_->pixelWidth();
    height_ = window_->pixelHeight();
    painter_ = window_->software() ? std::make_unique<Painter>(width_, height_, fontFiles())
                                   : std::make_unique<Painter>(window_->renderer(), fontFiles());
    return true;
}

std::vector<std::filesystem::path> Render::fontFiles() const {
    return {settings_.fontFile, settings_.fallbackFontFile};
}

bool Render::showsOnScreen() const {
    // Without a display SDL falls back to drivers that draw nowhere; a window there would run
    // unseen. They are used only when asked for by name (SDL_VIDEODRIVER, or the hint).
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool unseen =
        driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (!unseen || (asked && std::strstr(asked, driver))) return true;
    SDL_SetError("no display (only SDL's '%s' video driver, which shows nothing, could start)", driver);
    return false;
}

void Render::close() {
    painter_.reset();
    window_.reset();
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoStarted_ = false;
}

void Render::setScreenSize(int width, int height) {
    if (window_) return;
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    if (painter_) painter_->resize(width_, height_);
}

int Render::windowWidth() const {
    return window_ ? window_->width() : width_;
}

int Render::windowHeight() const {
    return window_ ? window_->height() : height_;
}

bool Render::vsync() const {
    return window_ && window_->vsync();
}

bool Render::fullscreen() const {
    return window_ && window_->fullscreen();
}

const std::vector<Camera*>& Render::cameras() const {
    // Input asks for the list for each held button at every step, and it seldom changes.
    const auto stateOf = [](const Camera* c) {
        return CameraState{c, c && c->isActiveAndEnabled(), c ? c->depth : 0.0f};
    };
    if (std::ranges::equal(cameras_, sortedFrom_, {}, [&](const Ref<Camera>& c) { return stateOf(c.get()); }))
        return sorted_;
    sortedFrom_.clear();
    sorted_.clear();
    for (const Ref<Camera>& c : cameras_) {
        sortedFrom_.push_back(stateOf(c.get()));
        if (sortedFrom_.back().enabled) sorted_.push_back(c.get());
    }
    std::stable_sort(sorted_.begin(), sorted_.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return sorted_;
}

Camera* Render::mainCamera() const {
    for (Camera* c : cameras())
        if (c->object().compareTag("MainCamera")) return c;
    return nullptr;
}

void Render::addCamera(Camera& camera) {
    if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end()) cameras_.push_back(&camera);
}

void Render::removeCamera(Camera& camera) {
    std::erase_if(cameras_, [&](const Ref<Camera>& c) { return !c || c.get() == &camera; });
}

void Render::addRenderer(Renderer& renderer) {
    if (std::find(renderers_.begin(), renderers_.end(), &renderer) == renderers_.end())
        renderers_.push_back(&renderer);
}

void Render::removeRenderer(Renderer& renderer) {
    std::erase_if(renderers_, [&](const Ref<Renderer>& r) { return !r || r.get() == &renderer; });
}

void Render::render() {
    if (!paused_) drawFrame();
}

void Render::drawFrame() {
    if (!painter_) return;
    const std::vector<Camera*>& drawn = cameras();
    const Rect whole{0, 0, static_cast<float>(width_), static_cast<float>(height_)};
    // Black where no camera draws; a first camera that clears the whole frame itself leaves none
    // (each clear of a GPU's frame costs a pass over its pixels).
    const Rect first = drawn.empty() ? Rect{} : drawn.front()->pixelRect();
    const bool covered = !drawn.empty() && drawn.front()->clearFlags != ClearFlags::DepthOnly &&
                         first.contains(whole.min()) && first.contains(whole.max());
    if (!covered) painter_->fill(whole, {0, 0, 0, 1});
    for (Camera* camera : drawn) draw(*camera);
    // The world is drawn while the interface is laid out over it.
    painter_->flush();
    for (const auto& overlay : overlays_) overlay(*painter_);
    present();
}

void Render::drawPlainFrame(Color colour, const Caption& caption) {
    if (!painter_) return;
    painter_->fill({0, 0, static_cast<float>(width_), static_cast<float>(height_)}, colour);
    if (auto text = painter_->text(caption.text, caption.pixelSize)) {
        const Vec2 size{static_cast<float>(text->width()), static_cast<float>(text->height())};
        const Vec2 lo =
            Vec2{static_cast<float>(width_), static_cast<float>(height_) + 2 * caption.raise} * 0.5f -
            size * 0.5f;
        const Vec2 hi = lo + size;
        const Color c = caption.colour;
        const Vertex2D quad[6] = {{lo, c, {0, 0}}, {{hi.x, lo.y}, c, {1, 0}}, {hi, c, {1, 1}},
                                  {lo, c, {0, 0}}, {hi, c, {1, 1}},           {{lo.x, hi.y}, c, {0, 1}}};
        painter_->drawTriangles(quad, text.get());
    }
    present();
}

void Render::present() {
    painter_->submit();
    // Shown first: a CPU frame is finished on its way to the window.
    if (window_) window_->present(painter_->raster(), std::exchange(presentAtOnce_, false));
    painter_->endFrame();
}

void Render::draw(Camera& camera) {
    if (camera.clearFlags == ClearFlags::SolidColor)
        painter_->fill(camera.pixelRect(), camera.backgroundColor);
    else if (camera.clearFlags == ClearFlags::Sky)
        sky_->draw(*painter_, camera, camera.projection(), fog_);
    pass_->begin(camera, fog_, *painter_);
    for (const Ref<Renderer>& r : renderers_)
        if (r && r->isActiveAndEnabled() && camera.drawsLayer(r->object().layer())) r->submit(*pass_);
    pass_->finish();
}

std::shared_ptr<Texture> Render::capture() const {
    if (!painter_) return nullptr;
    if (Raster* frame = painter_->raster()) {
        auto picture = std::make_shared<Texture>("screenshot", frame->width(), frame->height());
        std::memcpy(picture->pixels().data(), frame->pixels(), picture->pixels().size());
        return picture;
    }
    painter_->submit();
    auto picture = std::make_shared<Texture>("screenshot", width_, height_);
    if (SDL_RenderReadPixels(window_->renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, picture->pixels().data(),
                             width_ * 4) != 0) {
        log::error(std::string("Render: cannot read the frame: ") + SDL_GetError());
        return nullptr;
    }
    return picture;
}

bool Render::saveScreenshot(const std::filesystem::path& file) {
    std::shared_ptr<Texture> picture = capture();
    if (!picture) {
        log::error("Render: no frame to save to " + file.string() + " (the null backend draws nothing)");
        return false;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(picture->pixels().data(), picture->width(), picture->height(), 32,
                                           picture->width() * 4, SDL_PIXELFORMAT_RGBA32);
    // Encoded in memory first, then written with every call checked: writing straight to the file
    // would leave a short or empty PNG on a full disk and still report it written.
    std::vector<unsigned char> png(picture->pixels().size() + picture->pixels().size() / 64 + (64u << 10));
    SDL_RWops* memory = SDL_RWFromMem(png.data(), static_cast<int>(png.size()));
    const bool encoded = surface && memory && IMG_SavePNG_RW(surface, memory, 0) == 0;
    const std::string encodeError = encoded ? "" : IMG_GetError();
    if (encoded) png.resize(static_cast<std::size_t>(SDL_RWtell(memory)));
    if (memory) SDL_RWclose(memory);
    if (surface) SDL_FreeSurface(surface);
    if (!encoded) {
        log::error("Render: cannot encode screenshot " + file.string() + ": " + encodeError);
        return false;
    }
    const std::string problem = writeWholeFile(file, png);
    if (!problem.empty()) log::error("Render: cannot write screenshot " + file.string() + ": " + problem);
    return problem.empty();
}

void Render::handleEvent(const SDL_Event& event) {
    if (!window_ || !window_->handleEvent(event)) return;
    width_ = window_->pixelWidth();
    height_ = window_->pixelHeight();
    painter_->resize(width_, height_);
}

}  // namespace engine

#include "engine/render/window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <span>
#include <utility>

#include "engine/core/log.h"
#include "engine/render/raster.h"

namespace engine {

namespace {
// Smaller than this the driving buttons and the level bar would overlap.
constexpr int kMinimumWidth = 480;
constexpr int kMinimumHeight = 270;
// A window too big for the display is shrunk to this share of it, leaving room for its frame.
constexpr float kShareOfDisplay = 0.9f;

bool machineHasGpu() {
#ifdef __linux__
    // Every GPU driver of the kernel gives a device node here; without one GL can only draw on the CPU.
    std::error_code error;
    return std::filesystem::exists("/dev/dri", error);
#else
    return true;
#endif
}

/// The usual layout of a window's pixels: blue in the low byte, where a CPU frame has red.
bool holdsBlueLow(const SDL_Surface& surface) {
    return (surface.format->format == SDL_PIXELFORMAT_RGB888 ||
            surface.format->format == SDL_PIXELFORMAT_ARGB8888) &&
           !SDL_MUSTLOCK(&surface);
}

/// Rows of a frame `width` pixels wide, from `firstRow` on, into the surface in its layout; a
/// frame drawn for another size (just before a resize) shows cut to the surface.
void copySwappingRedAndBlue(SDL_Surface& surface, int firstRow, std::span<const std::uint32_t> rows,
                            int width) {
    const int end = std::min(surface.h, firstRow + static_cast<int>(rows.size()) / width);
    const int columns = std::min(width, surface.w);
    for (int y = firstRow; y < end; ++y) {
        const std::uint32_t* from = rows.data() + static_cast<std::size_t>(y - firstRow) * width;
        auto* to = reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(surface.pixels) +
                                                    static_cast<std::size_t>(y) * surface.pitch);
        for (int x = 0; x < columns; ++x) {
            const std::uint32_t p = from[x];
            to[x] = (p & 0xff00ff00u) | (p >> 16 & 0xffu) | (p & 0xffu) << 16;
        }
    }
}
}  // namespace

bool drawsOnCpu(bool machineHasGpu, const char* askedRenderer) {
    if (askedRenderer && *askedRenderer) return std::strcmp(askedRenderer, "software") == 0;
    return !machineHasGpu;
}

WindowSize fitWindow(WindowSize wanted, WindowSize usable) {
    if (usable.width <= 0 || usable.height <= 0) return wanted;
    if (wanted.width <= usable.width && wanted.height <= usable.height) return wanted;
    const float scale =
        kShareOfDisplay * std::min(static_cast<float>(usable.width) / static_cast<float>(wanted.width),
                                   static_cast<float>(usable.height) / static_cast<float>(wanted.height));
    return {std::max(1, static_cast<int>(std::lround(static_cast<float>(wanted.width) * scale))),
            std::max(1, static_cast<int>(std::lround(static_cast<float>(wanted.height) * scale)))};
}

std::unique_ptr<Window> Window::open(const WindowSettings& settings) {
    std::unique_ptr<Window> w(new Window);
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {};
    const WindowSize size = fitWindow({settings.width, settings.height}, {usable.w, usable.h});
    w->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  size.width, size.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_) return nullptr;
    // A smaller window asked for by name (a test, a small screen) may stay that small.
    SDL_SetWindowMinimumSize(w->window_, std::min(kMinimumWidth, size.width),
                             std::min(kMinimumHeight, size.height));
    const Uint32 vsync = settings.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    // The renderer draws in order and never tests depth, so its frame needs no depth buffer; one
    // without also lets Mesa's software GL drop what came before an opaque triangle that covers a
    // whole block of pixels, instead of shading it and then covering it.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    if (!drawsOnCpu(machineHasGpu(), SDL_GetHint(SDL_HINT_RENDER_DRIVER)))
        w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED | vsync);
    if (w->renderer_) {
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(w->renderer_, &info) == 0) {
            w->rendererName_ = info.name ? info.name : "";
            w->vsync_ = info.flags & SDL_RENDERER_PRESENTVSYNC;
        }
        log::info("Render: drawing with SDL's '" + w->rendererName_ + "' renderer");
    } else {
        // The CPU frame goes straight to the window's surface. SDL would back that surface with
        // a GPU renderer of its own (loading GL after all) unless told not to.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (!SDL_GetWindowSurface(w->window_)) return nullptr;
        w->software_ = true;
        w->rendererName_ = "software";
        log::info("Render: drawing with the CPU, shown through the window's surface");
    }
    w->measure();
    return w;
}

Window::~Window() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

bool Window::measure() {
    int w = 0, h = 0;
    if (renderer_)
        SDL_GetRendererOutputSize(renderer_, &w, &h);
    else
        SDL_GetWindowSizeInPixels(window_, &w, &h);
    if (w <= 0 || h <= 0) return false;
    const bool changed = w != pixelWidth_ || h != pixelHeight_;
    pixelWidth_ = w;
    pixelHeight_ = h;
    return changed;
}

bool Window::handleEvent(const SDL_Event& event) {
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && !event.key.repeat) {
        setFullscreen(!fullscreen());
        return measure();
    }
    // A resize, a new display with another pixel density, a change of fullscreen by the desktop:
    // each ends in a window event, after which the drawing area may have another size. The
    // window may have lost what it showed, too (uncovered, restored, on another display).
    if (event.type != SDL_WINDOWEVENT || event.window.windowID != SDL_GetWindowID(window_)) return false;
    showAgain_ = true;
    return measure();
}

int Window::width() const {
    int w = 0;
    SDL_GetWindowSize(window_, &w, nullptr);
    return w;
}

int Window::height() const {
    int h = 0;
    SDL_GetWindowSize(window_, nullptr, &h);
    return h;
}

bool Window::fullscreen() const {
    return SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void Window::setFullscreen(bool on) {
    if (on == fullscreen()) return;
    // Where nothing carries the request out (X11 without a window manager) SDL still takes the
    // window as filling the display, and its picture would be drawn for the display and shown
    // cropped. So the window covers the display by itself first, and gets its place back after.
    if (on) coverDisplay();
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        log::error(std::string("Render: cannot change fullscreen: ") + SDL_GetError());
    if (!on) giveBackPlace();
}

void Window::coverDisplay() {
    SDL_Rect display;
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &display) != 0) return;
    Place was{};
    SDL_GetWindowPosition(window_, &was.x, &was.y);
    SDL_GetWindowSize(window_, &was.width, &was.height);
    windowed_ = was;
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, display.x, display.y);
    SDL_SetWindowSize(window_, display.w, display.h);
}

void Window::giveBackPlace() {
    if (!windowed_) return;
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowPosition(window_, windowed_->x, windowed_->y);
    SDL_SetWindowSize(window_, windowed_->width, windowed_->height);
    windowed_.reset();
}

void Window::present(Raster* frame, bool atOnce) {
    if (!renderer_) {
        showOnSurface(frame);
        return;
    }
    // Off for one present only: the frames after it are paced by the display again.
    const bool unpaced = atOnce && vsync_ && SDL_RenderSetVSync(renderer_, 0) == 0;
    SDL_RenderPresent(renderer_);
    if (unpaced) SDL_RenderSetVSync(renderer_, 1);
}

void Window::showOnSurface(Raster* frame) {
    // Fetched each time: a resize gives the window a new surface.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface || !frame) return;
    const bool showAgain = std::exchange(showAgain_, false);
    if (holdsBlueLow(*surface)) {
        if (showAgain) frame->handOutAgain();
        // Each band of rows is turned into the window's layout by the thread that drew it, as soon
        // as it is drawn: no copy of the whole frame after it. A frame that repeats the one the
        // window shows is not shown again.
        const bool fresh = frame->finish([&](int firstRow, std::span<const std::uint32_t> rows) {
            copySwappingRedAndBlue(*surface, firstRow, rows, frame->width());
        });
        if (!fresh) return;
        if (SDL_UpdateWindowSurface(window_) != 0)
            log::error(std::string("Render: cannot show the frame: ") + SDL_GetError());
        return;
    }
    if (!frame->finish() && !showAgain) return;
    SDL_Surface* picture =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(frame->pixels()), frame->width(),
                                           frame->height(), 32, frame->width() * 4, SDL_PIXELFORMAT_RGBA32);
    // Copied as it is (no blending); a frame drawn for the size before a resize shows clipped.
    const bool shown = picture && SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE) == 0 &&
                       SDL_BlitSurface(picture, nullptr, surface, nullptr) == 0 &&
                       SDL_UpdateWindowSurface(window_) == 0;
    if (picture) SDL_FreeSurface(picture);
    if (!shown) log::error(std::string("Render: cannot show the frame: ") + SDL_GetError());
}

}  // namespace engine

#include "engine/render/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "engine/core/log.h"

namespace engine {

namespace {
std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(clamp01(v) * 255.0f + 0.5f);
}
std::atomic<std::uint64_t> nextId{1};
}  // namespace

Texture::Texture(std::string name, int width, int height)
    : Asset(std::move(name)),
      width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * height_ * 4, 0),
      id_(nextId++) {}

std::shared_ptr<Texture> Texture::load(const std::filesystem::path& file, std::string name) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) {
        log::error("Texture: cannot read " + file.string() + ": " + IMG_GetError());
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        log::error("Texture: cannot convert " + file.string() + ": " + SDL_GetError());
        return nullptr;
    }
    auto texture = std::make_shared<Texture>(std::move(name), rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(
            texture->pixels_.data() + static_cast<std::size_t>(y) * rgba->w * 4,
            static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
            static_cast<std::size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return texture;
}

std::shared_ptr<Texture> Texture::solid(std::string name, int width, int height, Color color) {
    auto texture = std::make_shared<Texture>(std::move(name), width, height);
    for (int y = 0; y < texture->height_; ++y)
        for (int x = 0; x < texture->width_; ++x) texture->setPixel(x, y, color);
    return texture;
}

void Texture::setPixel(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* p = pixels_.data() + (static_cast<std::size_t>(y) * width_ + x) * 4;
    p[0] = toByte(color.r);
    p[1] = toByte(color.g);
    p[2] = toByte(color.b);
    p[3] = toByte(color.a);
}

Color Texture::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    const std::uint8_t* p = pixels_.data() + (static_cast<std::size_t>(y) * width_ + x) * 4;
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

int loadTextures(AssetLibrary& assets, const std::filesystem::path& folder) {
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file() && entry.path().extension() == ".png") files.push_back(entry.path());
    // Sorted, so the log reads the same on every machine.
    std::sort(files.begin(), files.end());
    int added = 0;
    for (const auto& file : files) {
        // Only its signature is read now: a level draws a few of the pictures, decoded when first
        // used (a decoded terrain picture takes 1.5 MB).
        SDL_RWops* in = SDL_RWFromFile(file.string().c_str(), "rb");
        const bool png = in && IMG_isPNG(in);
        if (in) SDL_RWclose(in);
        if (!png) {
            log::error("Texture: cannot read " + file.string() + ": not a PNG picture");
            continue;
        }
        std::string name = file.stem().string();
        assets.addOnFirstUse<Texture>(name, [file, name] { return Texture::load(file, name); });
        ++added;
    }
    return added;
}

}  // namespace engine

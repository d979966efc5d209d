/*
 * Keeps RGBA pictures in memory, filled at once or decoded from their file when a pixel is first
 * asked for. loadTextures registers a maker for each PNG in a folder; that maker runs onFirstRead,
 * which takes the size from the header and keeps the path in source_. The pixel accessors go
 * through decode(), which calls decodeNow as long as source_ is not empty, so a filled source_
 * marks a picture whose pixels are still to come.
 */
#include "engine/render/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <utility>

#include "engine/core/log.h"

namespace engine {

namespace {
// Adding 0.5 rounds to the nearest step instead of down: 0.5 gives 127.5, then 128.
std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(clamp01(v) * 255.0f + 0.5f);
}
std::atomic<std::uint64_t> nextId{1};
}  // namespace

// Negative sizes become 0. The buffer is sized from the clamped members, which are declared, and
// so initialised, before pixels_.
Texture::Texture(std::string name, int width, int height)
    : Asset(std::move(name)),
      width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * height_ * 4, 0),
      id_(nextId++) {}

// Allocates no pixels; the caller must set source_, or the accessors would index an empty buffer.
Texture::Texture(std::string name, int width, int height, Undecoded)
    : Asset(std::move(name)), width_(width), height_(height), id_(nextId++) {}

namespace {
/// The picture in `file` as RGBA rows from the top; null with a logged error when it cannot be read.
SDL_Surface* decodeFile(const std::filesystem::path& file) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) {
        log::error("Texture: cannot read " + file.string() + ": " + IMG_GetError());
        return nullptr;
    }
    // Conversion makes a separate surface, so the loaded one is freed whether or not it succeeds.
    // The caller frees the result.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) log::error("Texture: cannot convert " + file.string() + ": " + SDL_GetError());
    return rgba;
}

// Goes row by row because a surface's pitch may exceed its width times 4, while the output is
// packed. `out` must hold w × h × 4 bytes.
void copyRows(SDL_Surface* rgba, std::uint8_t* out) {
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(
            out + static_cast<std::size_t>(y) * rgba->w * 4,
            static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
            static_cast<std::size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
}

std::uint32_t bigEndian(const unsigned char* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}
}  // namespace

std::shared_ptr<Texture> Texture::load(const std::filesystem::path& file, std::string name) {
    SDL_Surface* rgba = decodeFile(file);
    if (!rgba) return nullptr;
    auto texture = std::make_shared<Texture>(std::move(name), rgba->w, rgba->h);
    copyRows(rgba, texture->pixels_.data());
    SDL_FreeSurface(rgba);
    return texture;
}

std::shared_ptr<Texture> Texture::onFirstRead(const std::filesystem::path& file, std::string name) {
    // The signature, then the first chunk, which must be the header: length, "IHDR", width, height.
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    unsigned char head[24] = {};
    std::ifstream in(file, std::ios::binary);
    in.read(reinterpret_cast<char*>(head), sizeof head);
    const std::uint32_t width = bigEndian(head + 16), height = bigEndian(head + 20);
    constexpr std::uint32_t kLargest = 16384;
    // A file shorter than 24 bytes sets the stream's fail state. The size limit also keeps the
    // casts to int below in range.
    if (!in || std::memcmp(head, kSignature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0 ||
        width == 0 || height == 0 || width > kLargest || height > kLargest) {
        log::error("Texture: cannot read " + file.string() + ": not a PNG picture");
        return nullptr;
    }
    // make_shared cannot reach the private constructor, hence the plain new.
    auto texture = std::shared_ptr<Texture>(
        new Texture(std::move(name), static_cast<int>(width), static_cast<int>(height), Undecoded{}));
    texture->source_ = file;
    return texture;
}

void Texture::decodeNow() const {
    // Emptying source_ first means a failed decode is tried, and logged, only once; later reads
    // find the clear pixels assigned next.
    const std::filesystem::path file = std::exchange(source_, {});
    pixels_.assign(static_cast<std::size_t>(width_) * height_ * 4, 0);
    SDL_Surface* rgba = decodeFile(file);
    if (!rgba) return;
    // The buffer was sized from the header, so a picture of another size would be copied past its
    // end or with its rows out of step.
    if (rgba->w == width_ && rgba->h == height_)
        copyRows(rgba, pixels_.data());
    else
        log::error("Texture: " + file.string() + " is not the size its header says");
    SDL_FreeSurface(rgba);
}

std::shared_ptr<Texture> Texture::solid(std::string name, int width, int height, Color color) {
    auto texture = std::make_shared<Texture>(std::move(name), width, height);
    for (int y = 0; y < texture->height_; ++y)
        for (int x = 0; x < texture->width_; ++x) texture->setPixel(x, y, color);
    return texture;
}

void Texture::setPixel(int x, int y, Color color) {
    decode();
    // Writes outside the picture are ignored. The revision stays as it is, so a picture already
    // uploaded needs touch() after its edits.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* p = pixels_.data() + (static_cast<std::size_t>(y) * width_ + x) * 4;
    p[0] = toByte(color.r);
    p[1] = toByte(color.g);
    p[2] = toByte(color.b);
    p[3] = toByte(color.a);
}

Color Texture::pixel(int x, int y) const {
    decode();
    // Outside the picture reads as transparent black.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    const std::uint8_t* p = pixels_.data() + (static_cast<std::size_t>(y) * width_ + x) * 4;
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

int loadTextures(AssetLibrary& assets, const std::filesystem::path& folder) {
    // With the error code, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file() && entry.path().extension() == ".png") files.push_back(entry.path());
    // Sorted, so the log reads the same on every machine.
    std::sort(files.begin(), files.end());
    int added = 0;
    for (const auto& file : files) {
        // Only its signature is read now: a level draws a few of the pictures, decoded when their
        // pixels are first read (a decoded terrain picture takes 1.5 MB).
        SDL_RWops* in = SDL_RWFromFile(file.string().c_str(), "rb");
        const bool png = in && IMG_isPNG(in);
        if (in) SDL_RWclose(in);
        if (!png) {
            log::error("Texture: cannot read " + file.string() + ": not a PNG picture");
            continue;
        }
        std::string name = file.stem().string();
        // The path and name are captured by value because the maker can run long after this loop's
        // variables are gone.
        assets.addOnFirstUse<Texture>(name, [file, name] { return Texture::onFirstRead(file, name); });
        ++added;
    }
    return added;
}

}  // namespace engine

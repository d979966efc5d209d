#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/math.h"

namespace engine {

/// An RGBA picture in memory, 8 bits per channel, rows from the top. The backend uploads it on
/// first use and again whenever `revision` changes (bump it after editing `pixels`).
class Texture : public Asset {
public:
    Texture(std::string name, int width, int height);

    /// Reads a PNG (or any format SDL2_image knows); null with a logged error when it cannot.
    static std::shared_ptr<Texture> load(const std::filesystem::path& file, std::string name);
    /// A PNG whose size is read from its header now and whose pixels are decoded when first read
    /// (a run that draws nothing reads almost none); null with a logged error when the header is
    /// not a PNG's. Pixels that cannot be decoded then are logged and left clear.
    static std::shared_ptr<Texture> onFirstRead(const std::filesystem::path& file, std::string name);
    /// A texture of one colour.
    static std::shared_ptr<Texture> solid(std::string name, int width, int height, Color color);

    int width() const { return width_; }
    int height() const { return height_; }
    /// width × height × 4 bytes: R, G, B, A.
    std::vector<std::uint8_t>& pixels() {
        decode();
        return pixels_;
    }
    const std::vector<std::uint8_t>& pixels() const {
        decode();
        return pixels_;
    }
    void setPixel(int x, int y, Color color);
    Color pixel(int x, int y) const;
    std::uint64_t revision() const { return revision_; }
    void touch() { ++revision_; }
    /// Unique for the program's run, so the backend can tell textures apart.
    std::uint64_t id() const { return id_; }

private:
    struct Undecoded {};
    Texture(std::string name, int width, int height, Undecoded);
    void decode() const {
        if (!source_.empty()) decodeNow();
    }
    void decodeNow() const;

    int width_;
    int height_;
    // A picture not decoded yet keeps its file here and no pixels.
    mutable std::filesystem::path source_;
    mutable std::vector<std::uint8_t> pixels_;
    std::uint64_t revision_ = 0;
    std::uint64_t id_;
};

/// Adds every .png file directly in `folder` as a texture named after the file without its
/// extension ("helmet_red.png" → "helmet_red") to `assets`, so scene files can name them; each is
/// decoded when its pixels are first read. Returns how many were added; files that are not PNG
/// pictures are logged and skipped (one broken inside is logged when first read, and shows clear),
/// a missing folder adds none.
int loadTextures(AssetLibrary& assets, const std::filesystem::path& folder);

}  // namespace engine

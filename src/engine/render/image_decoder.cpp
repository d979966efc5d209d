#include "engine/render/image_decoder.h"

// PNG only: the JPEG decoder of the stb_image the system ships writes past its Huffman tables on
// crafted files, and downloaded pictures are outside input. The other decoders stay out.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include <climits>
#include <cstdint>
#include <cstring>

namespace engine {

namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

/// stb_image reserves memory for a chunk by the length the chunk claims, before it reads it: a
/// small file claiming a huge chunk would make it ask for gigabytes. Every chunk must fit in the
/// bytes there are. An empty data chunk (which no encoder writes) is refused too: stb copies it
/// from a null buffer.
bool chunksSound(std::string_view bytes) {
    const auto at = [&bytes](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i]));
    };
    std::size_t chunk = sizeof kPngSignature;
    while (chunk + 8 <= bytes.size()) {
        const std::uint64_t length =
            (at(chunk) << 24) | (at(chunk + 1) << 16) | (at(chunk + 2) << 8) | at(chunk + 3);
        // Length, type, data, check sum.
        const std::uint64_t end = chunk + 12 + length;
        if (end > bytes.size()) return false;
        if (std::memcmp(bytes.data() + chunk + 4, "IDAT", 4) == 0 && length == 0) return false;
        if (std::memcmp(bytes.data() + chunk + 4, "IEND", 4) == 0) return true;
        chunk = static_cast<std::size_t>(end);
    }
    return chunk == bytes.size();
}

}  // namespace

DecodedImage decodeImage(std::string_view bytes, std::string name, int maxSide) {
    DecodedImage out;
    if (bytes.size() < sizeof kPngSignature ||
        std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) != 0 ||
        bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        out.error = "not a PNG picture";
        return out;
    }
    if (!chunksSound(bytes)) {
        out.error = "a broken picture: a PNG chunk is empty or runs past the end of the file";
        return out;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    // The header first: a small file may claim a huge picture, and only the claim is read here.
    if (!stbi_info_from_memory(data, length, &width, &height, &channels)) {
        out.error = std::string("a broken picture: ") + stbi_failure_reason();
        return out;
    }
    if (width < 1 || height < 1 || width > maxSide || height > maxSide) {
        out.error = "a picture of " + std::to_string(width) + "x" + std::to_string(height) +
                    " pixels is over the limit of " + std::to_string(maxSide) + " a side";
        return out;
    }
    stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
    if (!pixels) {
        out.error = std::string("a broken picture: ") + stbi_failure_reason();
        return out;
    }
    out.texture = std::make_shared<Texture>(std::move(name), width, height);
    std::memcpy(out.texture->pixels().data(), pixels, static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return out;
}

}  // namespace engine

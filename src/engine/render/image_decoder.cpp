#include "engine/render/image_decoder.h"

// Only the decoders of formats a downloaded picture may use; the rest of stb_image stays out.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_GIF
#define STBI_ONLY_BMP
#include <stb/stb_image.h>

#include <climits>
#include <cstring>

namespace engine {

DecodedImage decodeImage(std::string_view bytes, std::string name, int maxSide) {
    DecodedImage out;
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        out.error = "no picture data";
        return out;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    // The header first: a small file may claim a huge picture, and only the claim is read here.
    if (!stbi_info_from_memory(data, length, &width, &height, &channels)) {
        out.error = "not a picture (PNG, JPEG, GIF or BMP)";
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

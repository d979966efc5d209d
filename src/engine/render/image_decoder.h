#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/render/texture.h"

namespace engine {

/// A picture decoded from memory, or why it could not be.
struct DecodedImage {
    std::shared_ptr<Texture> texture;  ///< null on failure
    std::string error;
};

/// Decodes a PNG held in `bytes` into an RGBA texture. Anything else, a broken file, or a picture
/// wider or taller than `maxSide` pixels (checked before any pixel is decoded) gives a null
/// texture and the reason.
DecodedImage decodeImage(std::string_view bytes, std::string name, int maxSide = 2048);

}  // namespace engine

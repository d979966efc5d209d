// Promotion pictures come from the network: any bytes decode into a picture within the size cap or
// give a reason, never a crash or an unbounded allocation.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/render/image_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr int kMaxSide = 256;  // small, so the fuzzer spends its time on the decoders, not on memset
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const engine::DecodedImage image = engine::decodeImage(bytes, "fuzz", kMaxSide);
    if (image.texture && (image.texture->width() > kMaxSide || image.texture->height() > kMaxSide ||
                          image.texture->pixels().size() !=
                              static_cast<std::size_t>(image.texture->width()) * image.texture->height() * 4))
        __builtin_trap();
    if (!image.texture && image.error.empty()) __builtin_trap();
    return 0;
}

// Pictures from outside: decoded when they are sound PNGs within the size cap, refused with a
// reason otherwise, before the decoder reserves anything for what a file only claims.

#include <gtest/gtest.h>

#include <zlib.h>
#include <fstream>
#include <sstream>

#include "engine/render/image_decoder.h"

namespace {

// Lays out one PNG chunk: length, type, data, CRC. The length written is `claimed`, not
// data.size(), so a test can make a chunk lie about its size. The CRC still covers the real type
// and data, which leaves the length as the one false thing.
std::string chunk(const std::string& type, const std::string& data, std::uint32_t claimed) {
    std::string out;
    // Most significant byte first, as PNG stores integers: 13 becomes 00 00 00 0d.
    for (int shift : {24, 16, 8, 0}) out += static_cast<char>((claimed >> shift) & 0xff);
    out += type + data;
    const std::string crcInput = type + data;
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(crcInput.data()), static_cast<uInt>(crcInput.size())));
    for (int shift : {24, 16, 8, 0}) out += static_cast<char>((crc >> shift) & 0xff);
    return out;
}

/// An RGBA PNG of `width` x `height`, its IDAT chunk claiming `idatClaim` bytes (0: its real size).
std::string png(std::uint32_t width, std::uint32_t height, std::uint32_t idatClaim = 0) {
    std::string header;
    for (std::uint32_t v : {width, height})
        for (int shift : {24, 16, 8, 0}) header += static_cast<char>((v >> shift) & 0xff);
    // The length 5 is passed because the literal holds zero bytes and would otherwise end after
    // \x06. The bytes mean depth 8, colour type 6 (RGBA), then zero for compression, filter and
    // interlace.
    header += std::string("\x08\x06\x00\x00\x00", 5);
    std::string raw;
    // At most 64 rows of 64 pixels are written whatever the header says: a 60000x60000 claim costs
    // 64 * 257 = 16448 bytes before packing, while 5x3 is complete with 3 * 21 = 63. The zero that
    // starts a row is its filter type, none.
    for (std::uint32_t y = 0; y < std::min(height, 64u); ++y)
        raw += '\0' + std::string(std::min(width, 64u) * 4, '\x7f');
    std::string packed(compressBound(static_cast<uLong>(raw.size())), '\0');
    uLongf size = packed.size();
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
             static_cast<uLong>(raw.size()));
    // compress() has set `size` to the bytes it used; the rest of the worst-case buffer must not
    // end up in the chunk.
    packed.resize(size);
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header, 13) +
           chunk("IDAT", packed, idatClaim ? idatClaim : static_cast<std::uint32_t>(packed.size())) +
           chunk("IEND", "", 0);
}

TEST(ImageDecoder, DecodesASoundPng) {
    const engine::DecodedImage image = engine::decodeImage(png(5, 3), "icon");
    ASSERT_TRUE(image.texture) << image.error;
    EXPECT_EQ(image.texture->width(), 5);
    EXPECT_EQ(image.texture->height(), 3);
    EXPECT_EQ(image.texture->name(), "icon");
    EXPECT_EQ(image.texture->pixel(4, 2).a, 127.0f / 255);
}

TEST(ImageDecoder, RefusesWhatIsNotASoundPngWithinTheCap) {
    // The signature (8 bytes) and the IHDR chunk (25) take 33 bytes, so substr(0, 33) keeps just
    // those two, and substr(0, 40) stops 7 bytes into the 8 that hold the IDAT chunk's length and
    // type.
    const struct {
        const char* what;
        std::string bytes;
        const char* error;
    } cases[] = {
        {"empty", "", "not a PNG picture"},
        {"a web page", "<html>not a picture</html>", "not a PNG picture"},
        {"a JPEG", std::string("\xff\xd8\xff\xe0\x00\x10JFIF", 10), "not a PNG picture"},
        {"cut short", png(5, 3).substr(0, 40), "runs past the end"},
        {"a chunk claiming 2 GiB", png(5, 3, 0x7fffffff), "runs past the end"},
        {"an empty data chunk", png(5, 3, 0).substr(0, 33) + chunk("IDAT", "", 0) + chunk("IEND", "", 0),
         "is empty"},
        {"wider than the cap", png(2049, 1), "2049x1 pixels is over the limit of 2048"},
        {"a huge claim in a small file", png(60000, 60000), "picture"},  // by stb or by the cap
    };
    for (const auto& c : cases) {
        const engine::DecodedImage image = engine::decodeImage(c.bytes, "icon");
        EXPECT_FALSE(image.texture) << c.what;
        EXPECT_NE(image.error.find(c.error), std::string::npos) << c.what << " gave: " << image.error;
    }
}

TEST(ImageDecoder, RefusesTheJpegsThatBrokeTheDecoder) {
    // Seeds of the picture fuzz target: Huffman tables that overran the decoder's, once.
    for (const char* name :
         {"jpeg_huffman_overflow.jpg", "jpeg_short_huffman_segment.jpg", "jpeg_after_fill_bytes.jpg"}) {
        std::ifstream in(std::string(RIDGELINE_FUZZ_CORPUS) + "/fuzz_picture/" + name, std::ios::binary);
        // A seed that failed to open would give empty bytes, which are refused too, so the test
        // would pass without trying the picture.
        ASSERT_TRUE(in) << name;
        std::stringstream bytes;
        bytes << in.rdbuf();
        EXPECT_FALSE(engine::decodeImage(bytes.str(), name).texture) << name;
    }
}

}  // namespace

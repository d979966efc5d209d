#pragma once

#include <cstdint>
#include <span>
#include <vector>

struct SDL_Vertex;

namespace engine {

class Texture;

/// A rectangle of whole pixels, origin at the top-left, y down.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};

/// Draws triangles into a frame held in memory, on the CPU: the software target of the
/// screenshots and of windows without a GPU renderer. Its cost follows the pixels covered, and a
/// colour that varies across a triangle costs little more than a plain one.
///
/// Pixels are R, G, B, A bytes, rows from the top. A pixel is covered when its centre is inside
/// the triangle; a centre on an edge goes to one side only (top-left rule), so triangles that
/// share an edge leave no gap and cover no pixel twice. Colours and texture coordinates are
/// interpolated linearly across the triangle, textures sampled at the nearest texel and
/// multiplied by the colour, and the result blended over the frame by its alpha.
class Raster {
public:
    /// Sets the frame's size in pixels (at least 1 × 1) and clears the clip; the pixels are
    /// undefined until drawn.
    void resize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    /// Limits drawing to `pixels` (cut to the frame); null draws everywhere.
    void setClip(const PixelRect* pixels);
    /// Replaces the pixels of a rectangle (cut to the clip) with `rgba` (R in the low byte).
    void fill(PixelRect pixels, std::uint32_t rgba);
    /// Alpha-blended triangles, three vertices each, in pixel coordinates (top-left origin);
    /// texture coordinates in 0..1 from the picture's top-left. `texture` null draws plain colour.
    void drawTriangles(std::span<const SDL_Vertex> vertices, const Texture* texture);
    /// The frame: width × height pixels of 4 bytes, rows from the top.
    const std::uint32_t* pixels() const { return pixels_.data(); }

private:
    void triangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, const Texture* texture);

    int width_ = 0, height_ = 0;
    PixelRect clip_;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace engine

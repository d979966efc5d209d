#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/raster.h"
#include "engine/render/rect.h"
#include "engine/render/texture.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;
typedef struct _TTF_Font TTF_Font;

namespace engine {

/// One corner of a screen triangle: pixels with the origin at the bottom-left, y up; texture
/// coordinates with (0, 0) at the picture's bottom-left.
struct Vertex2D {
    Vec2 position;
    Color color;
    Vec2 uv;
};

/// A colour over a rectangle of pixels (bottom-left origin).
struct Fill {
    Rect pixels;
    Color color;
};

/// How the lines of a text of several lines sit against each other.
enum class LineAlign { Left, Centre, Right };

/// Screen-space drawing: coloured or textured triangles, filled rectangles and text pictures.
/// Cameras and UI canvases draw through it. It draws with a GPU renderer of SDL, or on the CPU
/// into a frame in memory (Raster), which the software renderer does several times slower.
/// Text is drawn in the first of `fontFiles` that has every character of it (a display font
/// first, then one with the symbols it lacks); files that do not open are logged and skipped.
class Painter {
public:
    /// Draws with `renderer`.
    Painter(SDL_Renderer* renderer, std::vector<std::filesystem::path> fontFiles);
    /// Draws on the CPU into a frame of `width` × `height` pixels.
    Painter(int width, int height, std::vector<std::filesystem::path> fontFiles);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    /// The drawing target in pixels.
    int width() const;
    int height() const;
    /// The CPU frame, or null when a renderer draws.
    Raster* raster() const { return raster_.get(); }
    /// Resizes the CPU frame (a renderer follows its own output).
    void resize(int width, int height);
    /// Limits drawing to a rectangle in pixels (bottom-left origin); null draws everywhere.
    void setClip(const Rect* pixels);
    /// Replaces the pixels of a rectangle with a colour (no blending).
    void fill(Rect pixels, Color color);
    /// Fills in turn, each replacing the colour under it. On a GPU renderer a stack of fills
    /// across the same columns (a gradient in bands) is drawn in one call as a few smoothly shaded
    /// quads, each row within a step of its own colour: bands a few rows high cost Mesa's software
    /// GL far more than their pixels, and a picture of a texel per row twice what shading does.
    void fill(std::span<const Fill> fills);
    /// Alpha-blended triangles, three vertices each; `texture` null draws plain colour. On a GPU
    /// renderer a veil of black over the whole target (a page's or intro's dimming) darkens what
    /// was drawn before it instead of being blended over it: a blended pass over every pixel costs
    /// Mesa's software GL as much as a quarter of the frame, and the colours come out within a step.
    void drawTriangles(std::span<const Vertex2D> vertices, const Texture* texture);
    /// A white picture of `text` at a font size in pixels, lines split at '\n' and lined up by
    /// `lines`; null when there is no font or nothing to draw. Kept while it is asked for every
    /// frame.
    std::shared_ptr<Texture> text(std::string_view text, int pixelSize, LineAlign lines = LineAlign::Left);
    /// Starts the CPU frame's threads on what was drawn so far, so they draw it while more is
    /// asked for (a renderer draws as it is asked anyway).
    void flush();
    /// Hands a renderer what was asked for so far, which it holds until then (a veil may yet
    /// darken it); before the frame is shown or read.
    void submit();
    /// Drops pictures and uploads no longer used; called once per frame after drawing.
    void endFrame();

private:
    struct Upload {
        SDL_Texture* texture = nullptr;
        bool opaque = false;  // no texel can be seen through
        std::uint64_t revision = 0;
        std::uint64_t lastFrame = 0;
    };
    struct TextEntry {
        std::shared_ptr<Texture> texture;
        std::uint64_t lastFrame = 0;
    };
    struct Face {
        std::filesystem::path file;
        bool failed = false;
        std::map<int, TTF_Font*> sizes;
    };
    /// One call held for a renderer: a clear, a filled rectangle or triangles (`first`, `count`
    /// into held_), with the blending and clip it was asked with.
    struct Held {
        enum class Kind { Clear, Rect, Triangles } kind;
        SDL_Texture* texture = nullptr;
        bool blended = false;
        bool clipped = false;
        PixelRect clip, rect;
        std::uint32_t colour = 0;  // packed, for a clear or a rectangle
        std::size_t first = 0, count = 0;
    };
    void startFonts(std::vector<std::filesystem::path> fontFiles);
    /// Holds the triangles in out_ as one call, blended or not.
    void hold(SDL_Texture* texture, bool blended);
    /// Whether out_ is a veil: plain black seen through, over the whole target unclipped.
    bool veil() const;
    /// Darkens everything held so far as a veil of `alpha` (8-bit) over it would.
    void darkenHeld(std::uint8_t alpha);
    /// Draws fills stacked as fill(span) says; false when they are not such a stack.
    bool fillStack(std::span<const Fill> fills);
    /// Rows of colour from pixel row `top` down (alpha 0 where nothing is drawn) over columns
    /// x0..x1, as smoothly shaded quads.
    void shadeRows(std::span<const std::uint32_t> rows, int top, float x0, float x1);
    /// A rectangle of the bottom-left pixel space in whole pixels from the top-left.
    PixelRect fromTop(Rect pixels) const;
    /// The texture on the renderer, uploaded again when it changed; null when it cannot be.
    const Upload* upload(const Texture& texture);
    TTF_Font* font(Face& face, int pixelSize);
    /// The first face that has every character of `text` at this size (else the first that opens).
    TTF_Font* fontFor(std::string_view text, int pixelSize);

    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Raster> raster_;
    bool clipped_ = false;  // a clip rectangle is asked for (clip_), on a renderer
    PixelRect clip_;
    std::vector<Held> calls_;       // held for the renderer until submit()
    std::vector<SDL_Vertex> held_;  // their triangles' corners
    bool fontsStarted_ = false;
    std::vector<Face> faces_;
    std::unordered_map<std::uint64_t, Upload> uploads_;  // by Texture::id()
    std::map<std::tuple<std::string, int, LineAlign>, TextEntry> texts_;
    std::uint64_t frame_ = 0;
    std::vector<SDL_Vertex> out_;  // reused between calls
};

}  // namespace engine

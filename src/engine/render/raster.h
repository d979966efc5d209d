#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

struct SDL_Vertex;

namespace engine {

class Texture;
class Workers;

/// A rectangle of whole pixels, origin at the top-left, y down.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};

/// Draws triangles into a frame held in memory, on the CPU: the software target of the
/// screenshots and of windows without a GPU renderer. Its cost follows the pixels covered, and a
/// colour that varies across a triangle costs little more than a plain one.
///
/// Pixels are R, G, B, A bytes, rows from the top. A pixel is covered when its centre is inside
/// the triangle; a centre on an edge goes to one side only, so triangles that share an edge leave
/// no gap and cover no pixel twice: to the right of an upright edge and above a level one, as the
/// OpenGL renderers (whose y runs up) do, so an edge on pixel centres ends on the same row there. Colours and
/// texture coordinates are interpolated linearly across the triangle, textures sampled at the nearest texel
/// and multiplied by the colour, and the result blended over the frame by its alpha.
///
/// Drawing is gathered and done when the frame is finished (finish, or reading the pixels), or
/// started earlier by flush, by several threads at once, each on bands of rows of its own: every
/// pixel still sees the same drawing in the same order, so the picture is the same whatever the
/// number of threads. A texture drawn must stay, unchanged, until the frame is finished.
///
/// A frame drawn afresh (its first drawing fills the whole frame) that repeats the last one
/// finished, call for call (the same corners, colours, clips, and textures at the same revision)
/// and cut by flush at the same points, is not drawn again: its pixels are there already. A still
/// picture (a paused game's page) then costs only the asking.
class Raster {
public:
    /// Draws with `threads` threads (the one that finishes among them); 0: as many as the machine
    /// has cores, up to a few.
    explicit Raster(int threads = 0);
    ~Raster();
    Raster(const Raster&) = delete;
    Raster& operator=(const Raster&) = delete;

    /// Sets the frame's size in pixels (at least 1 × 1) and clears the clip; the pixels are
    /// undefined until drawn, and drawing not yet finished is dropped.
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
    /// Starts the drawing asked for so far on the other threads and returns at once, so more can
    /// be asked for while they draw (threads still on drawing started before go on to it).
    void flush();
    /// Rows of the frame as they are drawn: the first one's number and their pixels.
    using RowsDrawn = std::function<void(int firstRow, std::span<const std::uint32_t> rows)>;
    /// Does the drawing asked for since the last finish. `drawn`, when given, is handed every
    /// band of rows of the frame once it is drawn, on the thread that drew it (to copy it out
    /// while it is fresh in that core's cache); a repeated frame whose pixels were handed out
    /// before is not handed out again. False when nothing was drawn or handed out.
    bool finish(const RowsDrawn& drawn = nullptr);
    /// The next finish given `drawn` hands out every band, even of a repeated frame (whoever took
    /// them last has lost them).
    void handOutAgain() { handedOut_ = false; }
    /// The finished frame: width × height pixels of 4 bytes, rows from the top.
    const std::uint32_t* pixels() {
        finish();
        return pixels_.data();
    }

private:
    struct Step;
    /// Drawing asked for, in order: its steps and their triangles' corners.
    struct Drawing {
        std::vector<Step> steps;
        std::vector<SDL_Vertex> corners;
        bool operator==(const Drawing& other) const;
    };
    /// A frame's drawing in the parts flush cut it in; the parts and their buffers are kept from
    /// frame to frame. In a deque, so a part being drawn stays put as parts are added.
    struct Frame {
        std::deque<Drawing> parts;
        std::size_t count = 0;  // parts in use: [0, count)
        /// Starts a new, empty part after those in use.
        void open();
        void clear() { count = 0; }
    };
    /// The part being asked for.
    Drawing& asking() { return frame_.parts[frame_.count - 1]; }
    /// Whether the closed parts of this frame repeat the last frame's.
    bool repeatsSoFar();
    /// Offers the closed parts to the threads.
    void offer();
    /// Draws in `band` the parts offered that it has not drawn yet.
    void catchUp(int band);
    /// The band of rows [first, end) `band` is; empty past the last.
    std::pair<int, int> band(int band) const;
    int bands() const;
    /// Does every step of `drawing` on the rows [rowFirst, rowEnd).
    void drawRows(const Drawing& drawing, int rowFirst, int rowEnd);

    int width_ = 0, height_ = 0;
    PixelRect clip_;
    std::vector<std::uint32_t> pixels_;
    // Parts a frame is cut in at most; a flush past them is left out.
    static constexpr std::size_t kMostParts = 16;
    Frame frame_;               // asked for since the last finish; its last part still open
    Frame last_;                // the last finished frame's
    std::size_t repeated_ = 0;  // parts of frame_ known to repeat last_'s
    // The parts of frame_ the threads may draw: a fixed list, read by them while more are added.
    std::array<const Drawing*, kMostParts> offered_{};
    std::atomic<std::size_t> offeredCount_{0};
    std::vector<std::size_t> bandDrawn_;  // for each band, the offered parts drawn in it
    bool handedOut_ = false;              // the pixels as they are were handed out
    std::unique_ptr<Workers> workers_;
};

}  // namespace engine

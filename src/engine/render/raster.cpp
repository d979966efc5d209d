#include "engine/render/raster.h"

#include <SDL_render.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>

#include "engine/render/texture.h"
#include "engine/render/workers.h"

namespace engine {

namespace {
// Coordinates beyond this many pixels are cut before they become row and column numbers, so a
// point projected from just in front of the camera cannot overflow them.
constexpr float kFar = 1 << 24;
// Threads a frame is drawn with at most: past this a frame of a few thousand triangles gains
// little (at 1280 × 720, 8 threads finish a level's frame in about 1.3 ms, 12 in 0.75 ms).
constexpr int kMostThreads = 12;
// Each thread's share of the rows is cut in a few bands, taken in turn by whichever thread is
// free, so a thread given the busy ground does not hold up the others done with the sky.
constexpr int kBandsPerThread = 4;

std::uint32_t div255(std::uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

/// `r, g, b, a` (bytes) over the pixel `dst`: colour by alpha, and the frame's alpha grows as a
/// layer of glass would (the blending the GPU renderers do for alpha-blended drawing).
std::uint32_t over(std::uint32_t dst, std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    if (a >= 255) return r | g << 8 | b << 16 | 0xff000000u;
    if (a == 0) return dst;
    const std::uint32_t k = 255 - a;
    return div255(r * a + (dst & 0xff) * k) | div255(g * a + (dst >> 8 & 0xff) * k) << 8 |
           div255(b * a + (dst >> 16 & 0xff) * k) << 16 | (a + div255((dst >> 24) * k)) << 24;
}

/// A quantity interpolated linearly across a triangle: its value at the first corner and its
/// change per pixel along x and y.
struct Plane {
    // Zero when unused (a one-colour triangle's channels), so nothing reads an unset value.
    float at0 = 0, dx = 0, dy = 0;
    float x0 = 0, y0 = 0;
    float at(float x, float y) const { return at0 + dx * (x - x0) + dy * (y - y0); }
};

/// The x where an edge crosses the row centre `y`, computed from the edge's upper end, so the
/// two triangles that share an edge find the same x for it and meet without a gap or overlap.
struct Edge {
    float x, y, slope;
    Edge(const SDL_FPoint& top, const SDL_FPoint& bottom)
        : x(top.x), y(top.y), slope(bottom.y > top.y ? (bottom.x - top.x) / (bottom.y - top.y) : 0) {}
    float xAt(float row) const { return x + (row - y) * slope; }
};

/// A channel's value across a span in 16.16 fixed point: the ends are kept inside 0..255, since
/// a pixel centre just outside the exact triangle would otherwise reach past the corner colours.
struct Ramp {
    std::int32_t value, step;
    Ramp(const Plane& p, float xFirst, float xLast, float y, int count) {
        const float first = std::clamp(p.at(xFirst, y), 0.0f, 255.0f);
        const float last = std::clamp(p.at(xLast, y), 0.0f, 255.0f);
        value = static_cast<std::int32_t>(first * 65536.0f);
        step = count > 1
                   ? static_cast<std::int32_t>((last - first) * 65536.0f / static_cast<float>(count - 1))
                   : 0;
    }
    /// A channel that stays `c` along the span (a one-colour triangle's).
    explicit Ramp(std::uint8_t c) : value(std::int32_t{c} << 16), step(0) {}
    std::uint32_t next() {
        const auto out = static_cast<std::uint32_t>(value >> 16);
        value += step;
        return out;
    }
};

/// A texture's pixels: R, G, B, A bytes, rows from the top; null for plain colour.
struct Texels {
    const unsigned char* bytes = nullptr;
    int width = 0, height = 0;
};

struct Setup {
    Plane r, g, b, a, u, v;
    SDL_Color colour;  // the one colour of a triangle whose corners agree
    Texels texture;
};

std::uint32_t texel(const Setup& s, float u, float v) {
    const Texels& p = s.texture;
    const int tx = std::clamp(static_cast<int>(u), 0, p.width - 1);
    // A row on a texel boundary samples the texel above it, as a pixel centre on a level edge
    // belongs to the triangle above it: a picture at its own size then shows each texel row once.
    const int ty =
        std::clamp(p.height - 1 - static_cast<int>(static_cast<float>(p.height) - v), 0, p.height - 1);
    std::uint32_t t;
    std::memcpy(&t, p.bytes + (static_cast<std::size_t>(ty) * static_cast<std::size_t>(p.width) + tx) * 4, 4);
    return t;
}

/// One row's pixels [x0, x1) at row centre `y`, for each kind of triangle.
template <bool Textured, bool Varying>
void span(std::uint32_t* row, int x0, int x1, float y, const Setup& s) {
    const int count = x1 - x0;
    const float first = static_cast<float>(x0) + 0.5f, last = static_cast<float>(x1) - 0.5f;
    if constexpr (!Textured && !Varying) {
        const SDL_Color c = s.colour;
        if (c.a == 255) {
            std::fill(row + x0, row + x1, c.r | c.g << 8 | c.b << 16 | 0xff000000u);
        } else if (c.a > 0) {
            for (int x = x0; x < x1; ++x) row[x] = over(row[x], c.r, c.g, c.b, c.a);
        }
        return;
    }
    float u = 0, v = 0;
    if constexpr (Textured) {
        u = s.u.at(first, y);
        v = s.v.at(first, y);
        // White tints nothing (x · 255 / 255 rounds back to x): the texel goes over as it is.
        if (!Varying && s.colour.r == 255 && s.colour.g == 255 && s.colour.b == 255 && s.colour.a == 255) {
            for (int x = x0; x < x1; ++x) {
                const std::uint32_t t = texel(s, u, v);
                u += s.u.dx;
                v += s.v.dx;
                row[x] =
                    t >= 0xff000000u ? t : over(row[x], t & 0xff, t >> 8 & 0xff, t >> 16 & 0xff, t >> 24);
            }
            return;
        }
    }
    auto ramp = [&](const Plane& p, std::uint8_t c) {
        return Varying ? Ramp(p, first, last, y, count) : Ramp(c);
    };
    Ramp r = ramp(s.r, s.colour.r), g = ramp(s.g, s.colour.g), b = ramp(s.b, s.colour.b);
    if constexpr (!Textured) {
        // Opaque at every corner, so at every pixel: the colours replace the frame's.
        if (s.a.dx == 0 && s.a.dy == 0 && s.a.at0 >= 255) {
            for (int x = x0; x < x1; ++x) row[x] = r.next() | g.next() << 8 | b.next() << 16 | 0xff000000u;
            return;
        }
    }
    Ramp a = ramp(s.a, s.colour.a);
    for (int x = x0; x < x1; ++x) {
        std::uint32_t cr = r.next(), cg = g.next(), cb = b.next(), ca = a.next();
        if constexpr (Textured) {
            const std::uint32_t t = texel(s, u, v);
            u += s.u.dx;
            v += s.v.dx;
            cr = div255(cr * (t & 0xff));
            cg = div255(cg * (t >> 8 & 0xff));
            cb = div255(cb * (t >> 16 & 0xff));
            ca = div255(ca * (t >> 24));
        }
        row[x] = over(row[x], cr, cg, cb, ca);
    }
}

using SpanFunction = void (*)(std::uint32_t*, int, int, float, const Setup&);

bool sameColour(SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

/// Where a step draws: the frame, and the part of it the step may change (its clip, cut to the
/// rows being drawn).
struct Target {
    std::uint32_t* pixels;
    int width;
    PixelRect clip;
};

/// The rows [first, end) whose centres lie between `top` and `bottom`, cut to `clip`.
std::pair<int, int> rowsBetween(float top, float bottom, const PixelRect& clip) {
    return {std::max(clip.y, static_cast<int>(std::floor(top - 0.5f)) + 1),
            std::min(clip.y + clip.height, static_cast<int>(std::floor(bottom - 0.5f)) + 1)};
}

void triangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, const Texels& texture,
              const Target& target) {
    // Corners from the top down (and left to right on a level), so every edge is walked from the
    // same end in each triangle that has it.
    std::array<SDL_Vertex, 3> v{a, b, c};
    // Left at once when it misses the rows being drawn, as most do in a band of a few rows.
    float top = kFar, bottom = -kFar;
    for (SDL_Vertex& corner : v) {
        corner.position.x = std::clamp(corner.position.x, -kFar, kFar);
        corner.position.y = std::clamp(corner.position.y, -kFar, kFar);
        top = std::min(top, corner.position.y);
        bottom = std::max(bottom, corner.position.y);
    }
    const PixelRect& clip = target.clip;
    if (const auto [first, end] = rowsBetween(top, bottom, clip); first >= end) return;
    auto above = [](const SDL_Vertex& p, const SDL_Vertex& q) {
        return p.position.y < q.position.y || (p.position.y == q.position.y && p.position.x < q.position.x);
    };
    std::sort(v.begin(), v.end(), above);
    const SDL_FPoint p0 = v[0].position, p1 = v[1].position, p2 = v[2].position;
    const float area = (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y);
    // Also refuses corners that are not numbers.
    if (!(std::abs(area) > 1e-6f)) return;

    const auto [rowFirst, rowEnd] = rowsBetween(p0.y, p2.y, clip);
    if (rowFirst >= rowEnd) return;

    Setup s;
    // Divided by the area rather than multiplied by its inverse: a picture drawn at its own size
    // then steps exactly one texel a pixel in both triangles of its quad, where a rounded inverse
    // would make them pick different texels on a row that falls on texel boundaries.
    auto plane = [&](float a0, float a1, float a2) {
        return Plane{a0, ((a1 - a0) * (p2.y - p0.y) - (a2 - a0) * (p1.y - p0.y)) / area,
                     ((a2 - a0) * (p1.x - p0.x) - (a1 - a0) * (p2.x - p0.x)) / area, p0.x, p0.y};
    };
    const bool varying = !sameColour(v[0].color, v[1].color) || !sameColour(v[0].color, v[2].color);
    s.colour = v[0].color;
    if (varying) {
        s.r = plane(v[0].color.r, v[1].color.r, v[2].color.r);
        s.g = plane(v[0].color.g, v[1].color.g, v[2].color.g);
        s.b = plane(v[0].color.b, v[1].color.b, v[2].color.b);
        s.a = plane(v[0].color.a, v[1].color.a, v[2].color.a);
    }
    const bool textured = texture.bytes != nullptr;
    if (textured) {
        s.texture = texture;
        const auto w = static_cast<float>(texture.width), h = static_cast<float>(texture.height);
        s.u = plane(v[0].tex_coord.x * w, v[1].tex_coord.x * w, v[2].tex_coord.x * w);
        s.v = plane(v[0].tex_coord.y * h, v[1].tex_coord.y * h, v[2].tex_coord.y * h);
    }
    const SpanFunction draw = textured ? (varying ? span<true, true> : span<true, false>)
                                       : (varying ? span<false, true> : span<false, false>);

    const Edge longEdge(p0, p2), upper(p0, p1), lower(p1, p2);
    const int clipEnd = clip.x + clip.width;
    for (int row = rowFirst; row < rowEnd; ++row) {
        const float y = static_cast<float>(row) + 0.5f;
        const float xa = longEdge.xAt(y), xb = y < p1.y ? upper.xAt(y) : lower.xAt(y);
        // Cut to the clip first: an edge nearly level can cross the row far outside the frame.
        const float left = std::max(std::min(xa, xb), static_cast<float>(clip.x) - 1);
        const float right = std::min(std::max(xa, xb), static_cast<float>(clipEnd) + 1);
        const int x0 = std::max(clip.x, static_cast<int>(std::ceil(left - 0.5f)));
        const int x1 = std::min(clipEnd, static_cast<int>(std::ceil(right - 0.5f)));
        if (x0 < x1)
            draw(target.pixels + static_cast<std::size_t>(row) * static_cast<std::size_t>(target.width), x0,
                 x1, y, s);
    }
}
}  // namespace

/// A fill, or the triangles of one drawTriangles, as asked for.
struct Raster::Step {
    PixelRect clip;                      // the clip it was asked under; a fill's own rectangle cut to it
    int rowFirst = 0, rowEnd = 0;        // the rows it can reach
    std::uint32_t first = 0, count = 0;  // its corners in the drawing's; none for a fill
    std::uint32_t rgba = 0;              // a fill's colour
    Texels texture;
    // Which picture, as it was: another one may come to lie at the same address.
    std::uint64_t textureId = 0, textureRevision = 0;

    bool operator==(const Step& o) const {
        return clip.x == o.clip.x && clip.y == o.clip.y && clip.width == o.clip.width &&
               clip.height == o.clip.height && rowFirst == o.rowFirst && rowEnd == o.rowEnd &&
               first == o.first && count == o.count && rgba == o.rgba && texture.bytes == o.texture.bytes &&
               textureId == o.textureId && textureRevision == o.textureRevision;
    }
};

bool Raster::Drawing::operator==(const Drawing& o) const {
    // SDL_Vertex has no padding: its bytes are its corner.
    return steps == o.steps && corners.size() == o.corners.size() &&
           (corners.empty() ||
            std::memcmp(corners.data(), o.corners.data(), corners.size() * sizeof(SDL_Vertex)) == 0);
}

void Raster::Frame::open() {
    if (count == parts.size()) parts.emplace_back();
    Drawing& part = parts[count++];
    part.steps.clear();
    part.corners.clear();
}

Raster::Raster(int threads)
    : workers_(std::make_unique<Workers>(
          (threads > 0 ? threads
                       : std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMostThreads)) -
          1)) {
    frame_.open();
}

Raster::~Raster() {
    // Not a thread still drawing into a frame that is going.
    workers_->wait();
}

void Raster::resize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    workers_->wait();
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
    frame_.clear();
    frame_.open();
    last_.clear();
    offeredCount_.store(0, std::memory_order_relaxed);
    bandDrawn_.assign(static_cast<std::size_t>(bands()), 0);
    repeated_ = 0;
    handedOut_ = false;
    setClip(nullptr);
}

void Raster::setClip(const PixelRect* pixels) {
    if (!pixels) {
        clip_ = {0, 0, width_, height_};
        return;
    }
    const int x0 = std::clamp(pixels->x, 0, width_), y0 = std::clamp(pixels->y, 0, height_);
    const int x1 = std::clamp(pixels->x + pixels->width, x0, width_);
    const int y1 = std::clamp(pixels->y + pixels->height, y0, height_);
    clip_ = {x0, y0, x1 - x0, y1 - y0};
}

void Raster::fill(PixelRect pixels, std::uint32_t rgba) {
    const int x0 = std::max(pixels.x, clip_.x), y0 = std::max(pixels.y, clip_.y);
    const int x1 = std::min(pixels.x + pixels.width, clip_.x + clip_.width);
    const int y1 = std::min(pixels.y + pixels.height, clip_.y + clip_.height);
    if (x0 >= x1 || y0 >= y1) return;
    Step step;
    step.clip = {x0, y0, x1 - x0, y1 - y0};
    step.rowFirst = y0;
    step.rowEnd = y1;
    step.rgba = rgba;
    asking().steps.push_back(step);
}

void Raster::drawTriangles(std::span<const SDL_Vertex> vertices, const Texture* texture) {
    const std::size_t count = vertices.size() / 3 * 3;
    if (count == 0) return;
    // The rows the triangles reach, from their corners' heights (those that are not numbers left out).
    float top = kFar, bottom = -kFar;
    for (std::size_t i = 0; i < count; ++i) {
        const float y = std::clamp(vertices[i].position.y, -kFar, kFar);
        if (y < top) top = y;
        if (y > bottom) bottom = y;
    }
    const auto [rowFirst, rowEnd] = rowsBetween(top, bottom, clip_);
    if (rowFirst >= rowEnd) return;
    Drawing& drawing = asking();
    Step step;
    step.clip = clip_;
    step.rowFirst = rowFirst;
    step.rowEnd = rowEnd;
    step.first = static_cast<std::uint32_t>(drawing.corners.size());
    step.count = static_cast<std::uint32_t>(count);
    // Read now, on the thread that asks: a picture is decoded when its pixels are first read.
    if (texture && texture->width() > 0 && texture->height() > 0) {
        step.texture = {texture->pixels().data(), texture->width(), texture->height()};
        step.textureId = texture->id();
        step.textureRevision = texture->revision();
    }
    drawing.corners.insert(drawing.corners.end(), vertices.begin(),
                           vertices.begin() + static_cast<std::ptrdiff_t>(count));
    drawing.steps.push_back(step);
}

int Raster::bands() const {
    return std::min(height_, workers_->threads() * kBandsPerThread);
}

std::pair<int, int> Raster::band(int band) const {
    const int rowsPerBand = (height_ + bands() - 1) / bands();
    return {std::min(height_, band * rowsPerBand), std::min(height_, (band + 1) * rowsPerBand)};
}

bool Raster::repeatsSoFar() {
    const std::size_t closed = frame_.count - 1;
    if (closed > last_.count || frame_.parts[0].steps.empty()) return false;
    // Drawn afresh: every pixel is set before anything is blended, so the picture owes nothing
    // to the frame before.
    const Step& first = frame_.parts[0].steps.front();
    if (first.count != 0 || first.clip.x != 0 || first.clip.y != 0 || first.clip.width != width_ ||
        first.clip.height != height_)
        return false;
    while (repeated_ < closed && frame_.parts[repeated_] == last_.parts[repeated_]) ++repeated_;
    return repeated_ == closed;
}

void Raster::offer() {
    const std::size_t closed = frame_.count - 1;
    for (std::size_t p = offeredCount_.load(std::memory_order_relaxed); p < closed; ++p)
        offered_[p] = &frame_.parts[p];
    offeredCount_.store(closed, std::memory_order_release);
}

void Raster::catchUp(int band) {
    const auto [first, end] = this->band(band);
    std::size_t& drawn = bandDrawn_[static_cast<std::size_t>(band)];
    // Parts offered while the band is being drawn are drawn in it too, in turn.
    for (std::size_t offered = offeredCount_.load(std::memory_order_acquire); drawn < offered;
         offered = offeredCount_.load(std::memory_order_acquire))
        while (drawn < offered) drawRows(*offered_[drawn++], first, end);
}

void Raster::flush() {
    if (asking().steps.empty() || frame_.count == kMostParts) return;
    frame_.open();
    // Held back while the frame repeats the last one: it may need no drawing at all.
    if (repeatsSoFar()) return;
    offer();
    // Bands still being drawn take the new part up as they go; a band done before it came gets it
    // at the next start or at the finish.
    if (!workers_->busy()) workers_->start(bands(), [this](int band) { catchUp(band); });
}

bool Raster::finish(const RowsDrawn& drawn) {
    workers_->wait();
    if (!asking().steps.empty()) frame_.open();
    const std::size_t closed = frame_.count - 1;
    if (closed == 0) return false;
    const bool repeat = repeatsSoFar() && closed == last_.count;
    const bool handOut = drawn && !(repeat && handedOut_);
    if (!repeat) offer();
    if (!repeat || handOut)
        workers_->run(bands(), [&](int part) {
            catchUp(part);
            const auto [first, end] = band(part);
            const std::size_t at = static_cast<std::size_t>(first) * static_cast<std::size_t>(width_);
            if (handOut && first < end)
                drawn(first, {pixels_.data() + at, static_cast<std::size_t>(end - first) * width_});
        });
    handedOut_ = handOut || (repeat && handedOut_);
    // The open part is empty: it goes last in the frame kept, and opens the next frame again.
    std::swap(frame_, last_);
    last_.count = closed;
    frame_.clear();
    frame_.open();
    offeredCount_.store(0, std::memory_order_relaxed);
    std::fill(bandDrawn_.begin(), bandDrawn_.end(), 0);
    repeated_ = 0;
    return !repeat || handOut;
}

void Raster::drawRows(const Drawing& drawing, int rowFirst, int rowEnd) {
    for (const Step& step : drawing.steps) {
        const int first = std::max(rowFirst, step.rowFirst), end = std::min(rowEnd, step.rowEnd);
        if (first >= end) continue;
        const Target target{pixels_.data(), width_, {step.clip.x, first, step.clip.width, end - first}};
        if (step.count == 0) {
            for (int y = first; y < end; ++y) {
                std::uint32_t* row =
                    pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
                std::fill(row + step.clip.x, row + step.clip.x + step.clip.width, step.rgba);
            }
            continue;
        }
        for (std::uint32_t i = step.first; i < step.first + step.count; i += 3)
            triangle(drawing.corners[i], drawing.corners[i + 1], drawing.corners[i + 2], step.texture,
                     target);
    }
}

}  // namespace engine

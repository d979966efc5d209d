#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "engine/render/painter.h"

namespace engine {

/// Triangles given in the order they are to be drawn, gathered into as few draw calls as the
/// picture allows: each call is one picture, and on a software GL driver the calls, not the
/// triangles, are what a frame of many small pieces pays for. A triangle joins an earlier call of
/// its picture (and of its opacity, which decides blending) when no triangle queued since then
/// has a pixel in common with it, so the frame comes out as if each were drawn in turn.
class DrawBatches {
public:
    /// Empties the calls; their buffers are kept for the next frame.
    void clear();
    /// Queues a triangle after those added before; `texture` null is plain colour.
    void add(const std::array<Vertex2D, 3>& triangle, const Texture* texture);
    /// Draws the calls in order.
    void draw(Painter& painter) const;
    std::size_t calls() const { return used_; }

private:
    /// Pixel bounds of a triangle or of a whole call, edges included.
    struct Box {
        float x0, y0, x1, y1;
        bool overlaps(const Box& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
    };
    struct Batch {
        const Texture* texture = nullptr;
        bool opaque = false;
        Box bounds{};
        std::vector<Box> boxes;  // one per triangle
        std::vector<Vertex2D> vertices;
    };
    std::vector<Batch> batches_;
    std::size_t used_ = 0;
};

}  // namespace engine

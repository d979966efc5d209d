#include "engine/render/draw_batches.h"

#include <algorithm>

namespace engine {

namespace {
// Calls looked back through for one of the triangle's kind: enough for the few pictures of a
// level interleaved by depth, and a bound on the work for a frame of many calls.
constexpr std::size_t kLookBack = 24;
}  // namespace

void DrawBatches::clear() {
    used_ = 0;
}

void DrawBatches::add(const std::array<Vertex2D, 3>& triangle, const Texture* texture) {
    Box box{triangle[0].position.x, triangle[0].position.y, triangle[0].position.x, triangle[0].position.y};
    bool opaque = true;
    for (const Vertex2D& v : triangle) {
        box = {std::min(box.x0, v.position.x), std::min(box.y0, v.position.y), std::max(box.x1, v.position.x),
               std::max(box.y1, v.position.y)};
        opaque = opaque && v.color.a >= 1;
    }
    // The latest call of the same kind takes it, unless a call queued since has a triangle that
    // may share a pixel with it.
    std::size_t target = used_;
    for (std::size_t back = 0; back < std::min(kLookBack, used_); ++back) {
        const Batch& batch = batches_[used_ - 1 - back];
        if (batch.texture == texture && batch.opaque == opaque) {
            target = used_ - 1 - back;
            break;
        }
        if (batch.bounds.overlaps(box) && std::any_of(batch.boxes.begin(), batch.boxes.end(),
                                                      [&](const Box& b) { return b.overlaps(box); }))
            break;
    }
    if (target == used_) {
        if (used_ == batches_.size()) batches_.emplace_back();
        Batch& fresh = batches_[used_++];
        fresh.texture = texture;
        fresh.opaque = opaque;
        fresh.bounds = box;
        fresh.boxes.clear();
        fresh.vertices.clear();
    }
    Batch& batch = batches_[target];
    batch.bounds = {std::min(batch.bounds.x0, box.x0), std::min(batch.bounds.y0, box.y0),
                    std::max(batch.bounds.x1, box.x1), std::max(batch.bounds.y1, box.y1)};
    batch.boxes.push_back(box);
    batch.vertices.insert(batch.vertices.end(), triangle.begin(), triangle.end());
}

void DrawBatches::draw(Painter& painter) const {
    for (std::size_t i = 0; i < used_; ++i) painter.drawTriangles(batches_[i].vertices, batches_[i].texture);
}

}  // namespace engine

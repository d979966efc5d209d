#include "level/confetti_fall.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/ui/ui.h"

namespace {

// The canvas's design width, for a page drawn without one.
constexpr float kDesignHalfWidth = 640;
// A fluttering piece is never thinner than this of its height, so it never blinks out.
constexpr float kEdgeOn = 0.15f;

/// A number in [0, 1) fixed by a piece and a draw, so every run scatters the pieces alike.
float scatter(std::size_t piece, std::uint32_t draw) {
    std::uint32_t h = static_cast<std::uint32_t>(piece) * 0x9e3779b9u + draw * 0x85ebca6bu + 0x27d4eb2fu;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    return static_cast<float>(h >> 8) / static_cast<float>(1u << 24);
}

}  // namespace

void ConfettiFall::awake() {
    std::vector<engine::Object*> looks;
    for (std::size_t i = 0; i < object().childCount(); ++i)
        if (object().child(i).getComponent<engine::RectLayout>()) looks.push_back(&object().child(i));
    if (looks.empty()) return;
    const std::size_t total = std::max(looks.size(), static_cast<std::size_t>(std::max(count, 0)));
    for (std::size_t i = 0; i < total; ++i) {
        engine::Object* piece =
            i < looks.size() ? looks[i] : &engine().instantiate(*looks[i % looks.size()], &object());
        // Lanes spaced evenly and shaken a little, so the shower has no gaps and no rows.
        const float lane = -1 + 2 * (static_cast<float>(i) + scatter(i, 0)) / static_cast<float>(total);
        // A strip or a square, each its own.
        const engine::Vec3 look = piece->transform().localScale();
        const engine::Vec3 scale{look.x * (0.6f + 0.6f * scatter(i, 1)),
                                 look.y * (0.9f + 0.5f * scatter(i, 2)), look.z};
        pieces_.push_back({piece, lane, scatter(i, 3), 1 + 0.6f * scatter(i, 4), 1 + scatter(i, 5),
                           engine::kPi * 2 * scatter(i, 6), scale});
    }
}

void ConfettiFall::onEnable() {
    elapsed_ = 0;
    place();
}

float ConfettiFall::halfWidth() const {
    const auto* canvas = object().getComponentInParent<engine::Canvas>();
    return canvas ? 0.5f * canvas->size().x : kDesignHalfWidth;
}

void ConfettiFall::update() {
    elapsed_ += time().deltaTime();
    place();
}

void ConfettiFall::place() {
    const float span = top - bottom;
    if (span <= 0) return;
    const float half = halfWidth();
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        const Piece& p = pieces_[i];
        auto* layout = p.object->getComponent<engine::RectLayout>();
        if (!layout) continue;
        const float fallen = std::fmod(p.start * span + fallSpeed * p.speed * elapsed_, span);
        const float x = p.lane * half + swayWidth * std::sin(p.phase + 2.3f * elapsed_);
        layout->setAnchoredPosition({x, top - fallen});
        const float turn = (i % 2 ? 1.0f : -1.0f) * spinSpeed * p.speed;
        p.object->transform().setLocalEulerAngles({0, 0, p.phase * engine::kRadToDeg + turn * elapsed_});
        const float flutter = std::abs(std::cos(p.phase + flipSpeed * p.flip * engine::kDegToRad * elapsed_));
        p.object->transform().setLocalScale(
            {p.scale.x, p.scale.y * (kEdgeOn + (1 - kEdgeOn) * flutter), p.scale.z});
    }
}

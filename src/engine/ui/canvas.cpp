/*
 * Relates canvas units to screen pixels through one scale factor, worked out from the current
 * screen size on each call, so no cached value goes stale after a resize. While enabled, the
 * canvas is registered with the Ui, if the engine has one.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"

namespace engine {

Vec2 Canvas::screenSize() const {
    if (Render* r = engine().find<Render>())
        return {static_cast<float>(r->screenWidth()), static_cast<float>(r->screenHeight())};
    // Lets layout work without a renderer.
    return {1280, 720};
}

float Canvas::scaleFactor() const {
    Vec2 screen = screenSize();
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    // Blending in log space keeps the scale between the two ratios geometrically, so width and
    // height count alike at match 0.5.
    float byWidth = std::log2(screen.x / referenceResolution.x);
    float byHeight = std::log2(screen.y / referenceResolution.y);
    // With ratios 2 and 0.5 the logs are 1 and -1, so match 0.5 gives scale 1, where a plain
    // average would give 1.25.
    return std::exp2(lerp(byWidth, byHeight, clamp01(matchWidthOrHeight)));
}

Vec2 Canvas::size() const {
    return screenSize() / scaleFactor();
}

Rect Canvas::localRect() const {
    Vec2 s = size();
    return {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
}

// Centring at half the size puts the bottom-left corner at the world origin, which toScreen()
// relies on: it multiplies by the scale and adds no offset.
void Canvas::placeOnScreen() {
    Vec2 s = size();
    transform().setPosition({s.x * 0.5f, s.y * 0.5f, 0});
    transform().setRotation(Quat::identity());
    transform().setLocalScale({1, 1, 1});
}

Vec2 Canvas::toScreen(Vec3 world) const {
    float scale = scaleFactor();
    return {world.x * scale, world.y * scale};
}

void Canvas::awake() {
    placeOnScreen();
}

void Canvas::onEnable() {
    if (Ui* ui = engine().find<Ui>()) ui->addCanvas(*this);
}

void Canvas::onDisable() {
    if (Ui* ui = engine().find<Ui>()) ui->removeCanvas(*this);
}

}  // namespace engine

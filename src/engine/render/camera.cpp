/*
 * Converts points between world, view and pixel coordinates, and keeps the camera on the
 * renderer's list while it is enabled. Outwards, worldToView feeds Projection::toScreen;
 * backwards, viewUnder undoes that projection for a pixel and its callers carry the result into
 * the world. Nothing is cached, so a changed field or screen size counts from the next call.
 */
#include "engine/render/camera.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/render_system.h"

namespace engine {

namespace {
constexpr int kDefaultWidth = 1280;
constexpr int kDefaultHeight = 720;
}  // namespace

Render* Camera::render() const {
    return engine().find<Render>();
}

Rect Camera::pixelRect() const {
    Render* r = render();
    float w = static_cast<float>(r ? r->screenWidth() : kDefaultWidth);
    float h = static_cast<float>(r ? r->screenHeight() : kDefaultHeight);
    return {viewportPosition.x * w, viewportPosition.y * h, viewportSize.x * w, viewportSize.y * h};
}

float Camera::aspect() const {
    Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Vec3 Camera::worldToView(Vec3 world) const {
    return transform().rotation().inverse() * (world - transform().position());
}

Projection Camera::projection() const {
    return {pixelRect(), orthographic, orthographicSize, std::tan(fieldOfView * 0.5f * kDegToRad)};
}

Vec3 Camera::viewUnder(Vec2 screen) const {
    Projection p = projection();
    const Rect& r = p.viewport;
    // Pixels become -1 to 1 across the viewport: y = 540 in one 720 pixels high gives 0.5, which
    // at a 60 degree field of view is about 0.29 on the plane z = 1. An empty viewport gives 0
    // instead of a division by zero.
    float nx = r.width > 0 ? (screen.x - r.x) / r.width * 2 - 1 : 0;
    float ny = r.height > 0 ? (screen.y - r.y) / r.height * 2 - 1 : 0;
    if (orthographic) return {nx * orthographicSize * p.aspect(), ny * orthographicSize, 0};
    return {nx * p.tanHalfFov * p.aspect(), ny * p.tanHalfFov, 1};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    return projection().toScreen(worldToView(world));
}

Ray Camera::screenPointToRay(Vec2 screen) const {
    Quat rot = transform().rotation();
    Vec3 pos = transform().position();
    Vec3 v = viewUnder(screen);
    if (orthographic) return {pos + rot * Vec3{v.x, v.y, nearClip}, rot * Vec3{0, 0, 1}};
    // v has z = 1, so v * nearClip lies exactly on the near plane.
    return {pos + rot * (v * nearClip), (rot * v).normalized()};
}

Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
    Vec3 v = viewUnder({screen.x, screen.y});
    Vec3 view = orthographic ? Vec3{v.x, v.y, screen.z} : v * screen.z;
    return transform().position() + transform().rotation() * view;
}

void Camera::onEnable() {
    if (Render* r = render()) r->addCamera(*this);
}

void Camera::onDisable() {
    if (Render* r = render()) r->removeCamera(*this);
}

}  // namespace engine

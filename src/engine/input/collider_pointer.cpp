#include "engine/input/input.h"
#include "engine/physics3d/physics3d.h"
#include "engine/render/render.h"

namespace engine {

PointerHandler colliderPointerHandler(Engine& engine) {
    return [&engine](const PointerState& pointer) {
        Physics3D* physics = engine.find<Physics3D>();
        const Render* render = engine.find<Render>();
        if (!physics || !render) return;
        const std::vector<Camera*>& cameras = render->cameras();
        if (pointer.wentUp) {
            // The release goes to whatever got the press, so any camera's ray will do.
            const Camera* camera = render->mainCamera();
            if (!camera && !cameras.empty()) camera = cameras.back();
            if (camera) physics->pointerUp(camera->screenPointToRay(pointer.position));
            return;
        }
        // On-screen buttons have a camera of their own drawn over the scene's: the press belongs to
        // the topmost camera under the pointer that shows a collider of its layers there.
        for (auto it = cameras.rbegin(); it != cameras.rend(); ++it) {
            const Camera& camera = **it;
            if (!camera.pixelRect().contains(pointer.position)) continue;
            const Ray ray = camera.screenPointToRay(pointer.position);
            if (!physics->raycast(ray, Physics3D::kUnlimited, camera.cullingMask)) continue;
            physics->pointerDown(ray);
            return;
        }
    };
}

}  // namespace engine

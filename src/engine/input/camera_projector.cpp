#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/render/render.h"

namespace engine {

ScreenProjector cameraProjector(Engine& engine) {
    return [&engine](const Object& object) -> std::optional<Vec2> {
        const Render* render = engine.find<Render>();
        if (!render) return std::nullopt;
        // The camera drawn last over the object's layer is the one the player sees it through.
        const std::vector<Camera*>& cameras = render->cameras();
        for (auto it = cameras.rbegin(); it != cameras.rend(); ++it) {
            if (!(*it)->drawsLayer(object.layer())) continue;
            const Vec3 screen = (*it)->worldToScreenPoint(object.transform().position());
            if (screen.z <= 0) return std::nullopt;  // behind that camera
            return Vec2{screen.x, screen.y};
        }
        return std::nullopt;
    };
}

}  // namespace engine

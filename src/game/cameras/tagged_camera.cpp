/*
 * Both lookups take the tagged objects in the order the engine lists them and pass over those
 * without a camera.
 */
#include "cameras/tagged_camera.h"

namespace game {

engine::Camera* taggedCamera(const engine::Engine& engine, std::string_view tag) {
    for (engine::Object* object : engine.findAllWithTag(tag))
        if (auto* camera = object->getComponent<engine::Camera>()) return camera;
    return nullptr;
}

engine::Camera* enabledTaggedCamera(const engine::Engine& engine, std::string_view tag) {
    // A disabled camera does not end the search, so a later enabled one is found.
    for (engine::Object* object : engine.findAllWithTag(tag))
        if (auto* camera = object->getComponent<engine::Camera>(); camera && camera->isActiveAndEnabled())
            return camera;
    return nullptr;
}

}  // namespace game

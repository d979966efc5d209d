/*
 * Enabling lists the renderer with the Render subsystem and disabling takes it off; without that
 * subsystem, both do nothing.
 */
#include "engine/render/renderer.h"

#include "engine/core/engine.h"
#include "engine/render/render_system.h"

namespace engine {

void Renderer::onEnable() {
    if (Render* r = engine().find<Render>()) r->addRenderer(*this);
}

void Renderer::onDisable() {
    if (Render* r = engine().find<Render>()) r->removeRenderer(*this);
}

}  // namespace engine

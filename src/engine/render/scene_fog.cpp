/*
 * Copies the component's values into Render's fog on enabling, so later edits to its fields wait
 * for the next enable.
 */
#include "engine/render/scene_fog.h"

#include "engine/core/engine.h"
#include "engine/render/render_system.h"

namespace engine {

void SceneFog::onEnable() {
    if (Render* r = engine().find<Render>()) r->fog() = {true, colour, start, end};
}

void SceneFog::onDisable() {
    if (Render* r = engine().find<Render>()) r->fog().enabled = false;
}

}  // namespace engine

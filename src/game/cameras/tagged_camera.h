#pragma once

#include <string_view>

#include "engine/core/core.h"
#include "engine/render/render.h"

namespace game {

/// The camera on the first active object with `tag`, enabled or not; null when there is none.
engine::Camera* taggedCamera(const engine::Engine& engine, std::string_view tag);
/// The first enabled camera on an active object with `tag`; null when there is none.
engine::Camera* enabledTaggedCamera(const engine::Engine& engine, std::string_view tag);

}  // namespace game

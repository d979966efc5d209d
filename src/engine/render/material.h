#pragma once

#include <memory>
#include <string>

#include "engine/core/asset.h"
#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace engine {

/// How a surface looks: a colour and an optional picture. Renderers share materials; changing
/// a material's `mainTexture` changes every renderer that uses it (outfit swaps rely on this).
class Material : public Asset {
public:
    using Asset::Asset;
    Material(std::string name, Color color, std::shared_ptr<Texture> texture = nullptr)
        : Asset(std::move(name)), color(color), mainTexture(std::move(texture)) {}

    Color color;
    /// Multiplied with `color`; null draws the colour alone.
    std::shared_ptr<Texture> mainTexture;
};

}  // namespace engine

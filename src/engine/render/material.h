#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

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

/// Reads the materials file (content/materials.json) into `assets`, so scene fields can name them:
///
///   {"materials": [{"name": "ButtonPressed", "color": [0.9, 0.2, 0.1, 1], "texture": "switch_on"}]}
///
/// `color` (3 or 4 numbers from 0 to 1) is white and `texture` (a texture already in `assets`)
/// none when left out. Textures must be loaded first. Returns how many were added; a missing file
/// adds none. A bad file throws DataError "FILE: materials[2].color: what is wrong" and adds none.
int loadMaterials(AssetLibrary& assets, const std::filesystem::path& file);
/// As loadMaterials, from the file's text; `file` names it in errors.
int readMaterials(AssetLibrary& assets, std::string_view text, const std::string& file);

}  // namespace engine

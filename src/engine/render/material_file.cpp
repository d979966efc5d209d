/*
 * Turns the materials file into Material assets. loadMaterials reads the text and passes it to
 * readMaterials, which checks one entry after another and throws a DataError naming the file and
 * the field at the first problem. Finished materials wait in a local list and reach the library
 * only after the last entry has passed.
 */
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/scene.h"
#include "engine/render/material.h"

namespace engine {
namespace {

using Json = nlohmann::json;

[[noreturn]] void fail(const std::string& file, const std::string& where, const std::string& what) {
    throw DataError(file + ": " + where + ": " + what);
}

// Alpha starts at 1, so three numbers give an opaque colour: [0.9, 0.2, 0.1] reads as (0.9, 0.2,
// 0.1, 1).
Color readColor(const Json& value, const std::string& file, const std::string& where) {
    if (!value.is_array() || value.size() < 3 || value.size() > 4)
        fail(file, where, "must be 3 or 4 numbers from 0 to 1");
    float c[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number()) fail(file, where, "must be 3 or 4 numbers from 0 to 1");
        c[i] = value[i].get<float>();
        // Written as a negated range test so that NaN, which fails every comparison, is refused
        // too.
        if (!(c[i] >= 0 && c[i] <= 1)) fail(file, where, "must be 3 or 4 numbers from 0 to 1");
    }
    return {c[0], c[1], c[2], c[3]};
}

}  // namespace

int loadMaterials(AssetLibrary& assets, const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that exists but cannot be opened also ends here and counts as missing.
    if (!in) return 0;
    std::ostringstream text;
    text << in.rdbuf();
    return readMaterials(assets, text.str(), file.string());
}

int readMaterials(AssetLibrary& assets, std::string_view text, const std::string& file) {
    // The false turns off the parser's exceptions; bad text comes back as a discarded value, which
    // is then reported as a DataError like the other faults.
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) throw DataError(file + ": not valid JSON");
    if (!root.is_object() || !root.contains("materials") || !root["materials"].is_array())
        throw DataError(file + ": must hold {\"materials\": [...]}");
    // Checked whole before any is added, so a bad file leaves the library as it was.
    std::vector<std::shared_ptr<Material>> read;
    const Json& list = root["materials"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string where = "materials[" + std::to_string(i) + "]";
        const Json& entry = list[i];
        if (!entry.is_object()) fail(file, where, "must be an object");
        // Unknown keys are refused so that a misspelling such as "colour" is reported instead of
        // quietly leaving the material white.
        for (const auto& [key, value] : entry.items())
            if (key != "name" && key != "color" && key != "texture")
                fail(file, where + "." + key, "unknown field");
        if (!entry.contains("name") || !entry["name"].is_string() || entry["name"].get<std::string>().empty())
            fail(file, where + ".name", "must be a name");
        const std::string name = entry["name"].get<std::string>();
        // Compares only with earlier entries of this file; names already in the library are not
        // looked at.
        for (const auto& earlier : read)
            if (earlier->name() == name) fail(file, where + ".name", "'" + name + "' is named twice");
        Color color{1, 1, 1, 1};
        if (entry.contains("color")) color = readColor(entry["color"], file, where + ".color");
        std::shared_ptr<Texture> texture;
        if (entry.contains("texture")) {
            if (!entry["texture"].is_string()) fail(file, where + ".texture", "must be a texture name");
            const std::string textureName = entry["texture"].get<std::string>();
            // Looked up now and held by the material, so a texture added to the library later is
            // not picked up.
            texture = assets.find<Texture>(textureName);
            if (!texture) fail(file, where + ".texture", "unknown texture '" + textureName + "'");
        }
        read.push_back(std::make_shared<Material>(name, color, std::move(texture)));
    }
    for (auto& material : read) assets.add(std::move(material));
    return static_cast<int>(list.size());
}

}  // namespace engine

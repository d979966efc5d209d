#pragma once
// Small builders for the objects of the levels prefab, shared by the files that write its parts.

#include <nlohmann/json.hpp>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace game::trackjson {

using Json = nlohmann::ordered_json;
using engine::Color;
using engine::Vec2;

/// Rounded to a thousandth, so the file stays short and reads the same on every machine.
inline double r3(float v) {
    double rounded = std::round(static_cast<double>(v) * 1000) / 1000;
    return rounded == 0 ? 0.0 : rounded;  // no "-0"
}
inline Json vec(std::initializer_list<float> values) {
    Json out = Json::array();
    for (float v : values) out.push_back(r3(v));
    return out;
}
inline Json colour(Color c) {
    return vec({c.r, c.g, c.b, c.a});
}
inline Json points(const std::vector<Vec2>& pts) {
    Json out = Json::array();
    for (Vec2 p : pts) out.push_back(vec({p.x, p.y}));
    return out;
}

inline Json object(const std::string& name, Vec2 at = {}, float z = 0) {
    Json o;
    o["name"] = name;
    if (at.x != 0 || at.y != 0 || z != 0) o["position"] = vec({at.x, at.y, z});
    return o;
}
inline void add(Json& o, const char* key, Json value) {
    o[key].push_back(std::move(value));
}
inline Json box2D(Vec2 size, Vec2 offset = {}) {
    Json c = {{"type", "BoxCollider2D"}, {"isTrigger", true}, {"size", vec({size.x, size.y})}};
    if (offset.x != 0 || offset.y != 0) c["offset"] = vec({offset.x, offset.y});
    return c;
}
inline Json boxMesh(engine::Vec3 size, Color c) {
    return {{"type", "MeshRenderer"},
            {"shape", "Box"},
            {"size", vec({size.x, size.y, size.z})},
            {"color", colour(c)}};
}

}  // namespace game::trackjson

#pragma once

#include <nlohmann/json.hpp>

#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/core.h"

namespace game {

/// Reads the fields of one JSON object, naming the file and the object's place in errors.
class TrackReader {
public:
    TrackReader(const nlohmann::json& object, std::string label, std::string where)
        : object_(object), label_(std::move(label)), where_(std::move(where)) {}

    [[noreturn]] void fail(std::string_view field, std::string_view what) const {
        std::string place = where_.empty() ? std::string(field) : where_ + "." + std::string(field);
        throw engine::DataError(label_ + ": " + place + ": " + std::string(what));
    }

    bool has(const char* field) const { return object_.contains(field); }

    float number(const char* field) const {
        auto it = object_.find(field);
        if (it == object_.end()) fail(field, "missing");
        if (!it->is_number()) fail(field, "must be a number");
        // Checked as a double: a larger one would not fit a float. Tracks are at most a few
        // thousand units long.
        const double value = it->get<double>();
        if (!(std::abs(value) <= 100000)) fail(field, "must lie between -100000 and 100000");
        return static_cast<float>(value);
    }
    float number(const char* field, float fallback) const { return has(field) ? number(field) : fallback; }
    float positive(const char* field) const {
        float value = number(field);
        if (value <= 0) fail(field, "must be above 0");
        return value;
    }
    /// A value within [low, high]; `fallback` when the field is left out.
    float within(const char* field, float low, float high, float fallback) const {
        return has(field) ? within(field, low, high) : fallback;
    }
    /// A value within [low, high] that must be given.
    float within(const char* field, float low, float high) const {
        float value = number(field);
        if (value < low || value > high) fail(field, "must lie between " + trim(low) + " and " + trim(high));
        return value;
    }
    int integer(const char* field) const {
        auto it = object_.find(field);
        if (it == object_.end()) fail(field, "missing");
        if (!it->is_number_integer()) fail(field, "must be a whole number");
        return it->get<int>();
    }
    /// true or false; `fallback` when the field is left out.
    bool flag(const char* field, bool fallback) const {
        auto it = object_.find(field);
        if (it == object_.end()) return fallback;
        if (!it->is_boolean()) fail(field, "must be true or false");
        return it->get<bool>();
    }
    std::string text(const char* field) const {
        auto it = object_.find(field);
        if (it == object_.end()) fail(field, "missing");
        if (!it->is_string()) fail(field, "must be a text");
        return it->get<std::string>();
    }
    const nlohmann::json& list(const char* field) const {
        auto it = object_.find(field);
        if (it == object_.end()) fail(field, "missing");
        if (!it->is_array()) fail(field, "must be a list");
        return *it;
    }
    /// Rejects fields the format does not know, so a misspelt one is not silently ignored.
    void only(std::initializer_list<const char*> known) const {
        for (const auto& [key, value] : object_.items()) {
            bool found = false;
            for (const char* k : known) found = found || key == k;
            if (!found) fail(key, "unknown field");
        }
    }

private:
    static std::string trim(float v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }
    const nlohmann::json& object_;
    std::string label_;
    std::string where_;
};

}  // namespace game

/*
 * Keeps report fields as an ordered list of key and value pairs and prints them as one JSON
 * object. Storing and reading both search the list linearly, so a key appears once. toJson walks
 * it in order, appending through helpers that quote strings and format by the held type.
 */
#include "engine/core/report.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace engine {

void Report::put(const std::string& key, Value value) {
    for (auto& [k, v] : fields_)
        if (k == key) {
            v = std::move(value);
            return;
        }
    fields_.emplace_back(key, std::move(value));
}

// The pointer may dangle after a later put adds a new key, since the vector can reallocate.
const Report::Value* Report::get(const std::string& key) const {
    for (const auto& [k, v] : fields_)
        if (k == key) return &v;
    return nullptr;
}

namespace {
void appendString(std::string& out, const std::string& s) {
    out += '"';
    // Unsigned, because where char is signed a UTF-8 byte such as 0xC3 would be negative and pass
    // the control character test below.
    for (unsigned char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}

void appendValue(std::string& out, const Report::Value& v) {
    if (auto* b = std::get_if<bool>(&v)) {
        out += *b ? "true" : "false";
    } else if (auto* i = std::get_if<std::int64_t>(&v)) {
        out += std::to_string(*i);
    } else if (auto* d = std::get_if<double>(&v)) {
        if (!std::isfinite(*d)) {
            out += "null";  // JSON has no infinities
            return;
        }
        char buf[32];
        // Gives the shortest text that reads back as the same double, so 0.1 stays 0.1. No
        // terminator is written; res.ptr marks the end.
        auto res = std::to_chars(buf, buf + sizeof buf, *d);
        out.append(buf, res.ptr);
    } else {
        appendString(out, std::get<std::string>(v));
    }
}
}  // namespace

std::string Report::toJson() const {
    std::string out = "{";
    bool first = true;
    for (const auto& [k, v] : fields_) {
        if (!first) out += ", ";
        first = false;
        appendString(out, k);
        out += ": ";
        appendValue(out, v);
    }
    out += "}";
    return out;
}

}  // namespace engine

#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

/// The one-line JSON report a run prints at its end. Fields keep the order they were first set in.
class Report {
public:
    using Value = std::variant<bool, std::int64_t, double, std::string>;

    // One overload per JSON kind, so a double is never narrowed to an integer by overload choice.
    void set(const std::string& key, bool value) { put(key, Value{value}); }
    void set(const std::string& key, int value) { put(key, Value{static_cast<std::int64_t>(value)}); }
    void set(const std::string& key, std::int64_t value) { put(key, Value{value}); }
    void set(const std::string& key, double value) { put(key, Value{value}); }
    void set(const std::string& key, std::string value) { put(key, Value{std::move(value)}); }
    void set(const std::string& key, const char* value) { put(key, Value{std::string(value)}); }
    const Value* get(const std::string& key) const;
    /// One line of JSON, no trailing newline.
    std::string toJson() const;

private:
    void put(const std::string& key, Value value);
    std::vector<std::pair<std::string, Value>> fields_;
};

}  // namespace engine

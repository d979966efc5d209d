#pragma once
// Named operations: the one table through which messages, delayed calls and tween callbacks
// reach a behaviour's members by name.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <typeinfo>
#include <variant>

namespace engine {

class Object;

/// The argument a message or callback may carry.
using OpArg = std::variant<std::monostate, bool, int, float, std::string, Object*>;

/// A behaviour's operations by name. Names are declared once; a second declaration is a
/// logged error and keeps the first.
class OperationTable {
public:
    using Fn = std::function<void(const OpArg&)>;

    /// `owner`, the behaviour's class, names it in log lines.
    void add(std::string name, Fn fn, const std::type_info& owner);
    bool has(std::string_view name) const { return ops_.find(name) != ops_.end(); }
    /// Runs the operation; false (with nothing run) when the name is unknown.
    bool call(std::string_view name, const OpArg& arg) const;

private:
    std::map<std::string, Fn, std::less<>> ops_;
};

namespace detail {
/// Converts a message argument to the parameter type of an operation; false if it does not fit.
template <class A>
bool convertArg(const OpArg& arg, A& out) {
    using D = std::decay_t<A>;
    if (auto* v = std::get_if<D>(&arg)) {
        out = *v;
        return true;
    }
    if constexpr (std::is_arithmetic_v<D>) {
        if (auto* i = std::get_if<int>(&arg)) return out = static_cast<D>(*i), true;
        if (auto* f = std::get_if<float>(&arg)) return out = static_cast<D>(*f), true;
        if (auto* b = std::get_if<bool>(&arg)) return out = static_cast<D>(*b), true;
    }
    return false;
}
}  // namespace detail

}  // namespace engine

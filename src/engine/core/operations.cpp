/*
 * Stores a behaviour's operations under exact, case-sensitive names, then finds and runs them by
 * name.
 */
#include "engine/core/operations.h"

#include "engine/core/component.h"
#include "engine/core/log.h"

namespace engine {

void OperationTable::add(std::string name, Fn fn, const std::type_info& owner) {
    // emplace alone would also keep the first entry, but silently.
    if (ops_.count(name)) {
        log::error("operation '" + name + "' is declared twice on " + detail::demangledName(owner) +
                   "; keeping the first");
        return;
    }
    ops_.emplace(std::move(name), std::move(fn));
}

bool OperationTable::call(std::string_view name, const OpArg& arg) const {
    // The map's std::less<> compares the string_view directly, so no std::string is built per
    // call.
    auto it = ops_.find(name);
    if (it == ops_.end()) return false;
    it->second(arg);
    return true;
}

}  // namespace engine

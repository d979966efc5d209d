/*
 * Stores component types and finds them by name or by C++ class. The types_ list owns the entries,
 * while both maps hold plain pointers that stay valid as the list grows, because each type is its
 * own heap allocation.
 */
#include "engine/core/registry.h"

#include "engine/core/log.h"

namespace engine {

// The first match wins, and add with a base class puts the base's fields first, so they hide later
// ones of the same name.
const FieldInfo* ComponentType::field(std::string_view fieldName) const {
    for (const FieldInfo& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

ComponentType& ComponentRegistry::insert(std::unique_ptr<ComponentType> type) {
    if (byName_.count(type->name) || byType_.count(type->type)) {
        log::error("component type '" + type->name + "' is registered twice; keeping the first");
        // Hand back a detached type so the caller's field list goes nowhere.
        types_.push_back(std::move(type));
        return *types_.back();
    }
    ComponentType& ref = *type;
    byName_[ref.name] = &ref;
    byType_[ref.type] = &ref;
    types_.push_back(std::move(type));
    return ref;
}

const ComponentType* ComponentRegistry::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

}  // namespace engine

#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace engine::detail {

/// The behaviours of one object, found again only when its list of components changed: contacts
/// reach the same few objects every step, and finding behaviours among components is not free.
struct BehaviourCache {
    std::vector<Ref<Component>> seen;
    std::vector<Ref<Behaviour>> behaviours;

    const std::vector<Ref<Behaviour>>& of(const Object& object) {
        const auto& components = object.components();
        bool same = seen.size() == components.size();
        // A freed component reads null in `seen`, so a new one at its address is still a change.
        for (std::size_t i = 0; same && i < components.size(); ++i)
            same = seen[i].get() == components[i].get();
        if (same) return behaviours;
        seen.clear();
        behaviours.clear();
        for (const auto& c : components) {
            seen.emplace_back(c.get());
            if (Behaviour* b = c->asBehaviour()) behaviours.emplace_back(b);
        }
        return behaviours;
    }
};

}  // namespace engine::detail

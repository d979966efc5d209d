#pragma once
// How an engine component joins the subsystem that runs it (a body or collider its physics
// world): the subsystem is found when the component is enabled and left when it is disabled.

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

/// Finds the engine's `S`, keeps it in `link` and lets `join` add the component to it. An engine
/// without one (`what` names it in the log line) leaves `link` null and the component idle.
template <class S, class Join>
void attachToSubsystem(S*& link, const Component& component, std::string_view what, Join join) {
    link = component.engine().template find<S>();
    if (!link) {
        log::error(std::string(component.typeName()) + " on \"" + component.object().path() +
                   "\": this engine has no " + std::string(what));
        return;
    }
    join(*link);
}

/// Lets `leave` take the component out of the subsystem it joined, then forgets the subsystem;
/// nothing happens when it never joined one.
template <class S, class Leave>
void detachFromSubsystem(S*& link, Leave leave) {
    if (!link) return;
    leave(*link);
    link = nullptr;
}

}  // namespace engine

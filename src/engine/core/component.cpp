/*
 * Turns calls on a component into requests to the engine its object belongs to, and names
 * components for log lines. Delayed calls and routines are held by the scheduler under the
 * behaviour that asked for them. An unknown operation or an inactive object is refused here, with
 * an error that gives the object's path, before the scheduler hears of it.
 */
#include "engine/core/component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scheduler.h"

namespace engine {

namespace detail {
std::string demangledName(const char* mangled) {
    int status = 0;
    // The demangler allocates its result with malloc, so it is released with free, not delete.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                std::free);
    std::string full = status == 0 && name ? name.get() : mangled;
    // Log lines read better without the namespace.
    auto colon = full.rfind("::");
    // For "engine::Behaviour" the last "::" is at 6, so the text from 8 on, "Behaviour", is
    // returned.
    return colon == std::string::npos ? full : full.substr(colon + 2);
}
}  // namespace detail

Engine& Component::engine() const {
    return object_->engine();
}
const Time& Component::time() const {
    return engine().time();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // A component not yet on an object just keeps the flag, as when the engine copies one before
    // attaching it.
    if (object_) engine().componentActivityChanged(*this);
}

std::string_view Component::typeName() const {
    if (object_)
        if (const ComponentType* type = engine().registry().typeOf(*this)) return type->name;
    // The returned view points into this string, so it holds only until the next fallback on the
    // same thread.
    static thread_local std::string fallback;
    fallback = detail::demangledName(typeid(*this));
    return fallback;
}

bool Behaviour::call(std::string_view operation, const OpArg& arg) {
    if (operations_.call(operation, arg)) return true;
    log::error("unknown operation '" + std::string(operation) + "' on " + std::string(typeName()) + " of '" +
               object().path() + "'");
    return false;
}

void Behaviour::reportBadArgument(std::string_view operation) const {
    log::error("operation '" + std::string(operation) + "' on " + std::string(typeName()) + " of '" +
               object().path() + "' got an argument of the wrong type");
}

// An interval of 0 stands for a single call.
void Behaviour::invoke(std::string_view operation, float seconds) {
    invokeRepeating(operation, seconds, 0);
}

void Behaviour::invokeRepeating(std::string_view operation, float delay, float interval) {
    if (!hasOperation(operation)) {
        log::error("cannot invoke unknown operation '" + std::string(operation) + "' on " +
                   std::string(typeName()) + " of '" + object().path() + "'");
        return;
    }
    engine().scheduler().invoke(*this, std::string(operation), time().preciseTime() + delay, interval);
}

void Behaviour::cancelInvoke(std::string_view operation) {
    // An empty name tells the scheduler to cancel all calls of this behaviour, so an empty
    // argument stops here.
    if (!operation.empty()) engine().scheduler().cancel(*this, operation);
}
void Behaviour::cancelInvoke() {
    engine().scheduler().cancel(*this, {});
}
bool Behaviour::isInvoking(std::string_view operation) const {
    return engine().scheduler().isInvoking(*this, operation);
}

RoutineId Behaviour::startRoutine(Routine routine) {
    if (!object().activeInHierarchy()) {
        log::error("cannot start a routine on " + std::string(typeName()) + " of inactive object '" +
                   object().path() + "'");
        return {};
    }
    return engine().scheduler().start(*this, std::move(routine));
}

void Behaviour::stopRoutine(RoutineId id) {
    // An empty id would likewise stop all its routines.
    if (id) engine().scheduler().stop(*this, id);
}
void Behaviour::stopAllRoutines() {
    engine().scheduler().stop(*this, {});
}

}  // namespace engine

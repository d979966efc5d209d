#pragma once

#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/core/object.h"
#include "engine/core/operations.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {

class Engine;
class Behaviour;
struct ComponentType;
class Collider2D;
struct Collision2D;
class Collider3D;
class Time;

namespace detail {
/// A readable class name for log lines, from a compiler's mangled name (type_info::name()).
std::string demangledName(const char* mangled);
inline std::string demangledName(const std::type_info& type) {
    return demangledName(type.name());
}
}  // namespace detail

/// A part of an object. Engine components (bodies, colliders, renderers) derive from this;
/// the game's classes derive from Behaviour.
class Component : public Tracked {
public:
    ~Component() override = default;

    Object& object() const { return *object_; }
    Transform& transform() const { return object_->transform(); }
    Engine& engine() const;
    const Time& time() const;
    /// The component's own switch; it acts only while it is enabled and its object is active.
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy(); }
    /// The name the component type was registered under (for log lines and scene files).
    std::string_view typeName() const;
    /// This component as a behaviour, or null: the engine asks every component as scenes load and
    /// unload, and this costs far less than a cast.
    virtual Behaviour* asBehaviour() { return nullptr; }

    /// Lifecycle. awake: once, when the object is first active. onEnable/onDisable: each time the
    /// component starts or stops acting. start: once, before its first update or fixed step.
    /// onDestroy: when the object or component is destroyed, if it ever woke.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

private:
    friend class Object;
    friend class Engine;
    friend class ComponentRegistry;
    Object* object_ = nullptr;
    const ComponentType* registered_ = nullptr;  // the type that made it, when the registry did
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;    // between onEnable and onDisable
    bool listed_ = false;  // in the engine's list of behaviours to update
};

/// A behaviour: a component with per-frame callbacks, contact callbacks, named operations,
/// delayed calls and timed routines.
class Behaviour : public Component {
public:
    Behaviour* asBehaviour() final { return this; }
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void fixedUpdate() {}

    // Contacts, delivered after the physics step with the other collider.
    virtual void onTriggerEnter2D(Collider2D&) {}
    virtual void onTriggerStay2D(Collider2D&) {}
    virtual void onTriggerExit2D(Collider2D&) {}
    virtual void onCollisionEnter2D(const Collision2D&) {}
    virtual void onCollisionStay2D(const Collision2D&) {}
    virtual void onCollisionExit2D(const Collision2D&) {}
    virtual void onTriggerEnter(Collider3D&) {}
    virtual void onTriggerStay(Collider3D&) {}
    virtual void onTriggerExit(Collider3D&) {}
    /// A pointer went down or up on a 3D collider of this object.
    virtual void onPointerDown() {}
    virtual void onPointerUp() {}

    /// Runs a named operation of this behaviour. Unknown names are a logged error.
    bool call(std::string_view operation, const OpArg& arg = {});
    bool hasOperation(std::string_view operation) const { return operations_.has(operation); }

    /// Calls the named operation after `seconds` of game time.
    void invoke(std::string_view operation, float seconds);
    /// Calls it after `delay`, then every `interval` seconds until cancelled.
    void invokeRepeating(std::string_view operation, float delay, float interval);
    void cancelInvoke(std::string_view operation);
    void cancelInvoke();
    bool isInvoking(std::string_view operation) const;

    /// Starts a routine: it runs at once up to its first wait.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

protected:
    /// Declares an operation by name (normally in the constructor).
    template <class T>
    void operation(std::string name, void (T::*fn)()) {
        T* self = static_cast<T*>(this);
        operations_.add(
            std::move(name), [self, fn](const OpArg&) { (self->*fn)(); }, typeid(T));
    }
    template <class T, class A>
    void operation(std::string name, void (T::*fn)(A)) {
        T* self = static_cast<T*>(this);
        std::string opName = name;
        operations_.add(
            std::move(name),
            [self, fn, opName](const OpArg& arg) {
                std::decay_t<A> value{};
                if (!detail::convertArg(arg, value)) {
                    self->reportBadArgument(opName);
                    return;
                }
                (self->*fn)(value);
            },
            typeid(T));
    }

    WaitAwaiter wait(float seconds) { return {*this, {WaitCondition::Kind::Seconds, seconds}}; }
    /// Waits in real (unscaled) seconds: runs on while the game is paused.
    WaitAwaiter waitUnscaled(float seconds) {
        return {*this, {WaitCondition::Kind::UnscaledSeconds, seconds}};
    }
    WaitAwaiter nextFrame() { return {*this, {WaitCondition::Kind::Frame, 0}}; }
    WaitAwaiter nextFixedStep() { return {*this, {WaitCondition::Kind::FixedStep, 0}}; }

private:
    friend class Engine;
    void reportBadArgument(std::string_view operation) const;
    OperationTable operations_;
};

}  // namespace engine

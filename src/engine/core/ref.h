#pragma once
// Weak references to objects and components: they read as null once the target is destroyed,
// so a behaviour can hold a collaborator and test it before use.

#include <memory>

namespace engine {

class Tracked;

namespace detail {
struct TrackBlock {
    Tracked* target;
};
}  // namespace detail

/// Base of everything a Ref can name. Not copyable: a copy would share the identity of the original.
class Tracked {
public:
    Tracked() : block_(std::make_shared<detail::TrackBlock>(detail::TrackBlock{this})) {}
    virtual ~Tracked() { block_->target = nullptr; }
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;

private:
    template <class T>
    friend class Ref;
    friend class Engine;
    /// From now on every reference to this reads null, as it will once this is destroyed.
    void untrack() { block_->target = nullptr; }
    std::shared_ptr<detail::TrackBlock> block_;
};

/// A reference that becomes null when its target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : block_(target ? static_cast<const Tracked*>(target)->block_ : nullptr) {}
    Ref(T& target) : Ref(&target) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return block_ && block_->target ? static_cast<T*>(block_->target) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    std::shared_ptr<detail::TrackBlock> block_;
};

}  // namespace engine

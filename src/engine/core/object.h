#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/operations.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace engine {

class Behaviour;
class Component;
class Engine;
class Scene;

namespace detail {
/// The component as a T, or null. Behaviours are what contacts, triggers and messages look for
/// at every step: the component's own hook answers that without a cross-cast.
template <class T, class C>
T* componentAs(C& component) {
    if constexpr (std::is_same_v<T, Behaviour>)
        return component.asBehaviour();
    else
        return dynamic_cast<T*>(&component);
}
}  // namespace detail

/// A scene object: a name, a tag, an active flag, a transform, components and children.
/// Objects are made by a Scene (or by copying, see Engine::instantiate) and owned by their parent.
class Object : public Tracked {
public:
    Object(Scene& scene, std::string name);
    ~Object() override;

    const std::string& name() const { return name_; }
    void setName(std::string name);
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    /// Render layer, 0 to 31; cameras draw the layers in their mask.
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    /// The object's own flag; it is active in the scene only if every ancestor is too.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Enables or disables the object; components get onEnable/onDisable (and awake the first time).
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    Object* parent() const { return parent_; }
    std::size_t childCount() const { return children_.size(); }
    Object& child(std::size_t index) const { return *children_.at(index); }
    /// Moves the object under `newParent` (null: a root of its scene). With keepWorldPose the
    /// world position, rotation and scale stay as they are; otherwise the local ones do.
    void setParent(Object* newParent, bool keepWorldPose = true);
    /// True when `ancestor` is this object or one of its parents.
    bool isDescendantOf(const Object& ancestor) const;
    /// A descendant by name, or by a path of names joined with '/'; includes inactive objects.
    Object* findChild(std::string_view path) const;
    /// The names from the scene root down to this object, joined with '/'.
    std::string path() const;

    Scene& scene() const { return *scene_; }
    Engine& engine() const;

    /// Adds a component built from `args`. On an object already live in the scene it wakes at once.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        attach(std::move(owned));
        return ref;
    }
    /// Attaches a component made elsewhere (the scene loader and copying use this).
    Component& attach(std::unique_ptr<Component> component);

    template <class T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (auto* t = detail::componentAs<T>(*c)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = detail::componentAs<T>(*c)) out.push_back(t);
        return out;
    }
    /// This object first, then its descendants depth first; inactive ones only if asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (const auto& child : children_)
            if (T* t = child->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collect<T>(out, includeInactive);
        return out;
    }
    /// The first component up the parent chain (this object first).
    template <class T>
    T* getComponentInParent() const {
        for (const Object* o = this; o; o = o->parent_)
            if (T* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Calls the named operation on every behaviour of this object that has it.
    /// No receiver at all is a logged error.
    void sendMessage(std::string_view operation, const OpArg& arg = {}) const;
    /// Like sendMessage, and then on the children, depth first.
    void broadcastMessage(std::string_view operation, const OpArg& arg = {}) const;

    /// The prefab whose components and children this object takes the first time it becomes
    /// active in a live scene (empty: none). Until then the object is a light stand-in: a large
    /// subtree that a run may never switch on is not built. References from outside can not
    /// point into it before it is filled.
    const std::string& deferredPrefab() const { return deferredPrefab_; }
    void setDeferredPrefab(std::string name) { deferredPrefab_ = std::move(name); }

    /// True once destroy has been requested; the object goes away at the end of the frame.
    bool destroyRequested() const { return destroyRequested_; }

private:
    friend class Scene;
    friend class Engine;
    friend class Component;

    template <class T>
    void collect(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (T* t : getComponents<T>()) out.push_back(t);
        for (const auto& child : children_) child->collect<T>(out, includeInactive);
    }
    int deliverMessage(std::string_view operation, const OpArg& arg, bool recurse) const;

    /// Recomputes activeInHierarchy below this object and runs the callbacks for what changed.
    void refreshActive(bool parentActive);
    void setSceneRecursive(Scene& scene);
    std::unique_ptr<Object> detach();
    /// True once hung in its scene's tree (a copy being built is not yet).
    bool inTree() const;

    std::string name_;
    std::string tag_ = "Untagged";
    std::string deferredPrefab_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyRequested_ = false;
    Scene* scene_;
    Object* parent_ = nullptr;
    Transform transform_{*this};
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine

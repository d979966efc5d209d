/*
 * Creates objects in a scene's tree, looks them up by path and moves root ownership in and out.
 * Parents own their children and the scene owns its roots, so an object is handed over as a
 * unique_ptr. Changes to the tree are reported to the engine through hierarchyChanged, except that
 * creation during a walk of a live scene is queued instead.
 */
#include "engine/core/scene.h"

#include "engine/core/engine.h"

#include <algorithm>

namespace engine {

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(engine), name_(std::move(name)), buildIndex_(buildIndex) {
    engine_.hierarchyChanged();
}
Scene::~Scene() = default;

Object& Scene::createObject(std::string name, Object* parent) {
    // The parent's scene wins over the scene this was called on.
    Scene& home = parent ? parent->scene() : *this;
    auto object = std::make_unique<Object>(home, std::move(name));
    Object& ref = *object;
    if (engine_.walking() && home.live()) {
        // Asleep and out of the tree until the walk ends; components added meanwhile wake then.
        engine_.queueHang(std::move(object), parent, home, nullptr);
        return ref;
    }
    engine_.hierarchyChanged();
    if (parent) {
        ref.parent_ = parent;
        ref.activeInHierarchy_ = parent->activeInHierarchy_;
        parent->children_.push_back(std::move(object));
    } else {
        ref.activeInHierarchy_ = true;
        home.roots_.push_back(std::move(object));
    }
    return ref;
}

// For "Level/Start" the root name is "Level" and "Start" goes to findChild. The first root with a
// matching name decides the result, so a later root of the same name is not tried.
Object* Scene::findPath(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    for (const auto& root : roots_)
        if (root->name() == rootName)
            return slash == std::string_view::npos ? root.get() : root->findChild(path.substr(slash + 1));
    return nullptr;
}

void Scene::adoptRoot(std::unique_ptr<Object> object) {
    object->parent_ = nullptr;
    object->transform_.parentChanged();
    engine_.hierarchyChanged();
    if (object->scene_ != this) object->setSceneRecursive(*this);
    roots_.push_back(std::move(object));
}

bool Scene::hasRoot(const Object& object) const {
    return std::any_of(roots_.begin(), roots_.end(), [&](const auto& p) { return p.get() == &object; });
}

std::unique_ptr<Object> Scene::releaseRoot(Object& object) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& p) { return p.get() == &object; });
    if (it == roots_.end()) return nullptr;
    engine_.hierarchyChanged();
    // Ownership moves out before the erase, which would otherwise destroy the object.
    std::unique_ptr<Object> owned = std::move(*it);
    roots_.erase(it);
    return owned;
}

}  // namespace engine

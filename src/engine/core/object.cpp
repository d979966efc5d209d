/*
 * Keeps the object tree consistent as objects are switched, moved and given components. An object
 * is owned by its parent's child list or, as a root, by its scene, and a move takes it out of one
 * owner, relinks it, then recomputes the cached activeInHierarchy_ below it. Real flips in a live
 * scene are passed to the engine. While the engine is walking a live scene, moves and attachments
 * are queued there instead. Messages travel down the same tree, skipping inactive branches.
 */
#include "engine/core/object.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {

Object::Object(Scene& scene, std::string name) : name_(std::move(name)), scene_(&scene) {}
Object::~Object() = default;

Engine& Object::engine() const {
    return scene_->engine();
}

// A root counts as having an active parent. Under an inactive parent the flag is still stored, but
// refreshActive finds nothing to flip until the parent comes on.
void Object::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

namespace {
// The objects whose activeInHierarchy flips when `root` flips: root and the descendants that
// are switched on themselves, parents before children. Switching on in a live scene fills each
// deferred stand-in before its children are looked at, so they flip with it.
void flipping(Object& root, std::vector<Object*>& out, bool fill) {
    if (fill && !root.deferredPrefab().empty()) root.engine().fillDeferred(root);
    out.push_back(&root);
    for (std::size_t i = 0; i < root.childCount(); ++i)
        if (root.child(i).activeSelf()) flipping(root.child(i), out, fill);
}
}  // namespace

// Gathers the whole list before telling the engine anything, so the set of flipped objects is
// fixed first. A child with activeSelf_ off is left out along with its subtree.
void Object::refreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    if (now == activeInHierarchy_) return;
    engine().hierarchyChanged();
    const bool live = scene_->live();
    std::vector<Object*> changed;
    flipping(*this, changed, now && live);
    if (!now) {
        // The engine is told while the flags still read active; they are cleared after the whole
        // list has been reported.
        if (live)
            for (Object* o : changed) engine().objectWentInactive(*o);
        for (Object* o : changed) o->activeInHierarchy_ = false;
        return;
    }
    // Every flag is set before the engine wakes anything, so an object woken early already sees
    // the others as active.
    for (Object* o : changed) o->activeInHierarchy_ = true;
    if (live) engine().objectsActivated(changed);
}

void Object::setSceneRecursive(Scene& scene) {
    scene_ = &scene;
    for (auto& c : children_) c->setSceneRecursive(scene);
}

void Object::setName(std::string name) {
    name_ = std::move(name);
    engine().hierarchyChanged();
}

std::unique_ptr<Object> Object::detach() {
    if (!parent_) return scene_->releaseRoot(*this);
    engine().hierarchyChanged();
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == this; });
    // Ownership is taken before the erase; erasing first would destroy this object.
    std::unique_ptr<Object> self = std::move(*it);
    siblings.erase(it);
    parent_ = nullptr;
    transform_.parentChanged();
    return self;
}

bool Object::inTree() const {
    return parent_ || scene_->hasRoot(*this);
}

// An object counts as its own descendant, which also makes setParent refuse to hang an object
// under itself.
bool Object::isDescendantOf(const Object& ancestor) const {
    for (const Object* o = this; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

void Object::setParent(Object* newParent, bool keepWorldPose) {
    if (newParent == parent_) return;
    if (engine().walking() && scene_->live()) {
        engine().queueMove(*this, newParent, keepWorldPose);
        return;
    }
    if (newParent && newParent->isDescendantOf(*this)) {
        log::error("cannot parent '" + path() + "' under its own descendant '" + newParent->path() + "'");
        return;
    }
    // The world pose is read before detaching, since it derives from the old parent chain.
    Vec3 worldPosition = transform_.position();
    Quat worldRotation = transform_.rotation();
    Vec3 worldScale = transform_.lossyScale();

    std::unique_ptr<Object> self = detach();
    if (newParent) {
        if (newParent->scene_ != scene_) setSceneRecursive(*newParent->scene_);
        parent_ = newParent;
        transform_.parentChanged();
        engine().hierarchyChanged();
        newParent->children_.push_back(std::move(self));
    } else {
        scene_->adoptRoot(std::move(self));
    }
    if (keepWorldPose) {
        transform_.setPosition(worldPosition);
        transform_.setRotation(worldRotation);
        Vec3 parentScale = newParent ? newParent->transform_.lossyScale() : Vec3{1, 1, 1};
        // World scale 6 under a parent of scale 2 gives local 3; under a parent of scale 0 it
        // stays 6.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        transform_.setLocalScale({div(worldScale.x, parentScale.x), div(worldScale.y, parentScale.y),
                                  div(worldScale.z, parentScale.z)});
    }
    refreshActive(newParent ? newParent->activeInHierarchy_ : true);
}

// For "a/b" it takes "a", then looks for "b" inside it. The first sibling of a name wins, with no
// backtracking to a later namesake. An empty path returns this object, and inactive children are
// found too.
Object* Object::findChild(std::string_view path) const {
    const Object* current = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Object* next = nullptr;
        for (const auto& c : current->children_)
            if (c->name_ == name) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<Object*>(current);
}

std::string Object::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

Component& Object::attach(std::unique_ptr<Component> component) {
    Component& ref = *component;
    // Set before any queueing, so the returned component knows its object even while it waits
    // outside components_.
    ref.object_ = this;
    if (engine().walking() && scene_->live() && inTree()) {
        engine().queueAttach(*this, std::move(component));
        return ref;
    }
    components_.push_back(std::move(component));
    if (scene_->live() && activeInHierarchy_) engine().componentAttached(ref);
    return ref;
}

// Returns how many behaviours took the call. An inactive object returns 0 without visiting its
// children, so sendMessage on one logs a missing receiver.
int Object::deliverMessage(std::string_view operation, const OpArg& arg, bool recurse) const {
    if (!activeInHierarchy_) return 0;
    int receivers = 0;
    // Index loop: an operation may add components to this object.
    for (std::size_t i = 0; i < components_.size(); ++i)
        if (Behaviour* b = components_[i]->asBehaviour(); b && b->hasOperation(operation)) {
            b->call(operation, arg);
            ++receivers;
        }
    if (recurse)
        for (std::size_t i = 0; i < children_.size(); ++i)
            receivers += children_[i]->deliverMessage(operation, arg, true);
    return receivers;
}

void Object::sendMessage(std::string_view operation, const OpArg& arg) const {
    if (deliverMessage(operation, arg, false) == 0)
        log::error("message '" + std::string(operation) + "' has no receiver on '" + path() + "'");
}

void Object::broadcastMessage(std::string_view operation, const OpArg& arg) const {
    if (deliverMessage(operation, arg, true) == 0)
        log::error("message '" + std::string(operation) + "' has no receiver under '" + path() + "'");
}

}  // namespace engine

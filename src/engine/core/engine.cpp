/*
 * Runs the main loop and manages the lives of scenes, objects and components. A frame goes through
 * starts, fixed steps, input, updates, routines, animation, late updates and rendering; endOfFrame
 * then carries out the destroys and scene loads requested along the way. Components begin acting
 * through enable and stop through disable, whether the cause is attaching, activation or a scene
 * change. Teardown and deactivation run inside walk, and tree changes queued meanwhile are applied
 * when the outermost walk ends. Copies are built asleep, have their inner references redirected to
 * the copy, and only then are hung in the tree and woken.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/scheduler.h"

namespace engine {

Engine::Engine()
    : scheduler_(std::make_unique<Scheduler>(time_)),
      active_(std::make_unique<Scene>(*this, "", -1)),
      survivors_(std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1)) {
    // componentActivityChanged ignores scenes that are not live, so both built-in scenes must be
    // live from the outset for objects put in them to act before any load.
    active_->live_ = true;
    survivors_->live_ = true;
}

// The counter is static, so numbers are shared by every Engine in the process and are not reused.
std::size_t Engine::newSubsystemSlot() {
    static std::size_t next = 0;
    return next++;
}

Engine::~Engine() {
    // Behaviours get their onDisable/onDestroy while every subsystem still exists.
    unloadActive();
    // While this is set, canReceive turns down queued changes aimed at the scene, so callbacks
    // cannot add to what is being emptied.
    unloading_ = survivors_.get();
    while (survivors_->rootCount() > 0) {
        Object& root = survivors_->root(survivors_->rootCount() - 1);
        teardown(root);
        survivors_->releaseRoot(root);
    }
    unloading_ = nullptr;
    // unloadActive only retires its objects, so they are freed here, ahead of the subsystems,
    // which go last in reverse order of their place in the list.
    retired_.clear();
    active_.reset();
    survivors_.reset();
    source_.reset();
    while (!subsystems_.empty()) subsystems_.pop_back();
}

// --- Lifecycle ------------------------------------------------------------------------------

void Engine::componentAttached(Component& c) {
    // The flag is set before the call, so an awake that leads back here does not run a second
    // time. A disabled component still wakes; enable then leaves it idle.
    if (!c.awoken_) {
        c.awoken_ = true;
        c.awake();
    }
    enable(c);
}

void Engine::componentActivityChanged(Component& c) {
    // A scene still being built runs no callbacks; wake enables its components together later.
    if (!c.object_->scene().live()) return;
    if (c.isActiveAndEnabled())
        enable(c);
    else
        disable(c);
}

// Can be called repeatedly: a component that is already live, switched off, on an inactive object
// or on one awaiting destruction is left alone.
void Engine::enable(Component& c) {
    if (c.live_ || !c.isActiveAndEnabled() || c.object_->destroyRequested_) return;
    c.live_ = true;
    // A disabled behaviour stays listed until endOfFrame sweeps it out, so switching it off and on
    // within one frame does not list it twice, which would double its updates.
    if (Behaviour* b = c.asBehaviour(); b && !c.listed_) {
        c.listed_ = true;
        behaviours_.emplace_back(*b);
    }
    c.onEnable();
    // onEnable may already have switched the component off again, and a component may be queued
    // more than once; flushStarts checks both live_ and started_ before it calls start.
    if (!c.started_) pendingStarts_.emplace_back(c);
}

// live_ drops before the callback, so onDisable runs once per onEnable even if the callback leads
// back here. Entries in behaviours_ and pendingStarts_ stay and are skipped by their readers.
void Engine::disable(Component& c) {
    if (!c.live_) return;
    c.live_ = false;
    c.onDisable();
}

void Engine::objectsActivated(const std::vector<Object*>& objects) {
    // Not a walk that holds changes back: it goes through lists taken before any callback, so
    // what awake and onEnable make (planks of a bridge, colliders) is there at once.
    std::vector<Ref<Component>> woke;
    // Two passes: with components A and B the order is A.awake, B.awake, A.onEnable, B.onEnable,
    // so an onEnable can rely on the whole group having woken.
    for (Object* o : objects)
        for (const auto& c : o->components_)
            if (!c->awoken_) woke.emplace_back(*c);
    // An earlier awake may have deactivated this object or woken this component already, so the
    // conditions are tested again just before the call.
    for (const Ref<Component>& c : woke)
        if (c && c->object_->activeInHierarchy_ && !c->awoken_) {
            c->awoken_ = true;
            c->awake();
        }
    // The list is taken afresh to include components added during the awake pass; enable ignores
    // those already live.
    std::vector<Ref<Component>> all;
    for (Object* o : objects)
        for (const auto& c : o->components_) all.emplace_back(*c);
    for (const Ref<Component>& c : all)
        if (c && c->awoken_) enable(*c);
}

void Engine::objectWentInactive(Object& object) {
    // The loop runs directly over components_, so an onDisable that attaches a component must have
    // it queued, or the iteration would break.
    walk([&] {
        for (const auto& c : object.components_) {
            disable(*c);
            // Routines end with their object's activity; delayed calls carry on.
            if (Behaviour* b = c->asBehaviour()) scheduler_->stop(*b, {});
        }
    });
}

// Swapping the queue out lets a start enable further components, which the next round picks up.
// One disabled before its turn is dropped here, and enable queues it again because started_ is
// still false.
void Engine::flushStarts() {
    while (!pendingStarts_.empty()) {
        std::vector<Ref<Component>> batch;
        batch.swap(pendingStarts_);
        for (const Ref<Component>& ref : batch) {
            Component* c = ref.get();
            if (c && c->live_ && !c->started_) {
                c->started_ = true;
                c->start();
            }
        }
    }
}

template <class F>
void Engine::eachLiveBehaviour(F&& call) {
    // Behaviours enabled during the pass join the next one.
    const std::size_t count = behaviours_.size();
    // Goes by index because a callback may enable a behaviour, and the growing vector would
    // invalidate iterators. Entries are removed only in endOfFrame, so the indices hold.
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i].get();
        // Requiring started_ keeps update and fixedUpdate from running ahead of start.
        if (b && b->live_ && b->started_) call(*b);
    }
}

// --- Frames ---------------------------------------------------------------------------------

void Engine::frame(float seconds) {
    // A negative time counts as 0 and a long stall is cut to kMaxFrameTime, which also bounds the
    // fixed steps one frame can add. Unscaled time advances by the cut value too.
    const float dt = std::clamp(seconds, 0.0f, Time::kMaxFrameTime);
    const float scaled = dt * time_.timeScale_;
    time_.unscaledDeltaTime_ = dt;
    time_.unscaledTime_ += dt;
    time_.deltaTime_ = scaled;
    time_.gameTime_ += scaled;

    flushStarts();
    // What is left over carries to the next frame: with 2.5 steps accumulated, two run and half a
    // step remains. At time scale 0 nothing is added, yet update still runs with a delta of 0.
    time_.accumulator_ += scaled;
    // The tolerance keeps 1/60 s frames from losing a step to rounding.
    while (time_.accumulator_ >= Time::kFixedStep - 1e-9) {
        time_.accumulator_ -= Time::kFixedStep;
        fixedStep();
    }
    for (auto& s : subsystems_) s->input();
    // Input handling may have enabled components; their start has to come before the update pass
    // below.
    flushStarts();
    eachLiveBehaviour([](Behaviour& b) { b.update(); });
    scheduler_->runFrame();
    for (auto& s : subsystems_) s->animate();
    eachLiveBehaviour([](Behaviour& b) { b.lateUpdate(); });
    for (auto& s : subsystems_) s->render();
    endOfFrame();
}

void Engine::fixedStep() {
    time_.inFixedStep_ = true;
    ++time_.fixedStepCount_;
    eachLiveBehaviour([](Behaviour& b) { b.fixedUpdate(); });
    // Every subsystem finishes its step before any contacts are delivered, so contact callbacks
    // see the state after the whole step.
    for (auto& s : subsystems_) s->fixedStep(Time::kFixedStep);
    for (auto& s : subsystems_) s->deliverContacts();
    scheduler_->runFixedStep();
    // Cleared before the starts run, so a start called from here counts as outside the fixed step.
    time_.inFixedStep_ = false;
    flushStarts();
}

void Engine::endOfFrame() {
    // onDisable and onDestroy may request further destroys, so this repeats until both queues are
    // empty. Each request is held as a Ref, which reads null if an earlier destroy has already
    // taken its target.
    while (!pendingComponentDestroys_.empty() || !pendingObjectDestroys_.empty()) {
        std::vector<Ref<Component>> components;
        components.swap(pendingComponentDestroys_);
        for (const Ref<Component>& c : components)
            if (c) destroyNow(*c);
        std::vector<Ref<Object>> objects;
        objects.swap(pendingObjectDestroys_);
        for (const Ref<Object>& o : objects)
            if (o) destroyNow(*o);
    }
    std::erase_if(behaviours_, [](const Ref<Behaviour>& b) {
        if (b && b->live_) return false;
        // Clearing the mark lets enable list the behaviour again later.
        if (b) b->listed_ = false;
        return true;
    });

    // Counted before the loads below. A load at the end of frame 10 sets 2, the end of frame 11
    // makes it 1, and the end of frame 12 makes it 0 and settles.
    if (framesToSettle_ > 0 && --framesToSettle_ == 0) settle();
    // A sync load wins over async ones requested in the same frame; an async load finishes no
    // sooner than the frame after it was asked for.
    if (!pendingLoads_.empty()) {
        // One load runs per frame; other requests keep their place in the queue for later frames.
        auto sync = std::find_if(pendingLoads_.begin(), pendingLoads_.end(),
                                 [](const PendingLoad& p) { return !p.async; });
        if (sync != pendingLoads_.end()) {
            // Copied out because the erase destroys the entry, while loadSceneNow takes only a
            // view of the name.
            std::string name = sync->name;
            pendingLoads_.erase(sync);
            loadSceneNow(name);
        } else if (pendingLoads_.front().requestedFrame < time_.frameCount_) {
            // Taken off the queue before loading, since callbacks of either scene may request
            // loads and reallocate it. Asked for in frame 10, a load reports 0.5 at the end of
            // that frame and is carried out at the end of frame 11 at the earliest.
            PendingLoad load = pendingLoads_.front();
            pendingLoads_.erase(pendingLoads_.begin());
            load.async->progress = 0.9f;
            // A failed load leaves progress at 0.9 but is still marked done, so code waiting on
            // done does not hang.
            if (loadSceneNow(load.name)) load.async->progress = 1;
            load.async->done = true;
        } else {
            pendingLoads_.front().async->progress = 0.5f;
        }
    }
    ++time_.frameCount_;
}

void Engine::fail(std::string message) {
    log::error(message);
    // Only the first failure is kept, as later ones often follow from it; all of them are logged.
    if (!failed_) failure_ = std::move(message);
    failed_ = true;
    quitRequested_ = true;
}

Report& Engine::finishReport() {
    // The reporters run again on each call and write into the same report.
    for (auto& r : reporters_) r(report_);
    return report_;
}

// --- Destruction ----------------------------------------------------------------------------

void Engine::destroy(Object& object) {
    // The flag stops a second request from queueing the object twice. Until the end of the frame
    // the object still exists, but enable refuses its components.
    if (object.destroyRequested_) return;
    object.destroyRequested_ = true;
    pendingObjectDestroys_.emplace_back(object);
}

void Engine::destroy(Component& component) {
    // There is no flag for components: a second request finds its Ref null once the first has been
    // carried out.
    pendingComponentDestroys_.emplace_back(component);
}

// Runs the closing callbacks without freeing anything; the caller releases the object afterwards.
// Deactivation goes from the top down, then children get onDestroy before their parent.
void Engine::teardown(Object& object) {
    walk([&] {
        // Marked first: nothing wakes on it, and what its callbacks hang on it lapses.
        object.destroyRequested_ = true;
        // In a scene that never went live nothing was enabled, so there is nothing to disable.
        if (object.activeInHierarchy_ && object.scene_->live()) {
            object.activeInHierarchy_ = false;
            hierarchyChanged();
            objectWentInactive(object);
            for (auto& c : object.children_) c->refreshActive(false);
        }
        for (auto& child : object.children_) teardown(*child);
        for (const auto& c : object.components_) {
            if (c->awoken_) c->onDestroy();
            // Drops the behaviour's scheduled work, which would otherwise outlive it.
            if (Behaviour* b = c->asBehaviour()) scheduler_->forget(*b);
        }
    });
}

// --- Changes to the tree during walks -----------------------------------------------------

template <class F>
void Engine::walk(F&& f) {
    // Walks nest, as when teardown calls itself for children, so only the return to zero applies
    // the queue.
    ++walks_;
    f();
    if (--walks_ == 0) applyPendingChanges();
}

void Engine::queueAttach(Object& object, std::unique_ptr<Component> component) {
    PendingChange change;
    change.object = object;
    change.component = std::move(component);
    pendingChanges_.push_back(std::move(change));
}

void Engine::queueHang(std::unique_ptr<Object> made, Object* parent, Scene& scene, const Pose* pose) {
    PendingChange change;
    change.made = std::move(made);
    // The pose is copied because the caller's pointer may refer to a local that is gone by the
    // time the change is applied.
    if (pose) change.pose = *pose;
    change.parent = parent;
    // Kept apart from the parent reference: a parent destroyed while the change waits also reads
    // null, and that must drop the change rather than make the object a root.
    change.toRoot = parent == nullptr;
    change.scene = &scene;
    pendingChanges_.push_back(std::move(change));
}

void Engine::queueMove(Object& object, Object* newParent, bool keepWorldPose) {
    PendingChange change;
    change.object = object;
    change.parent = newParent;
    change.toRoot = newParent == nullptr;
    change.keepWorldPose = keepWorldPose;
    pendingChanges_.push_back(std::move(change));
}

// False for null, for an object awaiting destruction and for one in the scene being unloaded.
bool Engine::canReceive(const Object* object) const {
    return object && !object->destroyRequested_ && object->scene_ != unloading_;
}

void Engine::applyPendingChanges() {
    // Applying a change can run callbacks that queue more, so each batch is swapped out and the
    // queue looked at again. Changes are applied in the order they were requested.
    while (!pendingChanges_.empty()) {
        std::vector<PendingChange> batch;
        batch.swap(pendingChanges_);
        for (PendingChange& change : batch) {
            // The filled member tells the kind: component means attach, made means hang, neither
            // means move. A refused component or new object is freed with the batch, never having
            // woken.
            if (change.component) {
                if (canReceive(change.object.get())) change.object->attach(std::move(change.component));
            } else if (change.made) {
                if (change.toRoot ? change.scene != unloading_ : canReceive(change.parent.get()))
                    hang(std::move(change.made), change.parent.get(), *change.scene,
                         change.pose ? &*change.pose : nullptr);
            } else if (canReceive(change.object.get()) &&
                       (change.toRoot || canReceive(change.parent.get()))) {
                change.object->setParent(change.parent.get(), change.keepWorldPose);
            }
        }
    }
}

void Engine::destroyNow(Object& object) {
    teardown(object);
    // Detaching hands over ownership, so the object and its subtree are freed as this goes out of
    // scope, after all callbacks have run.
    std::unique_ptr<Object> owned = object.detach();
}

void Engine::destroyNow(Component& c) {
    // Taken first because c no longer exists once the list entry is erased.
    Object& owner = *c.object_;
    disable(c);
    if (c.awoken_) c.onDestroy();
    if (Behaviour* b = c.asBehaviour()) scheduler_->forget(*b);
    auto& list = owner.components_;
    // Looked up only now, as the callbacks above may have changed the list and shifted positions.
    list.erase(std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; }));
}

// --- Scenes ---------------------------------------------------------------------------------

bool Engine::loadScene(int buildIndex) {
    if (!source_ || buildIndex < 0 || buildIndex >= static_cast<int>(source_->sceneNames().size())) {
        log::error("no scene at build index " + std::to_string(buildIndex));
        return false;
    }
    // The load is only recorded here; true means the request was accepted, and the current scene
    // lives on until endOfFrame.
    return requestLoad(source_->sceneNames()[buildIndex], nullptr);
}

bool Engine::loadScene(std::string_view name) {
    return requestLoad(std::string(name), nullptr);
}

std::shared_ptr<const AsyncLoad> Engine::loadSceneAsync(std::string_view name) {
    auto load = std::make_shared<AsyncLoad>();
    load->sceneName = name;
    // A refused request returns a handle that is done from the start, so the caller never gets
    // null and never waits for nothing.
    if (!requestLoad(std::string(name), load)) load->done = true;
    return load;
}

bool Engine::requestLoad(std::string name, std::shared_ptr<AsyncLoad> async) {
    const auto* names = source_ ? &source_->sceneNames() : nullptr;
    if (!names || std::find(names->begin(), names->end(), name) == names->end()) {
        log::error("no scene named '" + name + "' in the scene list");
        return false;
    }
    // The frame number lets endOfFrame hold an async load back until a later frame.
    pendingLoads_.push_back({std::move(name), std::move(async), time_.frameCount_});
    return true;
}

void Engine::unloadActive() {
    unloading_ = active_.get();
    while (active_->rootCount() > 0) {
        // Roots go from last to first. Callbacks may change the list, so the count is read again
        // each time round.
        Object& root = active_->root(active_->rootCount() - 1);
        teardown(root);
        retire(active_->releaseRoot(root));
    }
    unloading_ = nullptr;
    // At the end of the next scene's second frame: its first is on screen by then.
    framesToSettle_ = 2;
}

namespace {
// Visits the object, its components and then its whole subtree, parents first.
template <class F>
void eachTracked(Object& object, F&& visit) {
    visit(static_cast<Tracked&>(object));
    for (const auto& c : object.components()) visit(static_cast<Tracked&>(*c));
    for (std::size_t i = 0; i < object.childCount(); ++i) eachTracked(object.child(i), visit);
}
}  // namespace

void Engine::retire(std::unique_ptr<Object> root) {
    // Freeing a scene's objects costs as much as making them: it waits until the next scene has
    // been shown, while references to them already read null.
    eachTracked(*root, [](Tracked& t) { t.untrack(); });
    retired_.push_back(std::move(root));
}

void Engine::settle() {
    // The old objects are freed before the source is asked to prepare, so the two do not add up in
    // memory.
    retired_.clear();
    if (readyAhead_ && source_) source_->prepare(active_->name());
}

// An unknown name leaves the current scene running, whereas a missing source or a DataError fails
// the whole run. The old scene is torn down before the new one is built.
bool Engine::loadSceneNow(std::string_view name) {
    if (!source_) {
        fail("no scene source to load '" + std::string(name) + "' from");
        return false;
    }
    const auto& names = source_->sceneNames();
    auto it = std::find(names.begin(), names.end(), name);
    if (it == names.end()) {
        log::error("no scene named '" + std::string(name) + "' in the scene list");
        return false;
    }
    unloadActive();
    active_ = std::make_unique<Scene>(*this, std::string(name), static_cast<int>(it - names.begin()));
    try {
        source_->buildScene(name, *active_);
    } catch (const DataError& e) {
        // A half-built scene never wakes.
        active_ = std::make_unique<Scene>(*this, std::string(name), active_->buildIndex());
        fail(e.what());
        return false;
    }
    // The new scene's physics steps start in step with its first frame, as they do for the first
    // scene of a run: a ride scripted from the scene's start is then the same whatever came before.
    time_.accumulator_ = 0;
    wake(*active_);
    return true;
}

void Engine::wake(Scene& scene) {
    // Prefab contents are filled in while the scene is asleep, so they wake in the same passes as
    // everything else.
    for (std::size_t i = 0; i < scene.rootCount(); ++i) fillActiveDeferred(scene.root(i));
    scene.live_ = true;
    // Collected before any callback runs, since awake may add or move objects during the
    // traversal.
    std::vector<Object*> active;
    scene.forEachObject([&](Object& o) {
        if (o.activeInHierarchy_) active.push_back(&o);
    });
    objectsActivated(active);
    // Subsystems hear of the scene after awake and onEnable, but before start, which waits for the
    // next flushStarts.
    for (auto& s : subsystems_) s->sceneLoaded(scene);
}

Scene& Engine::newScene(std::string name) {
    // Happens at once, unlike loadScene, so the objects of the current scene must not be used
    // after this call.
    unloadActive();
    active_ = std::make_unique<Scene>(*this, std::move(name), -1);
    active_->live_ = true;
    return *active_;
}

void Engine::dontDestroyOnLoad(Object& object) {
    if (object.parent_) {
        log::error("only a root object can survive scene loads: '" + object.path() + "'");
        return;
    }
    // Calling it twice on the same object does nothing the second time.
    if (&object.scene() == survivors_.get()) return;
    std::unique_ptr<Object> owned = object.scene().releaseRoot(object);
    if (owned) survivors_->adoptRoot(std::move(owned));
}

// --- Finding and copying --------------------------------------------------------------------

namespace {
Object* findActive(Object& o, std::string_view name) {
    // An inactive object hides its whole subtree. The search goes depth first, so a parent matches
    // ahead of its children.
    if (!o.activeInHierarchy()) return nullptr;
    if (o.name() == name) return &o;
    for (std::size_t i = 0; i < o.childCount(); ++i)
        if (Object* hit = findActive(o.child(i), name)) return hit;
    return nullptr;
}
void collectTagged(Object& o, std::string_view tag, std::vector<Object*>& out) {
    if (!o.activeInHierarchy()) return;
    if (o.compareTag(tag)) out.push_back(&o);
    for (std::size_t i = 0; i < o.childCount(); ++i) collectTagged(o.child(i), tag, out);
}
}  // namespace

Object* Engine::findOrNull(std::string_view name) const {
    for (const Scene* scene : {active_.get(), survivors_.get()}) {
        // A name with a slash, such as "Car/Wheel", is looked up as a path; "Wheel" alone is
        // searched for at any depth. The active scene is tried before the survivors, and an
        // inactive path match moves on to the next scene.
        if (name.find('/') != std::string_view::npos) {
            Object* o = scene->findPath(name);
            if (o && o->activeInHierarchy()) return o;
            continue;
        }
        for (std::size_t i = 0; i < scene->rootCount(); ++i)
            if (Object* hit = findActive(scene->root(i), name)) return hit;
    }
    return nullptr;
}

Object* Engine::find(std::string_view name) const {
    Object* o = findOrNull(name);
    if (!o) log::error("no active object named '" + std::string(name) + "'");
    return o;
}

std::vector<Object*> Engine::findAllWithTag(std::string_view tag) const {
    std::vector<Object*> out;
    for (const Scene* scene : {active_.get(), survivors_.get()})
        for (std::size_t i = 0; i < scene->rootCount(); ++i) collectTagged(scene->root(i), tag, out);
    return out;
}

Object* Engine::findWithTag(std::string_view tag) const {
    auto all = findAllWithTag(tag);
    // The first match in findAllWithTag's order wins: active scene first, then depth first within
    // each root.
    return all.empty() ? nullptr : all.front();
}

namespace detail {
/// What a copy made of what, so references inside the copy can be pointed at the copy. Pairs are
/// only added while copying and only looked up afterwards, so they go into a table sized once.
struct CopyMap {
    void add(const Tracked* original, Tracked* copy) { pairs.emplace_back(original, copy); }
    /// Builds the table; call once the copy is complete, before find.
    void seal() {
        // The size is a power of two, so masking can replace a division, and at least twice the
        // number of pairs. 100 pairs give 256 slots: 128 is still below 200. The empty half
        // guarantees that probing ends.
        std::size_t size = 16;
        while (size < 2 * pairs.size()) size *= 2;
        mask = size - 1;
        table.assign(size, {nullptr, nullptr});
        for (const auto& pair : pairs) {
            std::size_t i = slot(pair.first);
            while (table[i].first) i = (i + 1) & mask;
            table[i] = pair;
        }
    }
    Tracked* find(const Tracked* original) const {
        // Null also comes back for anything that was not copied, which remapRef takes as leave it
        // alone.
        if (!original) return nullptr;
        for (std::size_t i = slot(original); table[i].first; i = (i + 1) & mask)
            if (table[i].first == original) return table[i].second;
        return nullptr;
    }

    std::vector<std::pair<const Tracked*, Tracked*>> pairs;
    // Each copied component with its type, so remap can go through its fields without another
    // registry lookup.
    std::vector<std::pair<Component*, const ComponentType*>> copies;

private:
    // In a table of 16 slots, the neighbouring addresses 0x10 and 0x20 land in slots 9 and 2.
    std::size_t slot(const Tracked* key) const {
        // Objects are at least 16 bytes apart; the multiply spreads the rest over the table.
        return static_cast<std::size_t>(
                   (reinterpret_cast<std::uintptr_t>(key) >> 4) * 0x9E3779B97F4A7C15ull >> 32) &
               mask;
    }
    std::vector<std::pair<const Tracked*, Tracked*>> table;  // open addressing, empty: null key
    std::size_t mask = 0;
};
}  // namespace detail

namespace {
using detail::CopyMap;

void copyComponents(const Object& original, Object& copy, const ComponentRegistry& registry,
                    CopyMap& copies) {
    for (const auto& c : original.components()) {
        const ComponentType* type = registry.typeOf(*c);
        if (!type) {
            const Component& unknown = *c;
            log::error("cannot copy a component of unregistered type " +
                       detail::demangledName(typeid(unknown)) + " on '" + original.path() + "'");
            continue;
        }
        std::unique_ptr<Component> made = type->create();
        // References copied here still point into the original; remap redirects them once
        // everything has been copied.
        for (const FieldInfo& f : type->fields) f.copy(*made, *c);
        made->setEnabled(c->enabled());
        copies.add(c.get(), made.get());
        copies.copies.emplace_back(made.get(), type);
        // Attached last, so whatever attaching sets off finds the fields and the enabled switch
        // already in place.
        copy.attach(std::move(made));
    }
}

/// Gives `copy` the name-independent settings and the components of `original`.
void copyObject(const Object& original, Object& copy, const ComponentRegistry& registry, CopyMap& copies) {
    copy.setTag(original.tag());
    copy.setLayer(original.layer());
    // A prefab not yet filled in stays that way in the copy, which fills its own when it becomes
    // active.
    copy.setDeferredPrefab(original.deferredPrefab());
    copy.transform().setLocalPosition(original.transform().localPosition());
    copy.transform().setLocalRotation(original.transform().localRotation());
    copy.transform().setLocalScale(original.transform().localScale());
    copies.add(&original, &copy);
    copyComponents(original, copy, registry, copies);
}

void remapRef(const FieldInfo& f, void* slot, const CopyMap& copies) {
    // A copied car's reference to its own wheel moves to the copied wheel; one to something
    // outside the copy is not in the map and stays as it is.
    if (Tracked* copy = copies.find(f.readRef(slot))) f.writeRef(slot, copy);
}

void remap(CopyMap& copies) {
    // Must wait until all objects are copied, since a reference may point to one that comes later
    // in the tree.
    copies.seal();
    for (auto [component, type] : copies.copies)
        for (const FieldInfo& f : type->fields) {
            bool refField = f.kind == FieldKind::ObjectRef || f.kind == FieldKind::ComponentRef;
            bool refList = f.kind == FieldKind::List &&
                           (f.element == FieldKind::ObjectRef || f.element == FieldKind::ComponentRef);
            if (!refField && !refList) continue;
            // For a list field this is the address of the list itself, and listAt gives the
            // address of each element.
            void* slot = f.address(*component);
            if (refField) remapRef(f, slot, copies);
            if (refList)
                for (std::size_t i = 0; i < f.listSize(slot); ++i) remapRef(f, f.listAt(slot, i), copies);
        }
}
}  // namespace

Object& Engine::instantiate(const Object& original, Object* parent) {
    return copyInto(original, parent ? parent->scene() : *active_, parent);
}

Object& Engine::instantiate(const Object& original, Object* parent, Vec3 position, Quat rotation) {
    const Pose pose{position, rotation};
    return copyInto(original, parent ? parent->scene() : *active_, parent, &pose);
}

Object& Engine::instantiate(const Object& original, Scene& scene) {
    return copyInto(original, scene, nullptr);
}

std::unique_ptr<Object> Engine::copySubtree(const Object& from, Scene& home, detail::CopyMap& copies) {
    auto made = std::make_unique<Object>(home, from.name());
    made->components_.reserve(from.components_.size());
    made->children_.reserve(from.children_.size());
    copyObject(from, *made, registry_, copies);
    copyChildren(from, *made, copies);
    // Set directly, without a refresh: activeInHierarchy_ stays false, so the copy sleeps until
    // hang or copyScene refreshes it.
    made->activeSelf_ = from.activeSelf();
    return made;
}

void Engine::copyChildren(const Object& from, Object& into, detail::CopyMap& copies) {
    for (std::size_t i = 0; i < from.childCount(); ++i) {
        std::unique_ptr<Object> child = copySubtree(from.child(i), *into.scene_, copies);
        // Linked by hand instead of through setParent, because nothing in a sleeping copy needs
        // callbacks or queueing.
        child->parent_ = &into;
        child->transform_.parentChanged();
        into.children_.push_back(std::move(child));
    }
}

Object& Engine::copyInto(const Object& original, Scene& home, Object* parent, const Pose* pose) {
    // Build the copy detached (asleep), remap it, then hang it in place and wake it.
    CopyMap copies;
    std::unique_ptr<Object> copy = copySubtree(original, home, copies);
    remap(copies);
    // The object keeps its address as its ownership moves, so this reference also holds for a
    // queued copy.
    Object& ref = *copy;
    if (pose) {
        // Detached, its world pose is its own; it is given again once hung under its parent, so
        // code reading the copy's pose before a queued hang sees where it will stand.
        ref.transform_.setPosition(pose->position);
        ref.transform_.setRotation(pose->rotation);
    }
    // During a walk the returned object is not yet in the tree and has not woken; that happens
    // when the outermost walk ends. If its parent can no longer receive it by then, the copy is
    // freed.
    if (walking() && home.live())
        queueHang(std::move(copy), parent, home, pose);
    else
        hang(std::move(copy), parent, home, pose);
    return ref;
}

void Engine::hang(std::unique_ptr<Object> made, Object* parent, Scene& home, const Pose* pose) {
    Object& ref = *made;
    if (parent) {
        ref.parent_ = parent;
        ref.transform_.parentChanged();
        hierarchyChanged();
        parent->children_.push_back(std::move(made));
    } else {
        home.adoptRoot(std::move(made));
    }
    // A world pose depends on the parent, so it has to be set after the object is linked.
    if (pose) {
        ref.transform_.setPosition(pose->position);
        ref.transform_.setRotation(pose->rotation);
    }
    // Flags start false throughout; refreshing from the parent wakes what should be active.
    ref.refreshActive(parent ? parent->activeInHierarchy_ : true);
}

void Engine::copyScene(const Scene& from, Scene& into) {
    // One map serves all roots, so a reference from one root's subtree into another's also ends up
    // in the copy.
    CopyMap copies;
    std::vector<Object*> roots;
    for (std::size_t i = 0; i < from.rootCount(); ++i) {
        std::unique_ptr<Object> copy = copySubtree(from.root(i), into, copies);
        roots.push_back(copy.get());
        into.adoptRoot(std::move(copy));
    }
    remap(copies);
    for (Object* root : roots) root->refreshActive(true);
}

// Roots are taken from the front, so they are handed over in their existing order.
void Engine::moveScene(Scene& from, Scene& into) {
    while (from.rootCount() > 0) into.adoptRoot(from.releaseRoot(from.root(0)));
}

void Engine::fillDeferred(Object& standIn) {
    const std::string name = std::exchange(standIn.deferredPrefab_, std::string());
    Object* prefab = source_ ? source_->prefab(name) : nullptr;
    if (!prefab) {
        log::error("no prefab named '" + name + "' for '" + standIn.path() + "'");
        return;
    }
    CopyMap copies;
    copies.add(prefab, &standIn);
    copyComponents(*prefab, standIn, registry_, copies);
    copyChildren(*prefab, standIn, copies);
    remap(copies);
    hierarchyChanged();
    // In a scene not yet awake the new objects take their flags now; a live one flips them next.
    for (auto& child : standIn.children_) child->refreshActive(standIn.activeInHierarchy_);
}

void Engine::fillActiveDeferred(Object& object) {
    if (!object.activeInHierarchy_) return;
    if (!object.deferredPrefab_.empty()) fillDeferred(object);
    for (std::size_t i = 0; i < object.childCount(); ++i) fillActiveDeferred(object.child(i));
}

Object* Engine::instantiatePrefab(std::string_view name, Object* parent) {
    Object* prefab = source_ ? source_->prefab(name) : nullptr;
    // An unknown prefab is logged and gives null, so callers have to check the result.
    if (!prefab) {
        log::error("no prefab named '" + std::string(name) + "'");
        return nullptr;
    }
    return &instantiate(*prefab, parent);
}

}  // namespace engine

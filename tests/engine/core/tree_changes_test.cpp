// Changes to the tree asked for from callbacks while the engine switches objects off or tears
// them down wait for the walk to end: applied at once they would grow or shrink the very lists
// the walk goes through (a use-after-free the asan build shows). Waking goes through lists taken
// before its callbacks, so what awake makes is there at once.
#include <gtest/gtest.h>

#include <functional>

#include "recorder.h"

namespace engine::test {
namespace {

/// Does `act` from one chosen callback, once.
class Meddler : public Behaviour {
public:
    enum class When { Awake, OnDisable, OnDestroy };
    void awake() override { run(When::Awake); }
    void onDisable() override { run(When::OnDisable); }
    void onDestroy() override { run(When::OnDestroy); }

    When when = When::OnDestroy;
    std::function<void(Object& self)> act;

private:
    void run(When now) {
        if (now != when || !act) return;
        auto once = std::move(act);
        act = nullptr;
        once(object());
    }
};

std::string childNames(const Object& parent) {
    std::string out;
    for (std::size_t i = 0; i < parent.childCount(); ++i) out += (i ? " " : "") + parent.child(i).name();
    return out;
}

/// Roots "P" (children "A", "M" and "B") and "Other"; every object has a recorder, "M" also the
/// meddler.
struct Tree {
    Journal journal;  // outlives the engine, which writes to it as it shuts down
    Engine engine;
    Scene* scene = nullptr;
    Object* p = nullptr;
    Object* m = nullptr;
    Object* other = nullptr;
    Meddler* meddler = nullptr;

    Tree() {
        engine.registry().add<Recorder>("Recorder");
        scene = &engine.newScene("t");
        p = &make("P", nullptr);
        make("A", p);
        m = &make("M", p);
        make("B", p);
        other = &make("Other", nullptr);
        meddler = &m->addComponent<Meddler>();
        engine.frame(kFrame);
        journal.clear();
    }
    Object& make(const char* name, Object* parent) {
        Object& o = scene->createObject(name, parent);
        o.addComponent<Recorder>().journal = &journal;
        return o;
    }
    /// A recorder that notes from the start: attached to a live object it wakes at once.
    std::unique_ptr<Recorder> recorder() {
        auto r = std::make_unique<Recorder>();
        r->journal = &journal;
        return r;
    }
    /// A new object with a recorder, made from a callback.
    void makeNew(Object* parent) { scene->createObject("New", parent).attach(recorder()); }
    bool noted(const std::string& entry) const {
        return std::find(journal.begin(), journal.end(), entry) != journal.end();
    }
};

struct MeddleCase {
    const char* name;
    Meddler::When when;
    std::function<void(Tree&, Object& self)> act;
};

TEST(TreeChanges, WhatACallbackHangsOnADyingTreeLapsesAndTheTeardownReachesEveryObject) {
    using When = Meddler::When;
    const MeddleCase cases[] = {
        {"sibling from onDisable", When::OnDisable, [](Tree& t, Object&) { t.makeNew(t.p); }},
        {"sibling from onDestroy", When::OnDestroy, [](Tree& t, Object&) { t.makeNew(t.p); }},
        {"copy as a sibling", When::OnDestroy, [](Tree& t, Object&) { t.engine.instantiate(*t.other, t.p); }},
        {"component from onDisable", When::OnDisable,
         [](Tree&, Object& self) { self.addComponent<Recorder>(); }},
        {"component from onDestroy", When::OnDestroy,
         [](Tree&, Object& self) { self.addComponent<Recorder>(); }},
        {"re-parent to the root", When::OnDestroy, [](Tree&, Object& self) { self.setParent(nullptr); }},
        {"re-parent elsewhere", When::OnDisable, [](Tree& t, Object& self) { self.setParent(t.other); }},
    };
    for (const MeddleCase& c : cases) {
        SCOPED_TRACE(c.name);
        Tree t;
        t.meddler->when = c.when;
        t.meddler->act = [&](Object& self) { c.act(t, self); };
        t.engine.destroy(*t.p);
        t.engine.frame(kFrame);
        ASSERT_EQ(t.scene->rootCount(), 1u);
        EXPECT_EQ(t.scene->root(0).name(), "Other");
        EXPECT_EQ(childNames(t.scene->root(0)), "");
        for (const char* name : {"P", "A", "M", "B"})
            EXPECT_TRUE(t.noted(std::string(name) + ".onDestroy")) << name;
        EXPECT_FALSE(t.noted("New.awake"));
        EXPECT_FALSE(t.noted("Other.awake")) << "a copy of Other woke";
    }
}

TEST(TreeChanges, WhatACallbackChangesInTheLivingTreeHappensOnceTheWalkEnds) {
    Tree t;
    t.meddler->act = [&](Object&) {
        t.makeNew(t.p);
        t.other->setParent(t.p);
        t.other->attach(t.recorder());
        EXPECT_EQ(childNames(*t.p), "A M B") << "changed during the walk";
    };
    t.engine.destroy(*t.m);
    t.engine.frame(kFrame);
    EXPECT_EQ(childNames(*t.p), "A B New Other");
    EXPECT_EQ(t.other->getComponents<Recorder>().size(), 2u);
    EXPECT_EQ(t.journal, (Journal{"M.onDisable", "M.onDestroy", "New.awake", "New.onEnable", "Other.awake",
                                  "Other.onEnable"}));
}

TEST(TreeChanges, WhatAWakingObjectMakesIsThereAtOnce) {
    Tree t;
    Object& w = t.scene->createObject("W", t.p);
    w.setActive(false);
    w.addComponent<Recorder>().journal = &t.journal;
    Meddler& meddler = w.addComponent<Meddler>();
    meddler.when = Meddler::When::Awake;
    meddler.act = [&](Object& self) {
        self.attach(t.recorder());
        t.makeNew(t.p);
        self.setParent(t.other);
        EXPECT_EQ(childNames(*t.p), "A M B New");
        EXPECT_EQ(childNames(*t.other), "W");
    };
    w.setActive(true);
    EXPECT_EQ(t.journal,
              (Journal{"W.awake", "W.awake", "W.onEnable", "New.awake", "New.onEnable", "W.onEnable"}));
    EXPECT_EQ(w.getComponents<Recorder>().size(), 2u);
}

TEST(TreeChanges, WhatACallbackHangsInASceneBeingUnloadedLapses) {
    Tree t;
    t.meddler->act = [&](Object&) { t.makeNew(nullptr); };
    Scene& next = t.engine.newScene("next");
    EXPECT_EQ(next.rootCount(), 0u);
    EXPECT_TRUE(t.noted("M.onDestroy"));
    EXPECT_FALSE(t.noted("New.awake")) << ::testing::PrintToString(t.journal);
}

}  // namespace
}  // namespace engine::test

/*
 * Holds the world position, rotation and scale that a transform keeps between reads to values
 * worked out again through its parents. The fixture loads a chain of Root, Mid and Leaf with a
 * separate Other beside it. Tests change one link, by local or world setters or by re-parenting,
 * and expectFresh then compares kept and fresh values without tolerance. A stale value can show
 * only if it was kept before the change, so the tests that follow changes read first and change
 * afterwards.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "recorder.h"

namespace engine::test {
namespace {

// World values derived afresh through the chain, the way the transform defines them, so the
// values it keeps can be held to the very same bits.
Quat freshRotation(const Object& o) {
    // Works from the root down and normalizes after each product, so Leaf is ((Root * Mid)
    // normalized * Leaf) normalized. Normalizing once at the end would round differently and fail
    // the exact comparison. A root returns its local rotation as it is.
    const Quat local = o.transform().localRotation();
    return o.parent() ? (freshRotation(*o.parent()) * local).normalized() : local;
}
Vec3 freshScale(const Object& o) {
    // Scales are combined link by link and rotation plays no part, so a turned parent gives the
    // same result as an unturned one.
    const Vec3 local = o.transform().localScale();
    return o.parent() ? Vec3::scale(freshScale(*o.parent()), local) : local;
}
Vec3 freshPosition(const Object& o) {
    // Goes one link up and leaves the rest to the parent's transformPoint, so it rests on the
    // parent's own values. The main test therefore checks parents before their children.
    const Vec3 local = o.transform().localPosition();
    return o.parent() ? o.parent()->transform().transformPoint(local) : local;
}

void expectFresh(const Object& o, const std::string& step) {
    // The kept position is read before the fresh one, because freshPosition reads the parent and
    // could bring it up to date first.
    const Vec3 p = o.transform().position(), fp = freshPosition(o);
    const Quat q = o.transform().rotation(), fq = freshRotation(o);
    const Vec3 s = o.transform().lossyScale(), fs = freshScale(o);
    EXPECT_TRUE(p.x == fp.x && p.y == fp.y && p.z == fp.z) << o.name() << " position after " << step;
    EXPECT_TRUE(q == fq) << o.name() << " rotation after " << step;
    EXPECT_TRUE(s.x == fs.x && s.y == fs.y && s.z == fs.z) << o.name() << " scale after " << step;
}

class TransformTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto source = std::make_unique<FunctionSceneSource>();
        source->add("chain", [](Scene& s) {
            Object& root = s.createObject("Root");
            Object& mid = s.createObject("Mid", &root);
            Object& leaf = s.createObject("Leaf", &mid);
            s.createObject("Other");
            // Moved, turned and scaled at once, so that a child's world values depend on more than
            // a sum of positions.
            root.transform().setLocalPosition({1, 2, 3});
            root.transform().setLocalEulerAngles({0, 0, 30});
            root.transform().setLocalScale({2, 2, 1});
            mid.transform().setLocalPosition({0.5f, -1, 0});
            mid.transform().setLocalEulerAngles({10, 0, 45});
            leaf.transform().setLocalPosition({0.25f, 0.75f, 2});
        });
        engine.setSceneSource(std::move(source));
        // A failed assertion in SetUp keeps the test body from running, so get is not called on a
        // scene that did not load.
        ASSERT_TRUE(engine.loadSceneNow("chain"));
    }
    // Dereferences without a check, so the name has to be in the loaded scene.
    Object& get(const char* name) { return *engine.findOrNull(name); }
    Engine engine;
};

TEST_F(TransformTest, KeptWorldValuesFollowEveryChangeUpAndAlongTheChain) {
    Object& root = get("Root");
    Object& mid = get("Mid");
    Object& leaf = get("Leaf");
    Object& other = get("Other");
    // Each step changes something after the whole chain was read (so every value was kept), except
    // where noted; the leaf is read last so a stale parent cannot hide behind a fresh child.
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"root moves",
         [&] {
             root.transform().setLocalPosition({-4, 1, 0});
         }},
        {"root turns",
         [&] {
             root.transform().setLocalEulerAngles({0, 20, 75});
         }},
        {"root scales",
         [&] {
             root.transform().setLocalScale({1, 3, 0.5f});
         }},
        {"mid placed in world",
         [&] {
             // World setters have to work back to a local value through Root, which is turned and
             // unevenly scaled by now. The steps build on each other, so their order matters.
             mid.transform().setPosition({7, 7, 7});
         }},
        {"mid turned in world",
         [&] {
             mid.transform().setRotation(Quat::euler({0, 90, 0}));
         }},
        {"mid placed and turned in world at once",
         [&] {
             mid.transform().setPositionAndRotation({-3, 2, 1}, Quat::euler({0, 0, 120}));
         }},
        {"leaf turns about a point",
         [&] {
             // Turning about a point changes both position and rotation in one call.
             leaf.transform().rotateAround({1, 0, 0}, {0, 0, 1}, 33);
         }},
        {"mid re-parented keeping its pose", [&] { mid.setParent(&other, true); }},
        {"other moves the re-parented pair",
         [&] {
             // Mid hangs from Other since the step before and brought Leaf along, so this move has
             // to reach two links down.
             other.transform().translate({0, -2, 5});
         }},
        {"leaf re-parented as it is", [&] { leaf.setParent(&root, false); }},
        {"leaf made a root", [&] { leaf.setParent(nullptr, true); }},
        {"two changes before a read",
         [&] {
             // The second change arrives while the kept values are already out of date from the
             // first, and it must still count.
             other.transform().setLocalPosition({3, 3, 3});
             other.transform().setLocalEulerAngles({45, 0, 0});
         }},
    };
    for (const auto& [name, change] : steps) {
        // Makes every object hold kept values that the change can leave stale. Scale is not read
        // here, but expectFresh read it at the end of the step before.
        for (Object* o : {&root, &other, &mid, &leaf})
            (void)o->transform().position(), (void)o->transform().rotation();
        change();
        for (Object* o : {&root, &other, &mid, &leaf}) expectFresh(*o, name);
    }
}

TEST_F(TransformTest, ChildValuesReadBeforeTheParentsStillFollowTheParent) {
    Object& root = get("Root");
    Object& leaf = get("Leaf");
    // Only the leaf is read, so the middle link derives its values on the leaf's behalf.
    (void)leaf.transform().position();
    // The change is two links above the only object read so far, so it has to pass through Mid,
    // which was never asked for its own values.
    root.transform().setLocalPosition({9, 0, 0});
    expectFresh(leaf, "root moves under a leaf read first");
    (void)leaf.transform().rotation();
    get("Mid").transform().setLocalEulerAngles({0, 0, 90});
    expectFresh(leaf, "mid turns under a leaf read first");
}

TEST_F(TransformTest, PoseSetAtOnceGivesTheLocalsOfPositionThenRotation) {
    Transform& mid = get("Mid").transform();
    const Vec3 world{-3, 2, 1};
    const Quat turn = Quat::euler({15, 0, 120});
    mid.setPositionAndRotation(world, turn);
    const Vec3 p = mid.localPosition();
    const Quat q = mid.localRotation();
    // Clears the first result, already copied into p and q, so that the two separate setters
    // cannot pass by leaving the pose where it was.
    mid.setLocalPosition({});
    mid.setLocalRotation({});
    mid.setPosition(world);
    mid.setRotation(turn);
    const Vec3 twoStep = mid.localPosition();
    EXPECT_TRUE(p.x == twoStep.x && p.y == twoStep.y && p.z == twoStep.z);
    EXPECT_TRUE(q == mid.localRotation());
}

TEST_F(TransformTest, VersionChangesWithTheWorldPoseOnly) {
    Object& root = get("Root");
    Object& leaf = get("Leaf");
    (void)leaf.transform().position();
    // Taken after a read, so the later comparison is with a Leaf whose position has already been
    // worked out.
    const auto seen = leaf.transform().version();
    (void)leaf.transform().rotation();
    (void)get("Other").transform().position();
    get("Other").transform().setLocalPosition({1, 1, 1});
    EXPECT_EQ(leaf.transform().version(), seen) << "reads and unrelated moves leave it";
    // Scale counts as well: going from (2, 2, 1) to (1, 1, 1) on Root changes how far Mid and Leaf
    // lie from it. The test asks only for a different number, not for a particular step.
    root.transform().setLocalScale({1, 1, 1});
    EXPECT_NE(leaf.transform().version(), seen) << "a change up the chain moves it";
}

}  // namespace
}  // namespace engine::test

// Scenes and prefabs read from a content folder, through the engine's loading.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>

#include "engine/data/data.h"
#include "engine/store/store.h"
#include "probe.h"

namespace datatest {
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;

/// A content folder of its own for each test, removed afterwards.
class ContentTest : public ::testing::Test {
protected:
    // Throws instead of asserting, because a fatal assertion cannot be used in a constructor. No
    // scene list is written here: a source reads the list when it is constructed, and some tests
    // need it missing or wrong.
    ContentTest() {
        if (dir.empty()) throw std::runtime_error("cannot make a temporary folder");
        fs::create_directories(dir / "scenes");
        fs::create_directories(dir / "prefabs");
        registerProbe(engine.registry());
    }

    // Replaces a file that is already there. The stream is a temporary that closes at the end of
    // the statement, so the text is on disk before the next line runs. The folder has to exist
    // beforehand.
    void write(const fs::path& relative, std::string_view text) { std::ofstream(dir / relative) << text; }
    /// Writes the standard scene list and installs a source over the folder.
    JsonSceneSource& installSource() {
        // The list must be written before the source is made. Its order gives the build indexes:
        // start is 0, MENU_VELTRAMOND is 1 and ingame_kovel_@6 is 2. The scene files themselves
        // may come later, as they are read when a scene is first loaded.
        write("scenes/scenes.json", R"({"scenes": ["start", "MENU_VELTRAMOND", "ingame_kovel_@6"]})");
        auto source = std::make_unique<JsonSceneSource>(engine, dir);
        // Taken before the pointer moves into the engine, which owns the source from then on.
        JsonSceneSource& ref = *source;
        engine.setSceneSource(std::move(source));
        return ref;
    }

    // The order of these members matters. The path comes from the folder, and the capture starts
    // before the engine and ends after it, so it also hears what the engine logs while starting up
    // and shutting down. The folder goes last of all.
    TemporaryFolder folder{"ridgeline-data"};
    fs::path dir = folder.path();
    log::Capture logged;
    Engine engine;
};

TEST_F(ContentTest, LoadsAListedSceneByNameAndWakesItWithReferencesSet) {
    installSource();
    // Bike stands before Level in the file, so its target does not exist yet when Bike is read.
    // The reference can be filled in only once the objects of the scene have been made.
    write("scenes/ingame_kovel_@6.json", R"({"objects": [
        {"name": "Bike", "components": [{"type": "Probe", "target": "Level/Finish"}]},
        {"name": "Level", "children": [{"name": "Finish"}]}]})");
    ASSERT_TRUE(engine.loadSceneNow("ingame_kovel_@6")) << engine.failure();
    EXPECT_EQ(engine.activeScene().name(), "ingame_kovel_@6");
    EXPECT_EQ(engine.activeScene().buildIndex(), 2);
    Probe* probe = engine.activeScene().findPath("Bike")->getComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_TRUE(probe->awoken);
    EXPECT_EQ(probe->targetAtAwake, "Finish") << "references are set before anything wakes";

    // A reload copies the objects kept from the first load (the file is not read again), with
    // references pointing into the new copy, which wakes as the first did.
    write("scenes/ingame_kovel_@6.json", "{broken");
    // Loading succeeds although the file no longer parses, which proves that it was not opened
    // again.
    ASSERT_TRUE(engine.loadSceneNow("ingame_kovel_@6")) << engine.failure();
    Probe* again = engine.activeScene().findPath("Bike")->getComponent<Probe>();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->awoken);
    EXPECT_EQ(again->target.get(), engine.activeScene().findPath("Level/Finish"));
    EXPECT_TRUE(again->target->activeInHierarchy());
}

/// Counts every one made, to tell a load that makes its objects from one that takes a copy made ahead.
struct Tally : Component {
    // One count for the whole program that is never reset, so tests compare differences and not
    // the number itself.
    static inline int made = 0;
    Tally() { ++made; }
};

// Once a scene has been on screen, a copy of it is made ahead and its next load takes that copy,
// which wakes as a fresh one would, references pointing into itself. A copy made for another
// scene is dropped.
TEST_F(ContentTest, ASceneThatHasBeenShownHasItsNextLoadMadeAhead) {
    installSource();
    engine.setReadyAhead(true);
    engine.registry().add<Tally>("Tally");
    // Each of the two scenes holds a single Tally, so one more on the count means one more copy of
    // a scene.
    write("scenes/ingame_kovel_@6.json", R"({"objects": [
        {"name": "Bike", "components": [{"type": "Probe", "target": "Level/Finish"}, {"type": "Tally"}]},
        {"name": "Level", "children": [{"name": "Finish"}]}]})");
    write("scenes/start.json", R"({"objects": [{"name": "Title", "components": [{"type": "Tally"}]}]})");
    // Both scenes are loaded once before counting starts, so the steps measure later loads, which
    // copy kept objects, and not the first reading of a file.
    ASSERT_TRUE(engine.loadSceneNow("start"));
    ASSERT_TRUE(engine.loadSceneNow("ingame_kovel_@6"));
    struct Step {
        const char* scene;
        int frames;     // run before the load
        int madeAhead;  // copies made in those frames
        int madeByTheLoad;
    };
    // Traced in order: two frames make one copy and the load takes it, so the load makes none.
    // With no frames nothing is ready and the load makes its own. Five frames still make a single
    // copy. The fourth step readies the ingame scene but loads start, and the fifth does the
    // reverse, so the copy made ahead does not fit and the load makes another.
    for (const Step& step :
         {Step{"ingame_kovel_@6", 2, 1, 0}, Step{"ingame_kovel_@6", 0, 0, 1},
          Step{"ingame_kovel_@6", 5, 1, 0}, Step{"start", 2, 1, 1}, Step{"ingame_kovel_@6", 2, 1, 1}}) {
        SCOPED_TRACE(std::string(step.scene) + " after " + std::to_string(step.frames) + " frames");
        int before = Tally::made;
        for (int i = 0; i < step.frames; ++i) engine.frame(1.0f / 60);
        EXPECT_EQ(Tally::made - before, step.madeAhead);
        // Counts again from here, to keep what the load makes apart from what the frames made.
        before = Tally::made;
        ASSERT_TRUE(engine.loadSceneNow(step.scene));
        EXPECT_EQ(Tally::made - before, step.madeByTheLoad);
        Object* bike = engine.activeScene().findPath("Bike");
        // The start scene has no Bike, so the checks on references apply to the ingame scene
        // alone.
        if (!bike) continue;
        Probe* probe = bike->getComponent<Probe>();
        EXPECT_TRUE(probe->awoken);
        // A copy made ahead existed before this scene became active, so its objects have to belong
        // to the active scene by now.
        EXPECT_EQ(&bike->scene(), &engine.activeScene());
        EXPECT_EQ(probe->target.get(), engine.activeScene().findPath("Level/Finish"));
        EXPECT_TRUE(probe->target->activeInHierarchy());
    }
}

TEST_F(ContentTest, SceneListGivesNamesByBuildIndex) {
    JsonSceneSource& source = installSource();
    // Names come back in file order, which is what makes the build index of a scene predictable.
    EXPECT_EQ(source.sceneNames(), (std::vector<std::string>{"start", "MENU_VELTRAMOND", "ingame_kovel_@6"}));
}

TEST_F(ContentTest, BadSceneFileFailsTheEngineWithFilePathAndField) {
    installSource();
    // Gives a string where the probe's speed takes a number. The error has to lead from the file
    // to the object and on to the component and field: start.json, Cam, Probe.speed.
    write("scenes/start.json",
          R"({"objects": [{"name": "Cam", "components": [{"type": "Probe", "speed": "x"}]}]})");
    EXPECT_FALSE(engine.loadSceneNow("start"));
    EXPECT_TRUE(engine.failed());
    EXPECT_THAT(engine.failure(),
                HasSubstr((dir / "scenes" / "start.json").string() + ": Cam: Probe.speed: "));
    EXPECT_EQ(engine.activeScene().rootCount(), 0u) << "a half-built scene is dropped";
}

TEST_F(ContentTest, MissingSceneFileIsADataError) {
    JsonSceneSource& source = installSource();
    // Calls the source directly on a scene of the test's own, because loadSceneNow would turn the
    // exception into a failed engine and the type could not be checked.
    Scene scene(engine, "start", 0);
    try {
        // The name is in the list but its file was never written, so the error concerns reading
        // and not an unknown scene.
        source.buildScene("start", scene);
        FAIL() << "no error";
    } catch (const DataError& e) {
        EXPECT_THAT(e.what(), HasSubstr("start.json: cannot read the scene file"));
    }
}

TEST_F(ContentTest, MissingOrBadSceneListIsADataErrorNamingTheFile) {
    const std::string file = (dir / "scenes" / "scenes.json").string();
    EXPECT_THROW(
        {
            try {
                // No list has been written at this point, and the constructor itself is what
                // throws.
                JsonSceneSource source(engine, dir);
            } catch (const DataError& e) {
                EXPECT_THAT(e.what(), HasSubstr(file + ": cannot read the scene list"));
                // Thrown again after the message is checked, because EXPECT_THROW around it has to
                // see the exception too. Swallowing it here would be reported as nothing thrown.
                throw;
            }
        },
        DataError);
    struct Case {
        const char* text;
        const char* reason;
    };
    // Positions count from 0, so the second "start" is scenes[1]. An empty array is refused with
    // the same words as a value that is no array, and an unknown key is an error instead of being
    // skipped.
    for (const Case& c :
         {Case{R"({"scenes": ["start", "start"]})", "scenes[1]: 'start' is listed twice"},
          Case{R"({"scenes": ["../../etc/passwd"]})", "scenes[0]: '../../etc/passwd' is not a scene"},
          Case{R"({"scenes": ["a", 3]})", "scenes[1]: expected a name, got an integer"},
          Case{R"({"scenes": []})", "scenes: expected an array of scene names"},
          Case{R"({"levels": []})", "unknown key 'levels'"}}) {
        write("scenes/scenes.json", c.text);
        try {
            JsonSceneSource source(engine, dir);
            // Records the failure and goes on, so one accepted list does not hide the cases after
            // it.
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const DataError& e) {
            EXPECT_THAT(e.what(), HasSubstr(file + ": " + c.reason)) << c.text;
        }
    }
}

TEST_F(ContentTest, PrefabIsReadOnceAndKeptAsleep) {
    JsonSceneSource& source = installSource();
    // The raw string needs its own delimiter j, since the prefab's name followed by a quote
    // contains the two characters that would end a plain one.
    write("prefabs/UICamera(Controls).json", R"j({"object": {"name": "UICamera(Controls)",
        "components": [{"type": "Probe", "target": "UICamera(Controls)/Gas"}], "children": [{"name": "Gas"}]}})j");
    Object* first = source.prefab("UICamera(Controls)");
    ASSERT_NE(first, nullptr);
    // The template lives in a scene that is not live, which is why its Probe has not woken even
    // though the prefab is complete.
    EXPECT_FALSE(first->scene().live());
    EXPECT_FALSE(first->getComponent<Probe>()->awoken);

    // A changed (even broken) file is not read again: the kept template answers.
    write("prefabs/UICamera(Controls).json", "{broken");
    // The same pointer comes back, so callers share one template and should copy it instead of
    // changing it.
    EXPECT_EQ(source.prefab("UICamera(Controls)"), first);
    EXPECT_FALSE(engine.failed());

    // Copies wake, and their references point inside the copy.
    engine.newScene("game");
    // Goes through the engine, which gets the template from the installed source and copies it
    // into the scene made above.
    Object* copy = engine.instantiatePrefab("UICamera(Controls)");
    ASSERT_NE(copy, nullptr);
    Probe* probe = copy->getComponent<Probe>();
    EXPECT_TRUE(probe->awoken);
    // The template's target was its own Gas child. In the copy it has to be the copy's first
    // child.
    EXPECT_EQ(probe->target.get(), &copy->child(0));
}

TEST_F(ContentTest, PrefabNamesThatLeaveTheFolderAreRefused) {
    JsonSceneSource& source = installSource();
    // A well-formed prefab outside the prefabs folder. If the first name below were followed, it
    // would load, so a null result shows a refusal and not just a missing file.
    write("scenes/secret.json", R"({"object": {"name": "S"}})");
    for (const char* name : {"../scenes/secret", "..", "a/b", "a\\b", ""}) {
        EXPECT_EQ(source.prefab(name), nullptr) << name;
        EXPECT_TRUE(logged.contains("prefab name '" + std::string(name) + "' refused: not a plain file name"))
            << name;
    }
    EXPECT_FALSE(engine.failed()) << "a refused name is the caller's mistake, not broken content";
    Scene scene(engine, "x", -1);
    // The same kind of name is an exception for a scene but a null with a log line for a prefab.
    EXPECT_THROW(source.buildScene("../prefabs/x", scene), DataError);
}

TEST_F(ContentTest, MissingPrefabIsLoggedAndBadPrefabFailsTheEngine) {
    JsonSceneSource& source = installSource();
    // A missing prefab leaves the engine running: the caller gets null and the log tells why.
    EXPECT_EQ(source.prefab("Nothing"), nullptr);
    EXPECT_TRUE(logged.contains("Nothing.json: cannot read the prefab file"));
    EXPECT_FALSE(engine.failed());

    write("prefabs/Plank.json",
          R"({"object": {"name": "Plank", "components": [{"type": "Probe", "mode": "Fly"}]}})");
    // A file that exists but holds an unknown value is broken content, so here null comes with a
    // failed engine.
    EXPECT_EQ(source.prefab("Plank"), nullptr);
    EXPECT_TRUE(engine.failed());
    EXPECT_THAT(engine.failure(), HasSubstr("Plank.json: Plank: Probe.mode: unknown value 'Fly'"));
}

// A prefab that places itself, directly or through another, is named as such instead of
// overflowing the stack.
TEST_F(ContentTest, APrefabContainingItselfFailsTheEngineWithTheChain) {
    write("prefabs/Loop.json", R"({"object": {"name": "Loop", "children": [{"prefab": "Loop"}]}})");
    // Ping and Pong place each other, so the loop closes two files down and the message has to
    // list the whole chain, Ping > Pong > Ping.
    write("prefabs/Ping.json", R"({"object": {"name": "Ping", "children": [{"prefab": "Pong"}]}})");
    write("prefabs/Pong.json", R"({"object": {"name": "Pong", "children": [{"prefab": "Ping"}]}})");
    const std::pair<std::string, std::string> cases[] = {
        {"Loop", "prefab 'Loop' contains itself (Loop > Loop)"},
        {"Ping", "prefab 'Ping' contains itself (Ping > Pong > Ping)"},
    };
    for (const auto& [name, message] : cases) {
        SCOPED_TRACE(name);
        // Each case gets its own engine, so the failure it reads cannot be left over from the case
        // before.
        Engine fresh;
        registerProbe(fresh.registry());
        // No scene is loaded here, but a source cannot be constructed without a valid list.
        write("scenes/scenes.json", R"({"scenes": ["start"]})");
        fresh.setSceneSource(std::make_unique<JsonSceneSource>(fresh, dir));
        EXPECT_EQ(fresh.sceneSource()->prefab(name), nullptr);
        EXPECT_TRUE(fresh.failed());
        EXPECT_THAT(fresh.failure(), HasSubstr(message));
    }
}

}  // namespace
}  // namespace datatest

namespace datatest {
namespace {

TEST_F(ContentTest, ScenesPlacePrefabCopiesThatTheirReferencesReachInto) {
    installSource();
    write("prefabs/Bridge.json", R"({"object": {"name": "Bridge",
        "components": [{"type": "Probe", "target": "Bridge/Plank"}], "children": [{"name": "Plank"}]}})");
    // Places the prefab under another name, with a position and one child more. Paths go by the
    // new name, so Watcher writes Level/River/Plank and not Level/Bridge/Plank.
    write("scenes/start.json", R"({"objects": [
        {"name": "Level", "children": [{"prefab": "Bridge", "name": "River", "position": [5, 0, 0],
                                         "children": [{"name": "Extra"}]}]},
        {"name": "Watcher", "components": [{"type": "Probe", "target": "Level/River/Plank"}]}]})");
    ASSERT_TRUE(engine.loadSceneNow("start")) << engine.failure();
    Object* river = engine.activeScene().findPath("Level/River");
    ASSERT_NE(river, nullptr);
    EXPECT_EQ(river->transform().position().x, 5);
    EXPECT_NE(river->findChild("Extra"), nullptr);
    // The prefab file wrote this target as Bridge/Plank, by its own root's name. It must still
    // lead to the plank of this copy, although the copy is called River.
    EXPECT_EQ(river->getComponent<Probe>()->target.get(), river->findChild("Plank"))
        << "remapped into the copy";
    EXPECT_TRUE(river->getComponent<Probe>()->awoken);
    EXPECT_EQ(engine.activeScene().findPath("Watcher")->getComponent<Probe>()->target.get(),
              river->findChild("Plank"));

    // Asking the source for a missing prefab just logs, but a scene that places one cannot be
    // built as written, so the load fails and names the entry.
    write("scenes/MENU_VELTRAMOND.json", R"({"objects": [{"prefab": "Nowhere"}]})");
    EXPECT_FALSE(engine.loadSceneNow("MENU_VELTRAMOND"));
    EXPECT_THAT(engine.failure(),
                HasSubstr("MENU_VELTRAMOND.json: objects[0]: prefab: no prefab named 'Nowhere'"));
}

TEST_F(ContentTest, DeferredPrefabCopiesAreBuiltWhenFirstSwitchedOn) {
    installSource();
    write("prefabs/Track.json", R"({"object": {"name": "Track",
        "components": [{"type": "Probe", "target": "Track/Start", "partner": "Track", "waypoints": ["Track"]}],
        "children": [{"name": "Start"}, {"name": "Hidden", "active": false}]}})");
    write("prefabs/Tracks.json", R"({"object": {"name": "Tracks", "children": [
        {"prefab": "Track", "deferred": true, "name": "One", "active": false, "position": [2, 0, 0]},
        {"prefab": "Track", "deferred": true, "active": false}]}})");
    write("scenes/start.json", R"({"objects": [{"prefab": "Tracks"},
        {"prefab": "Track", "deferred": true, "name": "Awake"}]})");
    ASSERT_TRUE(engine.loadSceneNow("start")) << engine.failure();
    Object& one = *engine.activeScene().findPath("Tracks/One");
    Object& other = *engine.activeScene().findPath("Tracks/Track");
    EXPECT_EQ(one.childCount(), 0u) << "nothing of a stand-in is built before it is switched on";
    EXPECT_TRUE(one.components().empty());
    EXPECT_EQ(one.deferredPrefab(), "Track");

    // Switching it on is what builds the contents, and by the time the call returns they are there
    // and awake.
    one.setActive(true);
    ASSERT_EQ(one.childCount(), 2u);
    EXPECT_EQ(one.deferredPrefab(), "");
    Probe* probe = one.getComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_TRUE(probe->awoken);
    EXPECT_EQ(probe->targetAtAwake, "Start") << "references are set before the copy wakes";
    EXPECT_EQ(probe->target.get(), &one.child(0)) << "remapped into this copy";
    // The partner names the prefab's root, whose place One has taken, so the Probe ends up
    // pointing at itself.
    EXPECT_EQ(probe->partner.get(), probe);
    ASSERT_EQ(probe->waypoints.size(), 1u);
    EXPECT_EQ(probe->waypoints[0].get(), &one) << "the prefab's root stands for the stand-in";
    EXPECT_EQ(one.transform().position().x, 2) << "the stand-in keeps its own pose";
    EXPECT_TRUE(one.child(0).activeInHierarchy());
    EXPECT_FALSE(one.child(1).activeInHierarchy());
    EXPECT_EQ(other.childCount(), 0u) << "switching one on builds only that one";

    // Being switched on again must not fill it a second time, which would give four children
    // instead of two.
    one.setActive(false);
    one.setActive(true);
    EXPECT_EQ(one.childCount(), 2u) << "filled once";

    Object& awake = *engine.activeScene().findPath("Awake");
    ASSERT_EQ(awake.childCount(), 2u) << "a stand-in active at load is built before the scene wakes";
    EXPECT_TRUE(awake.getComponent<Probe>()->awoken);
    EXPECT_TRUE(awake.child(0).activeInHierarchy());
}

TEST_F(ContentTest, DeferredPrefabCopiesTakeNothingOfTheirOwnAndMayNameNoFile) {
    installSource();
    // Holds the inside of one entry and the error expected for it. The loop wraps the entry into a
    // whole scene file.
    const struct {
        const char* objects;
        const char* error;
    } cases[] = {
        {R"({"prefab": "Track", "deferred": true, "children": [{"name": "A"}]})",
         "objects[0]: children: a deferred prefab copy takes no children of its own"},
        {R"({"prefab": "Track", "deferred": true, "components": []})",
         "objects[0]: components: a deferred prefab copy takes no components of its own"},
        {R"({"prefab": "../scenes/start", "deferred": true})",
         "objects[0]: prefab: '../scenes/start' is not a prefab name"},
        {R"({"prefab": "Track", "deferred": 1})", "objects[0]: deferred: expected true or false"},
    };
    for (const auto& c : cases) {
        write("scenes/start.json", std::string(R"({"objects": [)") + c.objects + "]}");
        EXPECT_FALSE(engine.loadSceneNow("start")) << c.objects;
        // The log keeps the messages of earlier cases as well. The four expected texts differ, so
        // an older message cannot satisfy a later case.
        EXPECT_TRUE(logged.contains(c.error)) << c.objects;
    }

    // A prefab file that is missing shows only when the stand-in is switched on: logged, left empty.
    Engine fresh;
    // The fixture's engine has failed by now from the cases above, so the check that a missing
    // file does not fail the engine needs a new one. It reads the scene list that installSource
    // wrote.
    registerProbe(fresh.registry());
    fresh.setSceneSource(std::make_unique<JsonSceneSource>(fresh, dir));
    write("scenes/start.json", R"({"objects": [{"prefab": "Gone", "deferred": true, "active": false}]})");
    ASSERT_TRUE(fresh.loadSceneNow("start")) << fresh.failure();
    Object& gone = *fresh.activeScene().findPath("Gone");
    gone.setActive(true);
    EXPECT_EQ(gone.childCount(), 0u);
    EXPECT_TRUE(logged.contains("no prefab named 'Gone' for 'Gone'"));
    // Compare the ordinary placement of a missing prefab, which fails the load: here the scene is
    // already running, so the object stays empty and play goes on.
    EXPECT_FALSE(fresh.failed());
}

TEST_F(ContentTest, PrefabsMadeByTheBuildAreFoundAfterTheContentsOwn) {
    const fs::path made = dir / "made";
    fs::create_directories(made);
    write("scenes/scenes.json", R"({"scenes": ["start"]})");
    // Both.json exists in the two folders with different object names, so the name that comes back
    // tells which file was read. Level.json exists just in the made folder and shows that the
    // search goes on there.
    write("prefabs/Both.json", R"({"object": {"name": "FromContent"}})");
    std::ofstream(made / "Both.json") << R"({"object": {"name": "FromBuild"}})";
    std::ofstream(made / "Level.json") << R"({"object": {"name": "Level"}})";
    // The extra folders are searched after the content's own prefabs. This source stays with the
    // test and is not handed to the engine, so prefabs are asked of it directly.
    JsonSceneSource source(engine, dir, {made});
    ASSERT_NE(source.prefab("Both"), nullptr);
    EXPECT_EQ(source.prefab("Both")->name(), "FromContent");
    ASSERT_NE(source.prefab("Level"), nullptr);
    EXPECT_EQ(source.prefab("Level")->name(), "Level");
}

}  // namespace
}  // namespace datatest

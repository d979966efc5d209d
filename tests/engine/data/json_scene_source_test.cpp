// Scenes and prefabs read from a content folder, through the engine's loading.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/data/data.h"
#include "probe.h"

namespace datatest {
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;

/// A content folder of its own for each test, removed afterwards.
class ContentTest : public ::testing::Test {
  protected:
    ContentTest() {
        std::string pattern = (fs::temp_directory_path() / "ridgeline-data-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        fs::create_directories(dir / "scenes");
        fs::create_directories(dir / "prefabs");
        registerProbe(engine.registry());
    }
    ~ContentTest() override { fs::remove_all(dir); }

    void write(const fs::path& relative, std::string_view text) { std::ofstream(dir / relative) << text; }
    /// Writes the standard scene list and installs a source over the folder.
    JsonSceneSource& installSource() {
        write("scenes/scenes.json", R"({"scenes": ["start", "MENU_VELTRAMOND", "ingame_kovel_@6"]})");
        auto source = std::make_unique<JsonSceneSource>(engine, dir);
        JsonSceneSource& ref = *source;
        engine.setSceneSource(std::move(source));
        return ref;
    }

    fs::path dir;
    log::Capture logged;
    Engine engine;
};

TEST_F(ContentTest, LoadsAListedSceneByNameAndWakesItWithReferencesSet) {
    installSource();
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
}

TEST_F(ContentTest, SceneListGivesNamesByBuildIndex) {
    JsonSceneSource& source = installSource();
    EXPECT_EQ(source.sceneNames(), (std::vector<std::string>{"start", "MENU_VELTRAMOND", "ingame_kovel_@6"}));
}

TEST_F(ContentTest, BadSceneFileFailsTheEngineWithFilePathAndField) {
    installSource();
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
    Scene scene(engine, "start", 0);
    try {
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
                JsonSceneSource source(engine, dir);
            } catch (const DataError& e) {
                EXPECT_THAT(e.what(), HasSubstr(file + ": cannot read the scene list"));
                throw;
            }
        },
        DataError);
    struct Case {
        const char* text;
        const char* reason;
    };
    for (const Case& c :
         {Case{R"({"scenes": ["start", "start"]})", "scenes[1]: 'start' is listed twice"},
          Case{R"({"scenes": ["../../etc/passwd"]})", "scenes[0]: '../../etc/passwd' is not a scene"},
          Case{R"({"scenes": ["a", 3]})", "scenes[1]: expected a name, got an integer"},
          Case{R"({"scenes": []})", "scenes: expected an array of scene names"},
          Case{R"({"levels": []})", "unknown key 'levels'"}}) {
        write("scenes/scenes.json", c.text);
        try {
            JsonSceneSource source(engine, dir);
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const DataError& e) {
            EXPECT_THAT(e.what(), HasSubstr(file + ": " + c.reason)) << c.text;
        }
    }
}

TEST_F(ContentTest, PrefabIsReadOnceAndKeptAsleep) {
    JsonSceneSource& source = installSource();
    write("prefabs/UICamera(Controls).json", R"j({"object": {"name": "UICamera(Controls)",
        "components": [{"type": "Probe", "target": "UICamera(Controls)/Gas"}], "children": [{"name": "Gas"}]}})j");
    Object* first = source.prefab("UICamera(Controls)");
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->scene().live());
    EXPECT_FALSE(first->getComponent<Probe>()->awoken);

    // A changed (even broken) file is not read again: the kept template answers.
    write("prefabs/UICamera(Controls).json", "{broken");
    EXPECT_EQ(source.prefab("UICamera(Controls)"), first);
    EXPECT_FALSE(engine.failed());

    // Copies wake, and their references point inside the copy.
    engine.newScene("game");
    Object* copy = engine.instantiatePrefab("UICamera(Controls)");
    ASSERT_NE(copy, nullptr);
    Probe* probe = copy->getComponent<Probe>();
    EXPECT_TRUE(probe->awoken);
    EXPECT_EQ(probe->target.get(), &copy->child(0));
}

TEST_F(ContentTest, PrefabNamesThatLeaveTheFolderAreRefused) {
    JsonSceneSource& source = installSource();
    write("scenes/secret.json", R"({"object": {"name": "S"}})");
    for (const char* name : {"../scenes/secret", "..", "a/b", "a\\b", ""}) {
        EXPECT_EQ(source.prefab(name), nullptr) << name;
        EXPECT_TRUE(logged.contains("prefab name '" + std::string(name) + "' refused: not a plain file name"))
            << name;
    }
    EXPECT_FALSE(engine.failed()) << "a refused name is the caller's mistake, not broken content";
    Scene scene(engine, "x", -1);
    EXPECT_THROW(source.buildScene("../prefabs/x", scene), DataError);
}

TEST_F(ContentTest, MissingPrefabIsLoggedAndBadPrefabFailsTheEngine) {
    JsonSceneSource& source = installSource();
    EXPECT_EQ(source.prefab("Nothing"), nullptr);
    EXPECT_TRUE(logged.contains("Nothing.json: cannot read the prefab file"));
    EXPECT_FALSE(engine.failed());

    write("prefabs/Plank.json",
          R"({"object": {"name": "Plank", "components": [{"type": "Probe", "mode": "Fly"}]}})");
    EXPECT_EQ(source.prefab("Plank"), nullptr);
    EXPECT_TRUE(engine.failed());
    EXPECT_THAT(engine.failure(), HasSubstr("Plank.json: Plank: Probe.mode: unknown value 'Fly'"));
}

// A prefab that places itself, directly or through another, is named as such instead of
// overflowing the stack.
TEST_F(ContentTest, APrefabContainingItselfFailsTheEngineWithTheChain) {
    write("prefabs/Loop.json", R"({"object": {"name": "Loop", "children": [{"prefab": "Loop"}]}})");
    write("prefabs/Ping.json", R"({"object": {"name": "Ping", "children": [{"prefab": "Pong"}]}})");
    write("prefabs/Pong.json", R"({"object": {"name": "Pong", "children": [{"prefab": "Ping"}]}})");
    const std::pair<std::string, std::string> cases[] = {
        {"Loop", "prefab 'Loop' contains itself (Loop > Loop)"},
        {"Ping", "prefab 'Ping' contains itself (Ping > Pong > Ping)"},
    };
    for (const auto& [name, message] : cases) {
        SCOPED_TRACE(name);
        Engine fresh;
        registerProbe(fresh.registry());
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
    write("scenes/start.json", R"({"objects": [
        {"name": "Level", "children": [{"prefab": "Bridge", "name": "River", "position": [5, 0, 0],
                                         "children": [{"name": "Extra"}]}]},
        {"name": "Watcher", "components": [{"type": "Probe", "target": "Level/River/Plank"}]}]})");
    ASSERT_TRUE(engine.loadSceneNow("start")) << engine.failure();
    Object* river = engine.activeScene().findPath("Level/River");
    ASSERT_NE(river, nullptr);
    EXPECT_EQ(river->transform().position().x, 5);
    EXPECT_NE(river->findChild("Extra"), nullptr);
    EXPECT_EQ(river->getComponent<Probe>()->target.get(), river->findChild("Plank")) << "remapped into the copy";
    EXPECT_TRUE(river->getComponent<Probe>()->awoken);
    EXPECT_EQ(engine.activeScene().findPath("Watcher")->getComponent<Probe>()->target.get(), river->findChild("Plank"));

    write("scenes/start.json", R"({"objects": [{"prefab": "Nowhere"}]})");
    EXPECT_FALSE(engine.loadSceneNow("start"));
    EXPECT_THAT(engine.failure(), HasSubstr("start.json: objects[0]: prefab: no prefab named 'Nowhere'"));
}

}  // namespace
}  // namespace datatest

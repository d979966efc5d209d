// Scene and prefab files read from memory: every field kind, references, and the messages of bad files.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/data/data.h"
#include "probe.h"

namespace datatest {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// A fresh engine and an empty scene for each test. A test hands JSON text to build, which fills
// the scene, and then looks the results up by path with at or probeAt. The parameterised tests
// further down inherit the same setup.
class SceneFileTest : public ::testing::Test {
protected:
    // Registration comes before any build because files name component types and assets by plain
    // strings, which are looked up while building: without it "Probe" would be an unknown
    // component type. The two sprite names are also the whole list that the unknown-asset message
    // prints as known.
    SceneFileTest() {
        registerProbe(engine.registry());
        engine.assets().add(std::make_shared<Sprite>("bike"));
        engine.assets().add(std::make_shared<Sprite>("wheel"));
    }
    void build(std::string_view text) { buildFromJson(engine, text, "level.json", scene); }
    Object& at(std::string_view path) {
        Object* o = scene.findPath(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    Probe& probeAt(std::string_view path) {
        Probe* p = at(path).getComponent<Probe>();
        EXPECT_NE(p, nullptr) << path;
        return *p;
    }

    // Declared before the scene, which takes a reference to it: members are built in this order
    // and destroyed in reverse, so the engine outlives the scene.
    Engine engine;
    Scene scene{engine, "level", -1};
};

TEST_F(SceneFileTest, EveryFieldKindLandsInItsMember) {
    build(R"({"objects": [
        {"name": "Rig", "tag": "Player", "layer": 5, "active": false,
         "position": [1, 2.5, -3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
         "components": [{"type": "Probe", "enabled": false,
            "flag": true, "count": -7, "speed": 3, "label": "ride @6 (fast) now",
            "size": [0.5, 4], "offset": [1, -2, 3.25], "tint": [0.1, 0.2, 0.3], "mode": "Crash",
            "target": null, "partner": null, "sprite": "wheel",
            "weights": [1, 0.5, 0.25], "waypoints": [], "frames": ["bike", null, "wheel"]}]}
    ]})");
    Object& rig = at("Rig");
    EXPECT_EQ(rig.tag(), "Player");
    EXPECT_EQ(rig.layer(), 5);
    EXPECT_FALSE(rig.activeSelf());
    EXPECT_EQ(rig.transform().localPosition(), (Vec3{1, 2.5f, -3}));
    EXPECT_NEAR(rig.transform().localEulerAngles().y, 90, 1e-3);
    EXPECT_EQ(rig.transform().localScale(), (Vec3{2, 2, 2}));

    Probe& p = probeAt("Rig");
    EXPECT_FALSE(p.enabled());
    EXPECT_TRUE(p.flag);
    EXPECT_EQ(p.count, -7);
    EXPECT_EQ(p.speed, 3.0f);  // an integer is fine for a float
    EXPECT_EQ(p.label, "ride @6 (fast) now");
    EXPECT_EQ(p.size, (Vec2{0.5f, 4}));
    EXPECT_EQ(p.offset, (Vec3{1, -2, 3.25f}));
    EXPECT_EQ(p.tint, (Color{0.1f, 0.2f, 0.3f, 1}));  // alpha defaults to opaque
    EXPECT_EQ(p.mode, Mode::Crash);
    // null is a valid value for a reference and reads as an empty one, not as an error.
    EXPECT_FALSE(p.target);
    ASSERT_NE(p.sprite, nullptr);
    EXPECT_EQ(p.sprite->name(), "wheel");
    EXPECT_EQ(p.weights, (std::vector<float>{1, 0.5f, 0.25f}));
    // A null in the list keeps its place: dropping it would give two entries and move "wheel" to
    // index 1. The size is asserted first because the lines below index into the list.
    ASSERT_EQ(p.frames.size(), 3u);
    EXPECT_EQ(p.frames[0]->name(), "bike");
    EXPECT_EQ(p.frames[1], nullptr);
    EXPECT_FALSE(p.awoken) << "building must not wake anything";
}

TEST_F(SceneFileTest, ListOfRecordsTakesObjectsAndKeepsDefaultsForKeysLeftOut) {
    build(R"({"objects": [{"name": "A", "components": [{"type": "Probe",
        "stops": [{"label": "first", "hours": 72}, {"label": "second"}, {}]}]}]})");
    // The defaults are an empty label and 24 hours. Each record starts from them and overwrites
    // just the keys it has, so {"label": "second"} gives {"second", 24} and {} still makes a third
    // entry, {"", 24}.
    EXPECT_EQ(probeAt("A").stops, (std::vector<Stop>{{"first", 72}, {"second", 24}, {"", 24}}));
}

TEST_F(SceneFileTest, ColourTakesAnAlpha) {
    build(R"({"objects": [{"name": "A", "components": [{"type": "Probe", "tint": [1, 0, 0, 0.5]}]}]})");
    EXPECT_EQ(probeAt("A").tint, (Color{1, 0, 0, 0.5f}));
}

// Bike comes first in the file yet points into Level, and Finish points back at Bike, so no order
// of the objects would suit both. Paths can therefore be resolved only once the objects and
// components they name exist; a lookup made while Bike is being created would find no Level.
TEST_F(SceneFileTest, ReferencesResolveByPathIncludingForwardOnes) {
    build(R"({"objects": [
        {"name": "Bike", "components": [
            {"type": "Probe", "target": "Level/Finish", "partner": "Level/Finish",
             "listener": "Level/Finish", "waypoints": ["Level", "Level/Start", "Bike"]}]},
        {"name": "Level", "children": [
            {"name": "Start"},
            {"name": "Finish", "components": [{"type": "Marker"}, {"type": "Probe", "partner": "Bike"}]}]}
    ]})");
    Probe& bike = probeAt("Bike");
    Probe& finish = probeAt("Level/Finish");
    // The same path text yields different things by the field's type: target gets the object
    // itself, partner the Probe found on it.
    EXPECT_EQ(bike.target.get(), &at("Level/Finish"));
    EXPECT_EQ(bike.partner.get(), &finish);
    EXPECT_EQ(bike.listener.get(), &finish) << "the first component of the wanted class, past the Marker";
    ASSERT_EQ(bike.waypoints.size(), 3u);
    EXPECT_EQ(bike.waypoints[0].get(), &at("Level"));
    EXPECT_EQ(bike.waypoints[1].get(), &at("Level/Start"));
    EXPECT_EQ(bike.waypoints[2].get(), &at("Bike"));
    EXPECT_EQ(finish.partner.get(), &bike);
}

// A prefab holds a single "object" where a scene holds an "objects" list, and the built root is
// returned. Paths inside it still begin with the root's own name: the child is
// "UICamera(Controls)/Gas", not "Gas".
TEST_F(SceneFileTest, PrefabPathsStartAtTheRootName) {
    // The j delimiter is needed because the name ends in a bracket followed by a quote, which
    // would close a plain raw string in the middle of the text.
    Object& root = buildPrefabFromJson(engine, R"j({"object": {"name": "UICamera(Controls)",
        "components": [{"type": "Probe", "target": "UICamera(Controls)/Gas", "partner": "UICamera(Controls)"}],
        "children": [{"name": "Gas"}]}})j",
                                       "controls.json", scene);
    EXPECT_EQ(root.name(), "UICamera(Controls)");
    Probe& p = *root.getComponent<Probe>();
    EXPECT_EQ(p.target.get(), &root.child(0));
    EXPECT_EQ(p.partner.get(), &p);
}

// One broken text and the two parts of its error that are checked. The members point at string
// literals, which live as long as the program, so the test framework can copy the cases freely.
struct BadFile {
    // Also becomes the test's name, so it has to stay unique after the characters other than
    // letters and digits turn into underscores.
    const char* what;
    const char* text;
    const char* messageStart;  // "FILE: OBJECT/PATH: Component.field:"
    // Looked for anywhere in the message. Checking the start alone would accept an error at the
    // right field for the wrong cause.
    const char* reason;
};

// WithParamInterface adds GetParam to the fixture, so each case runs as a test of its own with a
// new engine and scene.
class BadSceneFileTest : public SceneFileTest, public ::testing::WithParamInterface<BadFile> {};

// The build has to throw a DataError: returning normally reaches FAIL, and an exception of another
// type is not caught here and fails the test.
TEST_P(BadSceneFileTest, NamesFilePathAndField) {
    const BadFile& bad = GetParam();
    try {
        build(bad.text);
        FAIL() << "no error for " << bad.what;
    } catch (const DataError& e) {
        EXPECT_THAT(e.what(), StartsWith(bad.messageStart)) << bad.what;
        EXPECT_THAT(e.what(), HasSubstr(bad.reason)) << bad.what;
    }
}

// One object "Level" with a child "Start" carrying a Probe whose fields each case fills in.
#define LEVEL_WITH(FIELDS)                                                                                      \
    R"({"objects": [{"name": "Level", "children": [{"name": "Start", "components": [{"type": "Probe", )" FIELDS \
    "}]}]}]}"

// LEVEL_WITH relies on adjacent string literals being joined, so its argument must be a literal
// holding at least one key, as it follows a comma. An object without a usable name is located by
// index, as in objects[0], and a component without a known type as components[0]; list indexes
// count from zero, so a bad key in the first stop is Probe.stops[0].hour. 1e20 fits a float but
// passes the limit of 1000000, so its field is named; 1e400 overflows a double during parsing,
// before there is a path to name.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSceneFileTest,
    ::testing::Values(
        BadFile{"syntax", "{\"objects\": [\n  {\"name\": \"A\"},\n  {\"name\": tru}\n]}",
                "level.json: ", "at line 3, column"},
        BadFile{
            "unknown component",
            R"({"objects": [{"name": "Level", "children": [{"name": "Start", "components": [{"type": "Probee"}]}]}]})",
            "level.json: Level/Start: components[0]:", "unknown component type 'Probee'"},
        BadFile{"unknown field", LEVEL_WITH(R"("sped": 1)"),
                "level.json: Level/Start: Probe.sped:", "unknown field (Probe has flag, count, speed"},
        BadFile{"wrong type", LEVEL_WITH(R"("speed": "fast")"),
                "level.json: Level/Start: Probe.speed:", "expected a number, got a string"},
        BadFile{"fraction for an integer", LEVEL_WITH(R"("count": 1.5)"),
                "level.json: Level/Start: Probe.count:", "expected an integer, got a fractional number"},
        BadFile{"integer out of range", LEVEL_WITH(R"("count": 3000000000)"),
                "level.json: Level/Start: Probe.count:", "out of range"},
        BadFile{"bool as number", LEVEL_WITH(R"("flag": 1)"),
                "level.json: Level/Start: Probe.flag:", "expected true or false, got an integer"},
        BadFile{"dangling reference", LEVEL_WITH(R"("target": "Level/Finish")"),
                "level.json: Level/Start: Probe.target:",
                "no object 'Level/Finish' ('Level' has no child 'Finish')"},
        BadFile{"dangling root", LEVEL_WITH(R"("target": "Levle/Start")"),
                "level.json: Level/Start: Probe.target:", "no object 'Levle/Start' in this file"},
        BadFile{"dangling list entry", LEVEL_WITH(R"("waypoints": ["Level", "Level/Nope"])"),
                "level.json: Level/Start: Probe.waypoints[1]:", "no object 'Level/Nope'"},
        BadFile{"component missing", LEVEL_WITH(R"("partner": "Level")"),
                "level.json: Level/Start: Probe.partner:", "'Level' has no Probe"},
        BadFile{"bad enum name", LEVEL_WITH(R"("mode": "Fly")"),
                "level.json: Level/Start: Probe.mode:", "unknown value 'Fly' (one of Idle, Ride, Crash)"},
        BadFile{
            "bad vector size", LEVEL_WITH(R"("offset": [1, 2])"),
            "level.json: Level/Start: Probe.offset:", "expected an array of 3 numbers, got an array of 2"},
        BadFile{
            "bad colour size", LEVEL_WITH(R"("tint": [1, 1, 1, 1, 1])"),
            "level.json: Level/Start: Probe.tint:", "expected an array of 3 or 4 numbers, got an array of 5"},
        BadFile{"number past the physics' range", LEVEL_WITH(R"("speed": 1e20)"),
                "level.json: Level/Start: Probe.speed:",
                "number 1e+20 is out of range (at most 1000000 either way)"},
        BadFile{"vector entry past the range", LEVEL_WITH(R"("offset": [0, 3e38, 0])"),
                "level.json: Level/Start: Probe.offset[1]:", "is out of range"},
        BadFile{"list entry past the range", LEVEL_WITH(R"("weights": [1, -2e6])"),
                "level.json: Level/Start: Probe.weights[1]:", "is out of range"},
        BadFile{"scale past the range", R"({"objects": [{"name": "A", "scale": [1e30, 1, 1]}]})",
                "level.json: A: scale[0]:", "is out of range"},
        BadFile{"number too large for a double", R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})",
                "level.json:", "number overflow parsing '1e400'"},
        BadFile{"vector entry", LEVEL_WITH(R"("size": [1, "2"])"),
                "level.json: Level/Start: Probe.size[1]:", "expected a number, got a string"},
        BadFile{"list entry", LEVEL_WITH(R"("weights": [1, true])"),
                "level.json: Level/Start: Probe.weights[1]:", "expected a number, got a boolean"},
        BadFile{"record not an object", LEVEL_WITH(R"("stops": [{"hours": 1}, 5])"),
                "level.json: Level/Start: Probe.stops[1]:", "expected an object, got an integer"},
        BadFile{
            "unknown record field", LEVEL_WITH(R"("stops": [{"hour": 1}])"),
            "level.json: Level/Start: Probe.stops[0].hour:", "unknown field (the record has label, hours)"},
        BadFile{"record field type", LEVEL_WITH(R"("stops": [{"hours": "1"}])"),
                "level.json: Level/Start: Probe.stops[0].hours:", "expected an integer, got a string"},
        BadFile{"unknown asset", LEVEL_WITH(R"("sprite": "bik")"),
                "level.json: Level/Start: Probe.sprite:", "unknown Sprite asset 'bik' (known: bike, wheel)"},
        BadFile{"reference not a path", LEVEL_WITH(R"("target": 3)"),
                "level.json: Level/Start: Probe.target:", "expected a path or null, got an integer"},
        BadFile{"ambiguous path",
                R"({"objects": [{"name": "A", "components": [{"type": "Probe", "target": "L/S"}]},
                    {"name": "L", "children": [{"name": "S"}, {"name": "S"}]}]})",
                "level.json: A: Probe.target:", "path 'L/S' is ambiguous: 2 objects are at 'L/S'"},
        BadFile{"ambiguous step",
                R"({"objects": [{"name": "A", "components": [{"type": "Probe", "target": "L/S"}]},
                    {"name": "L", "children": [{"name": "S"}]}, {"name": "L"}]})",
                "level.json: A: Probe.target:", "2 objects are at 'L'"},
        BadFile{"bad position", R"({"objects": [{"name": "A", "position": [0, 1]}]})",
                "level.json: A: position:", "expected an array of 3 numbers"},
        BadFile{"layer out of range", R"({"objects": [{"name": "A", "layer": 32}]})",
                "level.json: A: layer:", "outside 0 to 31"},
        BadFile{"unknown object key", R"({"objects": [{"name": "A", "colour": [1, 1, 1]}]})",
                "level.json: A:", "unknown key 'colour'"},
        BadFile{"missing name", R"({"objects": [{"name": "A", "children": [{"tag": "x"}]}]})",
                "level.json: A: children[0]:", "missing key 'name'"},
        BadFile{"slash in a name", R"({"objects": [{"name": "A/B"}]})",
                "level.json: objects[0]: name:", "not an object name"},
        BadFile{"missing component type", R"({"objects": [{"name": "A", "components": [{"speed": 1}]}]})",
                "level.json: A: components[0]:", "missing key 'type'"},
        BadFile{"unknown top-level key", R"({"objects": [], "object": {}})",
                "level.json:", "unknown key 'object' (expected 'objects')"},
        BadFile{"not an object at all", "[1, 2]", "level.json:", "expected an object with key 'objects'"}),
    [](const ::testing::TestParamInfo<BadFile>& info) {
        // GoogleTest allows only letters, digits and underscores in these names: "number past the
        // physics' range" becomes number_past_the_physics__range, the apostrophe and the space
        // each giving one underscore.
        std::string name = info.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

#undef LEVEL_WITH

// Reading nested objects by recursion uses stack for each level, so the depth needs a limit; the
// test asks for a DataError that says so and leaves the exact limit open.
TEST_F(SceneFileTest, DeepNestingIsAnErrorNotACrash) {
    // The text is well formed, so depth is the only thing to complain about: each of the 5000
    // rounds opens an object and its children list, the second loop closes them in pairs, and the
    // last "]}" closes the outer list and object.
    std::string text = R"({"objects": [)";
    const int depth = 5000;
    for (int i = 0; i < depth; ++i) text += R"({"name": "n", "children": [)";
    for (int i = 0; i < depth; ++i) text += "]}";
    text += "]}";
    try {
        build(text);
        FAIL() << "no error";
    } catch (const DataError& e) {
        EXPECT_THAT(e.what(), HasSubstr("nested deeper than"));
    }
}

}  // namespace
}  // namespace datatest

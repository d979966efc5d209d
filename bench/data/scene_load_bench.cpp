// Loading a scene file of 2,000 objects: parsing alone, and parsing with building and references.

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "engine/core/core.h"
#include "engine/data/data.h"
#include "engine/data/json_text.h"

namespace {

using namespace engine;

// Both benchmarks read the same generated JSON text, so the parse time can be set against the time
// of a full load. The text, the Piece fields and the registration have to agree: the keys
// levelText writes are the field names registerPiece gives, and its kind strings are the names
// registered for the enum. The load benchmark registers Piece before its first build, because the
// text refers to the component by that name; parsing alone needs no registry.
enum class Kind { Plank, Ramp, Prop };

class Piece : public Behaviour {
public:
    float mass = 1;
    Vec3 offset;
    std::string label;
    Kind kind = Kind::Plank;
    Ref<Object> next;
    // The text gives only the section object's name, such as "Section3", while the field refers to
    // the Piece component on that object.
    Ref<Piece> section;
};

constexpr int kSections = 20;
constexpr int kPiecesPerSection = 99;  // 20 sections + 1,980 pieces = 2,000 objects

/// A level-like file: sections of pieces, each piece pointing at the next one (forwards) and at
/// its section's component.
std::string levelText() {
    static const char* const kinds[] = {"Plank", "Ramp", "Prop"};
    nlohmann::json objects = nlohmann::json::array();
    for (int s = 0; s < kSections; ++s) {
        const std::string section = "Section" + std::to_string(s);
        nlohmann::json children = nlohmann::json::array();
        for (int p = 0; p < kPiecesPerSection; ++p) {
            nlohmann::json piece = {{"type", "Piece"},
                                    {"mass", 1.5 + p},
                                    {"offset", {p * 0.5, 0.25, -1}},
                                    {"label", "piece " + std::to_string(p)},
                                    {"kind", kinds[p % 3]},
                                    {"section", section}};
            // Piece 0 of Section0 gets "Section0/Piece1", an object that comes later in the text;
            // piece 98, the last, gets null. Both branches are wrapped in json because the
            // conditional operator needs a common type.
            piece["next"] = p + 1 < kPiecesPerSection
                                ? nlohmann::json(section + "/Piece" + std::to_string(p + 1))
                                : nlohmann::json(nullptr);
            children.push_back({{"name", "Piece" + std::to_string(p)},
                                {"position", {p * 2.0, 0, 0}},
                                {"rotation", {0, 0, p % 45}},
                                {"components", {piece}}});
        }
        // The extra braces around the component make an array of one object; with one pair fewer,
        // the two key-value pairs would become the object itself.
        objects.push_back({{"name", section},
                           {"tag", "Level"},
                           {"components", {{{"type", "Piece"}, {"label", section}}}},
                           {"children", children}});
    }
    return nlohmann::json{{"objects", objects}}.dump();
}

void registerPiece(ComponentRegistry& registry) {
    registry.add<Piece>("Piece")
        .field("mass", &Piece::mass)
        .field("offset", &Piece::offset)
        .field("label", &Piece::label)
        .enumField("kind", &Piece::kind, {"Plank", "Ramp", "Prop"})
        .field("next", &Piece::next)
        .field("section", &Piece::section);
}

void BM_ParseLevelJson(benchmark::State& state) {
    const std::string text = levelText();
    for (auto _ : state) {
        json::Document document(text, "level.json");
        benchmark::DoNotOptimize(document.root().size());
    }
    state.SetLabel(std::to_string(text.size() / 1024) + " KiB");
}
BENCHMARK(BM_ParseLevelJson)->Unit(benchmark::kMicrosecond);

void BM_LoadScene2000Objects(benchmark::State& state) {
    const std::string text = levelText();
    Engine engine;
    registerPiece(engine.registry());
    for (auto _ : state) {
        // The engine and its registry serve all iterations, but each one builds into a new scene,
        // whose creation is timed too.
        auto scene = std::make_unique<Scene>(engine, "level", -1);
        buildFromJson(engine, text, "level.json", *scene);
        benchmark::DoNotOptimize(scene->rootCount());
        // Tearing the scene down is not part of loading it.
        state.PauseTiming();
        // Left to the end of the loop body, the scene would be destroyed with the timer running.
        scene.reset();
        state.ResumeTiming();
    }
    // Each iteration counts 20 * (99 + 1) = 2,000 objects, the sections included.
    state.counters["objects/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kSections * (kPiecesPerSection + 1),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LoadScene2000Objects)->Unit(benchmark::kMicrosecond);

}  // namespace

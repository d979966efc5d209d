// Scene and prefab files: any bytes either build a sleeping scene or are one DataError, never a
// crash, a hang or an exception of another kind. References to prefabs resolve against the real
// content, so seeds may place the game's own prefabs. The first byte picks the file kind.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/log.h"
#include "engine/data/data.h"
#include "game_world.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fixtures::GameWorld world;
    if (size == 0) return 0;
    const bool prefab = data[0] & 1;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    engine::log::Capture quiet;
    engine::Scene scene(world.engine(), "fuzz", -1);
    try {
        if (prefab)
            engine::buildPrefabFromJson(world.engine(), text, "fuzz.json", scene);
        else
            engine::buildFromJson(world.engine(), text, "fuzz.json", scene);
    } catch (const engine::DataError&) {
    }
    return 0;
}

// Level files: any bytes either give a design whose track can be shaped and built, or are one
// DataError naming the field, never a crash, a hang or an exception of another kind.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/core.h"
#include "tracks/track_builder.h"
#include "tracks/track_design.h"
#include "tracks/track_profile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const game::TrackDesign design = game::TrackDesign::parse(text, "fuzz.json");
        const game::TrackProfile profile(design);
        float height = 0;
        (void)profile.heightAt(design.start, height);
        (void)game::TrackBuilder({}).levelPrefab(design);
    } catch (const engine::DataError&) {
    }
    return 0;
}

// Input scripts come from the command line (--inputs FILE): any bytes parse or fail cleanly, and a
// parsed script answers every time without trouble.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/log.h"
#include "engine/input/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const engine::ScriptButtons buttons = {
        {"gas", "ForwardInput"}, {"brake", "BackwardInput"}, {"left", "LeftLean"}, {"right", "RightLean"}};
    static const engine::log::Capture quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto script = engine::InputScript::parse(text, buttons, "fuzz");
    if (script)
        for (double t : {-1.0, 0.0, 0.5, 1e3, 1e300}) (void)script->heldAt(t);
    return 0;
}

// JSON text, as scene and prefab files hold it: the engine's reader takes exactly the texts
// nlohmann::json takes, with the same values, and never crashes or hangs on any bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "json_oracle.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const std::string difference = fixtures::readsAsNlohmann(text); !difference.empty()) {
        std::fprintf(stderr, "the reader and nlohmann differ: %s\n", difference.c_str());
        std::abort();
    }
    return 0;
}

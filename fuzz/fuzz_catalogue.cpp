// The promotion catalogue comes from the network: any bytes are read or refused as a whole without
// trouble, and every value of every entry parses.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "services/catalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const game::Catalogue catalogue = game::parseCatalogue(text);
    if (!catalogue.error.empty() && !catalogue.apps.empty()) __builtin_trap();  // refused means no entry
    for (const game::CatalogueApp& app : catalogue.apps) {
        (void)app.shown();
        (void)game::parseRateLevel(app.rateLevel);
    }
    (void)game::parseRateLevel(text);
    return 0;
}

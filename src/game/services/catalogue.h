#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace game {

/// One promoted app of the catalogue: the text of its first six child nodes, by position.
struct CatalogueApp {
    std::string storeLink;       ///< 1: opened when its button is pressed
    std::string pictureAddress;  ///< 2: downloaded as the button's picture
    std::string displayFlag;     ///< 3: exactly "1" shows the app
    std::string rateLevel;       ///< 4: the rate-us level, decimal text
    std::string rateText;        ///< 5: the rate-us description
    std::string pagesValue;      ///< 6: stored unchanged

    bool shown() const { return displayFlag == "1"; }
};

/// The apps of a catalogue in document order, or why the catalogue was refused.
struct Catalogue {
    std::vector<CatalogueApp> apps;
    std::string error;  ///< "" when the catalogue was read
};

/// Reads a promotion catalogue: every `app` element that is a child of an `apps` element
/// ("//apps/app"), each with at least six child nodes read by position (element names are not
/// looked at; whitespace between elements is no node). A document that is not well-formed XML,
/// that has no app entry, or whose entry has fewer than six child nodes is refused as a whole, so
/// half of a broken catalogue is never applied.
Catalogue parseCatalogue(std::string_view text);

/// A decimal integer with an optional sign and surrounding white space; 0 for anything else
/// (text around the digits, no digits, a value outside int).
int parseRateLevel(std::string_view text);

}  // namespace game

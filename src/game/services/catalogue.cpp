#include "services/catalogue.h"

#include <pugixml.hpp>

#include <charconv>

namespace game {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool isText(const pugi::xml_node& node) {
    return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

/// Gathers the text under an element in document order. The walk is the library's own loop, not
/// recursion, so a deeply nested catalogue cannot exhaust the stack.
class TextGatherer : public pugi::xml_tree_walker {
public:
    bool for_each(pugi::xml_node& node) override {
        if (isText(node)) text += node.value();
        return true;
    }
    std::string text;
};

/// The text of a node: its own value for text, every text inside it, in order, for an element.
std::string textOf(pugi::xml_node node) {
    if (isText(node)) return node.value();
    TextGatherer gatherer;
    node.traverse(gatherer);
    return std::move(gatherer.text);
}

}  // namespace

Catalogue parseCatalogue(std::string_view text) {
    Catalogue out;
    pugi::xml_document document;
    // Default parsing drops whitespace-only text, so it is no node; nothing outside is loaded.
    pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
    if (!parsed) {
        out.error = std::string("not well-formed XML (") + parsed.description() + " at byte " +
                    std::to_string(parsed.offset) + ")";
        return out;
    }
    pugi::xpath_node_set entries = document.select_nodes("//apps/app");
    if (entries.empty()) {
        out.error = "no app entry";
        return out;
    }
    for (std::size_t index = 0; index < entries.size(); ++index) {
        std::vector<std::string> values;
        for (pugi::xml_node child = entries[index].node().first_child(); child && values.size() < 6;
             child = child.next_sibling())
            values.push_back(textOf(child));
        if (values.size() < 6) {
            out.apps.clear();
            out.error = "app entry " + std::to_string(index + 1) + " has " + std::to_string(values.size()) +
                        " child nodes, not six";
            return out;
        }
        out.apps.push_back({std::move(values[0]), std::move(values[1]), std::move(values[2]),
                            std::move(values[3]), std::move(values[4]), std::move(values[5])});
    }
    return out;
}

int parseRateLevel(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    // from_chars takes a minus but not a plus.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return 0;
    return value;
}

}  // namespace game

/*
 * Checks the reading of an XML catalogue and of the rate level in its entries. parseCatalogue
 * takes the first six child nodes of each app under apps as its fields, and returns either the
 * entries or an error with no entries. It leaves the rate level as raw text, which parseRateLevel
 * turns into a number.
 */
#include <gtest/gtest.h>

#include "services/catalogue.h"

namespace {

using game::parseCatalogue;
using game::parseRateLevel;

TEST(Catalogue, ReadsSixValuesByPositionNotByName) {
    // Names differ per entry; text between elements counts as a node, whitespace and comments do not.
    const auto c = parseCatalogue(R"(<root><apps>
        <app>
          <z>market://details?id=a</z> <!-- a note -->
          <y>https://files.example.com/a.png</y>
          <x>1</x><w> 12 </w><v>Rate <b>us</b></v><u><![CDATA[4<5]]></u><extra>ignored</extra>
        </app>
        <app>link2<a>pic2</a>0<b>x</b><c/><d>6</d></app>
      </apps><other><app>not an entry</app></other></root>)");
    ASSERT_EQ(c.error, "");
    ASSERT_EQ(c.apps.size(), 2u);
    EXPECT_EQ(c.apps[0].storeLink, "market://details?id=a");
    EXPECT_EQ(c.apps[0].pictureAddress, "https://files.example.com/a.png");
    EXPECT_TRUE(c.apps[0].shown());
    // The spaces are kept here; parseRateLevel is the one that skips them.
    EXPECT_EQ(c.apps[0].rateLevel, " 12 ");
    EXPECT_EQ(c.apps[0].rateText, "Rate us");
    EXPECT_EQ(c.apps[0].pagesValue, "4<5");
    // The loose texts take places of their own: link2, a, 0, b, c and d are the six nodes, so the
    // empty c is the rate text and d the pages value.
    EXPECT_EQ(c.apps[1].storeLink, "link2");
    EXPECT_EQ(c.apps[1].displayFlag, "0");
    EXPECT_EQ(c.apps[1].rateText, "");
    EXPECT_EQ(c.apps[1].pagesValue, "6");
}

// In the last case the first entry is complete, yet it is dropped along with the short one.
// Entries are counted from 1 in the message.
TEST(Catalogue, RefusesBrokenDocumentsAsAWhole) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"", "not well-formed"},
        {"<apps><app>", "not well-formed"},
        {"<apps></apps>", "no app entry"},
        {"<app><a/><b/><c/><d/><e/><f/></app>", "no app entry"},  // not under <apps>
        {"<apps><app><a/><b/><c/><d/><e/><f/></app><app><a/><b/><c/><d/><e/></app></apps>",
         "app entry 2 has 5 child nodes"},
    };
    for (const auto& c : cases) {
        const auto parsed = parseCatalogue(c.text);
        EXPECT_TRUE(parsed.apps.empty()) << c.text;
        EXPECT_NE(parsed.error.find(c.error), std::string::npos) << c.text << " gave: " << parsed.error;
    }
}

TEST(Catalogue, ReadsNothingFromOutsideTheDocument) {
    const auto c = parseCatalogue(
        "<!DOCTYPE apps [<!ENTITY e SYSTEM "
        "\"file:///etc/passwd\">]><apps><app><a>&e;</a><b/><c/><d/><e/><f/></app></apps>");
    // The entry still counts with its six nodes; only the entity's content is left out.
    ASSERT_EQ(c.apps.size(), 1u) << c.error;
    EXPECT_EQ(c.apps[0].storeLink.find("root"), std::string::npos) << "an external entity is never loaded";
}

// Space around the number is allowed, anything else beside it gives 0. 2147483647 is the largest
// int, and one more gives 0 instead of wrapping. A caller can't tell a real 0 from unreadable
// text.
TEST(Catalogue, RateLevelIsASignedDecimalOrZero) {
    const struct {
        const char* text;
        int value;
    } cases[] = {{"12", 12},        {" 12\n", 12}, {"+12", 12}, {"-3", -3},
                 {"x12", 0},        {"12x", 0},    {"1 2", 0},  {"", 0},
                 {"+", 0},          {"+-1", 0},    {"0x10", 0}, {"2147483647", 2147483647},
                 {"2147483648", 0}, {"1.5", 0}};
    for (const auto& c : cases) EXPECT_EQ(parseRateLevel(c.text), c.value) << "'" << c.text << "'";
}

}  // namespace

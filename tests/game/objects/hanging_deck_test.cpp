/*
 * Checks the angles HangingDeck::restingAngles gives for a chain hung between two points, as plain
 * arithmetic with no scene. The parameterised cases walk the links from the first point, adding
 * length times direction, and expect to arrive at the second with slopes that keep rising. The
 * single tests pin the symmetry of even chains, the pull of a heavy link, and the inputs that give
 * an empty result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "objects/hanging_deck.h"

namespace {

using engine::Vec2;
using Links = std::vector<HangingDeck::Link>;

struct ChainCase {
    const char* name;
    Links links;
    Vec2 from, to;
};

class RestingChain : public ::testing::TestWithParam<ChainCase> {};

TEST_P(RestingChain, ReachesItsEndAndSagsWithTheWeightOnEitherSide) {
    const ChainCase& c = GetParam();
    const std::vector<float> angles = HangingDeck::restingAngles(c.links, c.from, c.to);
    ASSERT_EQ(angles.size(), c.links.size());
    Vec2 end = c.from;
    for (std::size_t i = 0; i < angles.size(); ++i)
        end += Vec2{std::cos(angles[i]), std::sin(angles[i])} * c.links[i].length;
    EXPECT_NEAR(end.x, c.to.x, 1e-3f);
    EXPECT_NEAR(end.y, c.to.y, 1e-3f);
    // Toward the end, each link slopes up more than the one before (a link's slope grows with the
    // weight of the chain before it): the chain hangs in one sag, with no kink up or down.
    const float toward = c.to.x >= c.from.x ? 1 : -1;
    for (std::size_t i = 1; i < angles.size(); ++i) {
        // Flipping the cosine mirrors a leftward chain, so one test serves both directions: a link
        // going left and down at pi + 0.3 reads as -0.3, as its rightward twin would.
        const float before = std::atan2(std::sin(angles[i - 1]), toward * std::cos(angles[i - 1]));
        const float now = std::atan2(std::sin(angles[i]), toward * std::cos(angles[i]));
        EXPECT_GT(now, before) << i;
    }
}

// Ten links of length 1 and mass 15: 10 units of chain, so a span of 9.6 leaves 0.4 of slack.
const Links kEven(10, {1, 15});
const Links kHeavyEnd = [] {
    Links l(10, {1, 15});
    l.back().mass = 150;
    return l;
}();

INSTANTIATE_TEST_SUITE_P(Chains, RestingChain,
                         ::testing::Values(ChainCase{"Level", kEven, {0, 0}, {9.6f, 0}},
                                           ChainCase{"Leftward", kEven, {0, 0}, {-9.6f, 0}},
                                           ChainCase{"UpHill", kEven, {0, 0}, {9, 2}},
                                           ChainCase{"Slack", kEven, {2, 1}, {5, 1}},
                                           ChainCase{"HeavyEnd", kHeavyEnd, {0, 0}, {9.6f, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RestingChain, HangsEvenLinksMirroredAboutTheMiddle) {
    const std::vector<float> angles = HangingDeck::restingAngles(kEven, {0, 0}, {9.6f, 0});
    ASSERT_EQ(angles.size(), kEven.size());
    for (std::size_t i = 0; i < angles.size(); ++i)
        EXPECT_NEAR(angles[i], -angles[angles.size() - 1 - i], 1e-4f);
    EXPECT_LT(angles.front(), -0.2f) << "a chain 4% longer than its span sags visibly";
}

// With masses 1, 1000 and 1, the weight before the centre of the middle link is 1 + 500 = 501,
// half of 1002, so that link lies level. The outer two share the remaining 1.8 of span, 0.9 each.
TEST(RestingChain, HangsAHeavyMiddleLinkLevelBetweenLightOnes) {
    // Each link slopes with the weight before its middle: half its own counts on either side.
    const std::vector<float> angles =
        HangingDeck::restingAngles({{1, 1}, {1, 1000}, {1, 1}}, {0, 0}, {2.8f, 0});
    ASSERT_EQ(angles.size(), 3u);
    EXPECT_NEAR(angles[1], 0, 1e-4f);
    EXPECT_NEAR(angles[0], -angles[2], 1e-4f);
}

TEST(RestingChain, LeavesAChainThatCannotSag) {
    // An empty result means no hanging shape: a span of 10 uses the full length, and (9, 5) is
    // about 10.3 away.
    EXPECT_TRUE(HangingDeck::restingAngles(kEven, {0, 0}, {10, 0}).empty()) << "taut";
    EXPECT_TRUE(HangingDeck::restingAngles(kEven, {0, 0}, {9, 5}).empty()) << "too short";
    EXPECT_TRUE(HangingDeck::restingAngles({}, {0, 0}, {0, -1}).empty());
    EXPECT_TRUE(HangingDeck::restingAngles(Links(3, {1, 0}), {0, 0}, {1, 0}).empty()) << "weightless";
}

}  // namespace

/*
 * Checks how a track's JSON text becomes a TrackDesign and how a TrackProfile turns that design
 * into ground, water and chasms. The tests assemble small tracks from text, parse them under the
 * name t.json, and compare either the fields, the error message or the resulting geometry.
 * Distances in the file run along the track from 0; the profile maps them to world x, which is
 * negated when the direction is -1.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene.h"
#include "tracks/track_design.h"
#include "tracks/track_profile.h"

namespace {

using game::TrackDesign;
using game::TrackProfile;

// `extra` is pasted in front of the pieces field, so text passed there must end with a comma or
// the JSON breaks.
std::string track(const std::string& pieces, const std::string& extra = "") {
    return R"({"level": 3, "theme": "meadow", )" + extra + R"("pieces": [)" + pieces + "]}";
}
const std::string kFlat = R"({"type": "flat", "length": 20})";

// The steps' length counts per step: 3 steps of 2 take 6, which makes the track 20 + 8 + 6 + 20 =
// 54 long and puts the default finish at 50. The start is not given either and falls back to 3.
TEST(TrackDesign, ReadsPiecesPropsAndDefaults) {
    TrackDesign d = TrackDesign::parse(
        track(kFlat +
                  R"(, {"type": "ramp", "length": 8, "rise": 2}, {"type": "steps", "count": 3, "length": 2,
              "rise": 0.4}, )" +
                  kFlat,
              R"("direction": -1, "props": [{"type": "electric", "at": 30, "switch": 24}], )"),
        "t.json");
    EXPECT_EQ(d.level, 3);
    EXPECT_EQ(d.direction, -1);
    ASSERT_EQ(d.pieces.size(), 4u);
    EXPECT_EQ(d.pieces[1].kind, game::TrackPiece::Kind::Ramp);
    EXPECT_FLOAT_EQ(d.pieces[1].rise, 2);
    EXPECT_EQ(d.pieces[2].count, 3);
    EXPECT_FLOAT_EQ(d.start, 3);
    EXPECT_FLOAT_EQ(d.finish, 20 + 8 + 6 + 20 - 4);  // 4 before the end unless the file says
    ASSERT_EQ(d.props.size(), 1u);
    EXPECT_FLOAT_EQ(d.props[0].switchAt, 24);
}

TEST(TrackDesign, BadFilesNameTheFieldAndWhatIsWrong) {
    struct Case {
        std::string text;
        std::string message;
    };
    // A bad piece is usually set between two flats, so that the rule for the first and last piece
    // does not fire first and the error names pieces[1]. A lone flat is 20 long with its finish at
    // 16, which is why a start of 30, a finish of 25 and a prop at 40 fall outside. 1e300 still
    // fits a double and fails the range check, while 99E699 overflows and is refused as JSON.
    const Case cases[] = {
        {"{", "t.json: not valid JSON"},
        {R"({"theme": "meadow", "pieces": [{"type": "flat", "length": 9}]})", "t.json: level: missing"},
        {R"({"level": 1, "theme": "moon", "pieces": [{"type": "flat", "length": 9}]})",
         "theme: unknown theme \"moon\""},
        {track(""), "pieces: must not be empty"},
        {track(kFlat + R"(, {"type": "loopy", "length": 4}, )" + kFlat),
         "pieces[1].type: unknown piece type \"loopy\""},
        {track(kFlat + R"(, {"type": "ramp", "length": -4, "rise": 1}, )" + kFlat),
         "pieces[1].length: must be above 0"},
        {track(kFlat + R"(, {"type": "ramp", "length": 4, "rize": 1}, )" + kFlat),
         "pieces[1].rize: unknown field"},
        {track(kFlat + R"(, {"type": "steps", "count": 3, "length": 2, "rise": 2}, )" + kFlat),
         "pieces[1].rise: must lie between -0.8 and 0.8"},
        {track(kFlat + R"(, {"type": "water", "length": 4}, )" + kFlat), "pieces[1].depth: missing"},
        {track(R"({"type": "ramp", "length": 4, "rise": 1}, )" + kFlat),
         "pieces[0]: the first piece must be flat"},
        {track(kFlat + R"(, {"type": "ramp", "length": 1e300, "rise": 1}, )" + kFlat),
         "pieces[1].length: must lie between -100000 and 100000"},
        {track(kFlat + R"(, {"type": "ramp", "length": 4, "rise": 99E699}, )" + kFlat),
         "t.json: not valid JSON"},
        {track(kFlat, R"("direction": 2, )"), "direction: must be 1 or -1"},
        {track(kFlat, R"("start": 30, )"), "start: must lie on the first piece"},
        {track(kFlat, R"("finish": 25, )"), "finish: must lie on the last piece"},
        {track(kFlat, R"("props": [{"type": "wool", "at": 40}], )"),
         "props[0].at: must lie between the start"},
        {track(kFlat, R"("props": [{"type": "electric", "at": 10, "switch": 9}], )"),
         "props[0].switch: must lie at least 3 before the gate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            TrackDesign::parse(c.text, "t.json");
            ADD_FAILURE() << "no error";
        } catch (const engine::DataError& e) {
            // Cases hold just a part of the message, so a substring search is enough here.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            // rfind with position 0 can match at the very beginning alone, which makes this a test
            // that the message starts with the file name.
            EXPECT_EQ(std::string(e.what()).rfind("t.json: ", 0), 0u) << e.what();
        }
    }
}

// The gap runs from 20 to 25 and the ground beyond it lies 1 lower. Each side of the gap is a run
// of its own whose edge continues down as a wall: the first run ends at the foot of its wall, and
// the second begins with a wall point, so its surface starts at index 1. The chasm is centred at
// 20 + 5 / 2 = 22.5.
TEST(TrackProfile, GapSplitsTheGroundWithWallsAndADeadZoneBelow) {
    TrackDesign d = TrackDesign::parse(
        track(kFlat + R"(, {"type": "gap", "length": 5, "rise": -1}, )" + kFlat), "t.json");
    TrackProfile p(d);
    ASSERT_EQ(p.runs().size(), 2u);
    const auto& before = p.runs()[0].points;
    const auto& after = p.runs()[1].points;
    EXPECT_EQ(before.back().x, 20);
    EXPECT_EQ(before.back().y, -TrackProfile::kWallDrop);  // the take-off edge drops as a wall
    EXPECT_EQ(after.front().x, 25);
    EXPECT_EQ(after[1].y, -1);
    float h = 0;
    // Over the gap there is no ground, so the call reports false; callers have to check the result
    // before using `h`.
    EXPECT_FALSE(p.heightAt(22, h));
    ASSERT_TRUE(p.heightAt(30, h));
    EXPECT_FLOAT_EQ(h, -1);
    ASSERT_EQ(p.chasms().size(), 1u);
    EXPECT_FLOAT_EQ(p.chasms()[0].centre.x, 22.5f);
    EXPECT_LT(p.chasms()[0].centre.y, -10);
}

// The pieces add up to 20 + 6 + 10 + 20 = 56, so the far end lies at x = -56 and comes first in
// the left to right order. The water covers 20 to 26 along the track, hence its centre at -23, and
// its depth of 3 sets the lowest point.
TEST(TrackProfile, ReversedTrackRunsTowardNegativeXWithPointsLeftToRight) {
    TrackDesign d = TrackDesign::parse(
        track(
            kFlat +
                R"(, {"type": "water", "length": 6, "depth": 3}, {"type": "ramp", "length": 10, "rise": 2},)" +
                kFlat,
            R"("direction": -1, )"),
        "t.json");
    TrackProfile p(d);
    ASSERT_EQ(p.runs().size(), 1u);
    const auto& pts = p.runs()[0].points;
    // Equal neighbours are allowed, since a vertical side has two points at the same x.
    for (std::size_t i = 1; i < pts.size(); ++i) EXPECT_LE(pts[i - 1].x, pts[i].x) << i;
    EXPECT_FLOAT_EQ(pts.front().x, -56);
    EXPECT_FLOAT_EQ(pts.front().y, 2);  // the far end, after the ramp
    EXPECT_FLOAT_EQ(p.worldX(10), -10);
    ASSERT_EQ(p.water().size(), 1u);
    EXPECT_FLOAT_EQ(p.water()[0].centre.x, -23);
    EXPECT_FLOAT_EQ(p.lowest(), -3);
    float h = 0;
    // heightAt takes the distance along the track, not world x. The ramp covers 26 to 36, so 31 is
    // half way and half of its rise of 2 is 1.
    ASSERT_TRUE(p.heightAt(31, h));  // half way up the ramp
    EXPECT_FLOAT_EQ(h, 1);
}

}  // namespace

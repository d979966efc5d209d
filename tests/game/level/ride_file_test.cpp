// The ride clock's text and the recorded ride file: what it keeps, what it refuses, how it is written.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/store/store.h"
#include "level/ride_file.h"
#include "level/ride_recorder.h"

namespace {

// Pins down the texts a ride is kept in: the clock string, the key and path for each level, and
// the ride file. sampleRide() builds one small ride in memory, which the tests turn into text and
// parse back, or save to a temporary folder and load again. Parsing broken text gives an empty
// result and a logged line naming the file, which the tests read through a log capture. Saving
// goes by way of a neighbouring .tmp file, so a failed write leaves the stored ride alone.
TEST(RideClock, ShowsMinutesSecondsAndHundredthsDroppingTheRest) {
    // Hundredths are cut, not rounded: 599.999 stays 09:59.99 and does not become 10:00.00.
    // Negative time reads as zero, and minutes run on past 59, so 6000 seconds give 100:00.00.
    const struct {
        double seconds;
        const char* text;
    } cases[] = {{0, "00:00.00"},      {16.900000881, "00:16.90"}, {16.8999, "00:16.89"},
                 {61.237, "01:01.23"}, {599.999, "09:59.99"},      {-0.5, "00:00.00"},
                 {3600.0, "60:00.00"}, {6000.0, "100:00.00"}};
    for (const auto& c : cases) EXPECT_EQ(game::rideClock(c.seconds), c.text) << c.seconds;
    EXPECT_EQ(game::bestTimeKey(7), "besttime07");
    EXPECT_EQ(bestRidePath("/data", 7), std::filesystem::path("/data/rides/level07.txt"));
}

// The two poses lie one second, ten units and a quarter turn apart, which makes the values halfway
// between them easy to work out.
RideFile sampleRide() {
    RideFile ride;
    ride.level = 12;
    ride.seconds = 31.25;
    ride.lines = {"0 none", "0.008333 gas", "1.2 gas+left"};
    RidePose a;
    a.time = 0;
    a.bodyPosition = {0, 1, 0};
    RidePose b = a;
    b.time = 1;
    b.bodyPosition = {10, 3, 0};
    b.bodyRotation = engine::Quat::euler(0, 0, 90);
    ride.poses = {a, b};
    // Two equal steps, an odd one, then the first value again: only neighbours may be joined into
    // a run, or the order would be lost.
    ride.frames = {1.0f / 60, 1.0f / 60, 0.0313699f, 1.0f / 60};
    return ride;
}

TEST(RideFile, ReadsBackWhatItWroteAndInterpolatesBetweenPoses) {
    std::optional<RideFile> read = RideFile::parse(sampleRide().text(), "test");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->level, 12);
    EXPECT_DOUBLE_EQ(read->seconds, 31.25);
    EXPECT_EQ(read->lines, sampleRide().lines);
    EXPECT_EQ(read->frames, sampleRide().frames) << "bit for bit, or a replay rides other steps";
    // Nine significant digits are enough to read any float back exactly; the 2 is the length of
    // the run.
    EXPECT_NE(sampleRide().text().find("# frames 0.0166666675 2\n"), std::string::npos) << "runs on one line";
    ASSERT_EQ(read->poses.size(), 2u);

    // Halfway from 0 to 1 second: x is (0 + 10) / 2 = 5, y is (1 + 3) / 2 = 2, and the turn is 45
    // of 90 degrees.
    std::optional<RidePose> half = read->poseAt(0.5);
    ASSERT_TRUE(half);
    EXPECT_NEAR(half->bodyPosition.x, 5, 1e-4);
    EXPECT_NEAR(half->bodyPosition.y, 2, 1e-4);
    EXPECT_NEAR(half->bodyRotation.eulerAngles().z, 45, 0.01);
    EXPECT_NEAR(read->poseAt(-1)->bodyPosition.x, 0, 1e-6);  // before the first: the first
    EXPECT_NEAR(read->poseAt(9)->bodyPosition.x, 10, 1e-4);  // after the last: the last
    EXPECT_FALSE(RideFile().poseAt(0));
}

TEST(RideFile, RefusesABrokenFileWithALoggedLine) {
    // Lines count from 1. A full pose has 22 numbers, the time and three groups of seven, so the
    // nan case fails on its value and not on its length; the case before it fails because its time
    // runs backwards.
    const struct {
        const char* text;
        const char* says;
    } cases[] = {
        {"0 gas\n", "no '# level N' line"},
        {"# level x\n0 gas\n", "line 1"},
        {"# level 3\n# seconds -2\n", "line 2"},
        {"# level 3\n# pose 0.1 1 2\n", "line 2"},
        {"# level 3\n# pose 1 0 0 0 0 0 0 1 0 0 0 0 0 0 1 0 0 0 0 0 0 1\n"
         "# pose 0.5 0 0 0 0 0 0 1 0 0 0 0 0 0 1 0 0 0 0 0 0 1\n",
         "line 3"},
        {"# level 3\n# pose 1 nan 0 0 0 0 0 1 0 0 0 0 0 0 1 0 0 0 0 0 0 1\n", "line 2"},
        {"# level 3\n# frames 0.016 0\n", "line 2"},
        {"# level 3\n# frames -1 4\n", "line 2"},
        {"# level 3\n# frames 0.016 999999999\n", "line 2"},
    };
    for (const auto& c : cases) {
        // A new capture for each case, so a line logged by an earlier one cannot satisfy this
        // check.
        engine::log::Capture log;
        EXPECT_FALSE(RideFile::parse(c.text, "bad.txt")) << c.text;
        EXPECT_TRUE(log.contains(std::string("ride file bad.txt")) && log.contains(c.says)) << c.text;
    }
}

TEST(RideFile, SavingReplacesTheFileWholeAndAFailedSaveKeepsTheOldOne) {
    engine::TemporaryFolder folder("ride-file");
    ASSERT_TRUE(folder);
    const auto path = bestRidePath(folder.path(), 12);
    ASSERT_TRUE(sampleRide().save(path));
    // The differing time, 30 against 31.25, tells which of the two rides is on disk.
    RideFile faster = sampleRide();
    faster.seconds = 30;
    ASSERT_TRUE(faster.save(path));
    EXPECT_DOUBLE_EQ(RideFile::load(path)->seconds, 30);
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));

    // A folder where the temporary file should go: the write fails and the stored ride stays.
    std::filesystem::create_directory(path.string() + ".tmp");
    engine::log::Capture log;
    EXPECT_FALSE(sampleRide().save(path));
    EXPECT_TRUE(log.contains("cannot write the ride file"));
    EXPECT_DOUBLE_EQ(RideFile::load(path)->seconds, 30);
}

}  // namespace

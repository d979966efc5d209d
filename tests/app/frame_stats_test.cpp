/*
 * Checks FrameStats twice over: percentiles from a table of small lists, then frames and restarts
 * recorded in seconds and read back as one JSON line in milliseconds.
 */
#include "frame_stats.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameStats, PercentilesAreNearestRankAndTheLineListsEveryRestart) {
    const struct {
        std::vector<double> values;
        double fraction;
        double expected;
    } cases[] = {
        {{}, 0.5, 0},
        {{7}, 0.99, 7},
        {{4, 1, 3, 2}, 0.5, 2},  // unsorted in
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0.99, 10},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0.9, 9},
        {{5, 1}, 0, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(FrameStats::percentile(c.values, c.fraction), c.expected);

    FrameStats stats;
    for (double ms : {16.0, 17.0, 16.5, 40.0}) stats.frame(ms / 1000);
    stats.restart(0.0042);
    stats.restart(0.012);
    // Sorted, the frames are 16, 16.5, 17 and 40; the median is the second, 16.5, not the 16.75
    // halfway.
    EXPECT_EQ(stats.toJson(),
              R"({"frames": 4, "frameMedianMs": 16.50, "frameP99Ms": 40.00, "restartMs": [4.20, 12.00]})");
}

}  // namespace

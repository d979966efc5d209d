/*
 * Runs small jobs on a Workers pool and counts what comes back: each part once, shared over more
 * than one thread, with a started job visible through busy(). The part functions capture locals by
 * reference, so a job has to be over before those locals go.
 */
#include "engine/render/workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

namespace engine {
namespace {

TEST(Workers, EveryPartRunsOnceAndTheJobIsDoneWhenRunOrWaitReturns) {
    // {0, 5} has no helpers, so threads() is 1; {3, 0} is an empty job that must still return.
    const struct { int helpers, parts; } cases[] = {{0, 5}, {3, 0}, {3, 1}, {3, 2}, {3, 64}, {7, 500}};
    for (const auto& c : cases) {
        Workers workers(c.helpers);
        EXPECT_EQ(workers.threads(), c.helpers + 1);
        // Jobs one after another on the same threads, as frames are; every other one started and
        // waited for apart.
        for (int job = 0; job < 20; ++job) {
            std::vector<std::atomic<int>> runs(static_cast<std::size_t>(c.parts));
            // An atomic add, so a part run twice at the same moment counts 2 instead of losing
            // one.
            auto runOnce = [&](int i) { runs[static_cast<std::size_t>(i)].fetch_add(1); };
            if (job % 2) {
                workers.start(c.parts, runOnce);
                workers.wait();
            } else {
                workers.run(c.parts, runOnce);
            }
            for (int part = 0; part < c.parts; ++part)
                ASSERT_EQ(runs[static_cast<std::size_t>(part)].load(), 1)
                    << c.helpers << " helpers, " << c.parts << " parts: job " << job << " part " << part;
        }
    }
}

TEST(Workers, PartsAreSharedWithTheHelpers) {
    Workers workers(3);
    std::mutex mutex;
    std::set<std::thread::id> seen;
    // Each part waits a little for the others, so one thread alone cannot take them all.
    std::atomic<int> started{0};
    workers.run(4, [&](int) {
        started.fetch_add(1);
        // The bound ends the wait when fewer than four threads take part, so missing helpers fail
        // the check below rather than hang the test.
        for (int spin = 0; spin < 2'000'000 && started.load() < 4; ++spin) std::this_thread::yield();
        std::lock_guard lock(mutex);
        seen.insert(std::this_thread::get_id());
    });
    EXPECT_GT(seen.size(), 1u);
}

TEST(Workers, AJobStillRunningIsSeenWithoutWaitingForIt) {
    Workers workers(2);
    EXPECT_FALSE(workers.busy());
    std::atomic<bool> release{false};
    // Neither part can end before release is set, which makes the busy() check certain; waiting
    // before that would never return.
    workers.start(2, [&](int) {
        while (!release.load()) std::this_thread::yield();
    });
    EXPECT_TRUE(workers.busy());
    release = true;
    while (workers.busy()) std::this_thread::yield();
    workers.wait();
    EXPECT_FALSE(workers.busy());
}

}  // namespace
}  // namespace engine

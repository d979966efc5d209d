#include "frame_pacer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <thread>

namespace {

using Clock = FramePacer::Clock;
using std::chrono::milliseconds;

TEST(FramePacer, DeadlinesKeepTheirGridUnlessAPressOrASlowFrameStartsItAgain) {
    const Clock::time_point t0{};
    const milliseconds period(16);
    const struct {
        milliseconds begun;  // when the frame due at t0 + period began
        bool early;
        milliseconds nextDue;
    } cases[] = {
        {milliseconds(16), false, milliseconds(32)},  // on time
        {milliseconds(21), false, milliseconds(32)},  // a little late: the rate does not drift
        {milliseconds(40), false, milliseconds(56)},  // late by more than a period: no burst to catch up
        {milliseconds(5), true, milliseconds(21)},    // a press: at once, a full period to the next
    };
    for (const auto& c : cases) {
        FramePacer pacer(t0);
        pacer.begin(t0, false, period);
        ASSERT_EQ(pacer.due(), t0 + period);
        pacer.begin(t0 + c.begun, c.early, period);
        EXPECT_EQ(pacer.due(), t0 + c.nextDue) << "begun at " << c.begun.count() << " ms";
    }
}

class FramePacerEvents : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

    /// Waits for a frame due `dueIn` from now while `event` arrives from another thread.
    bool waitWhile(SDL_Event event, milliseconds dueIn, int& handled, Clock::time_point& returned) {
        FramePacer pacer;
        pacer.begin(Clock::now(), true, dueIn);
        const Clock::time_point due = pacer.due();
        std::thread sender([&] {
            std::this_thread::sleep_for(milliseconds(20));
            SDL_PushEvent(&event);
        });
        const bool pressed = pacer.wait(1, [&](const SDL_Event& e) {
            ++handled;
            return e.type == SDL_KEYDOWN;
        });
        returned = Clock::now();
        sender.join();
        dueBefore = due;
        return pressed;
    }
    Clock::time_point dueBefore;
};

TEST_F(FramePacerEvents, APressBetweenTicksStartsTheFrameBeforeTheTick) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    int handled = 0;
    Clock::time_point returned;
    // Far off, so a busy machine cannot make the tick come first; a pass returns at once.
    EXPECT_TRUE(waitWhile(key, milliseconds(10000), handled, returned));
    EXPECT_EQ(handled, 1);
    EXPECT_LT(returned, dueBefore);
}

TEST_F(FramePacerEvents, OtherEventsAreHandledWithoutEndingTheWait) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    int handled = 0;
    Clock::time_point returned;
    EXPECT_FALSE(waitWhile(motion, milliseconds(300), handled, returned));
    EXPECT_EQ(handled, 1);
    EXPECT_GE(returned, dueBefore);
}

}  // namespace

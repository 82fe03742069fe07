#include "Platform/Shell/DisplayLink.h"
#include "Platform/Shell/RunLoop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Which of the first refreshes tick a link of the interval.
std::string TickPattern(int interval, int refreshes)
{
    ShellRunLoop loop(true);
    std::string pattern;
    ShellDisplayLink link([&] { pattern.back() = 'x'; });
    link.SetFrameInterval(interval);
    link.AddToRunLoop(loop);
    for (int i = 0; i < refreshes; ++i)
    {
        pattern += '.';
        loop.Refresh();
    }
    return pattern;
}
} // namespace

TEST(DisplayLinkTest, TicksEveryIntervalRefreshesStartingAtOnce)
{
    struct Case
    {
        int interval;
        const char* pattern;
    } cases[] = {
        {1, "xxxxxx"},
        {2, "x.x.x."},
        {3, "x..x.."},
        {0, "xxxxxx"},  // below 1 counts as 1
        {-4, "xxxxxx"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.pattern, TickPattern(c.interval, 6)) << "interval " << c.interval;
}

TEST(DisplayLinkTest, ChangingTheIntervalAppliesFromTheNextTick)
{
    ShellRunLoop loop(true);
    std::string pattern;
    ShellDisplayLink* self = nullptr;
    ShellDisplayLink link(
        [&]
        {
            pattern.back() = 'x';
            self->SetFrameInterval(3);
        });
    self = &link;
    link.AddToRunLoop(loop);
    for (int i = 0; i < 7; ++i)
    {
        pattern += '.';
        loop.Refresh();
    }
    EXPECT_EQ("x..x..x", pattern);
    EXPECT_EQ(3u, link.GetTickCount());
    EXPECT_EQ(3u, loop.GetTickCount());
}

TEST(DisplayLinkTest, AnInvalidatedLinkNeverTicksAgain)
{
    ShellRunLoop loop(true);
    int ticks = 0;
    ShellDisplayLink link([&] { ++ticks; });
    link.AddToRunLoop(loop);
    loop.Refresh();
    link.Invalidate();
    loop.Refresh();
    EXPECT_EQ(1, ticks);
    EXPECT_FALSE(loop.HasDisplayLinks());
}

TEST(RunLoopTest, VirtualTimeAdvancesOneSixtiethPerRefreshWithoutWaiting)
{
    ShellRunLoop loop(true);
    EXPECT_EQ(0.0, loop.GetTime());
    for (int i = 0; i < 30; ++i)
        loop.Refresh();
    EXPECT_DOUBLE_EQ(0.5, loop.GetTime());
    EXPECT_EQ(0.0, loop.SecondsUntilNextRefresh());
}

TEST(RunLoopTest, CallsQueuedDuringAPassWaitForTheNextPass)
{
    ShellRunLoop loop(true);
    std::vector<int> order;
    loop.PerformSoon(
        [&]
        {
            order.push_back(1);
            loop.PerformSoon([&] { order.push_back(3); });
        });
    loop.PerformSoon([&] { order.push_back(2); });
    EXPECT_TRUE(loop.RunPendingCalls());
    EXPECT_EQ((std::vector<int>{1, 2}), order);
    EXPECT_TRUE(loop.RunPendingCalls());
    EXPECT_EQ((std::vector<int>{1, 2, 3}), order);
    EXPECT_FALSE(loop.RunPendingCalls());
}

TEST(RunLoopTest, VirtualTimeAdvancesOneStepPerRefresh)
{
    struct Case
    {
        bool virtualTime;
        double step;
        double afterThree;
    } cases[] = {
        {true, 0.0, 3.0 / 60.0}, // the default: exact sixtieths
        {true, 0.02, 0.06},
        {true, 1.0, 3.0},
        {false, 0.25, 0.75}, // a window's refreshes keep the fixed step too
    };
    for (const Case& c : cases)
    {
        ShellRunLoop loop(c.virtualTime, c.step);
        EXPECT_EQ(0.0, loop.GetTime());
        for (int i = 0; i < 3; ++i)
            loop.Refresh();
        EXPECT_DOUBLE_EQ(c.afterThree, loop.GetTime()) << c.step;
        EXPECT_EQ(c.virtualTime, loop.UsesVirtualTime());
    }
    // Sixty default steps are one second exactly.
    ShellRunLoop loop(true);
    for (int i = 0; i < 60; ++i)
        loop.Refresh();
    EXPECT_EQ(1.0, loop.GetTime());
}

TEST(RunLoopTest, ARefreshThatRunsPastItsSlotMissesSlotsAndTheNextKeepsTheGrid)
{
    // On the real clock: the second refresh runs 60 ms, through the two
    // slots after the one the first refresh ended in.
    ShellRunLoop loop(false);
    int ticks = 0;
    ShellDisplayLink link(
        [&]
        {
            if (++ticks == 2)
                std::this_thread::sleep_for(std::chrono::milliseconds(60));
        });
    link.AddToRunLoop(loop);
    const double origin = loop.GetTime();
    loop.Refresh();
    loop.Refresh();
    EXPECT_GE(loop.GetMissedRefreshCount(), 2u);
    EXPECT_EQ((std::vector<uint64_t>{2}), loop.GetLateRefreshes());
    // The refresh after it is due on the grid of the first one's slots,
    // not a slot after the late one's end.
    loop.Refresh();
    const double slots = (loop.GetTime() + loop.SecondsUntilNextRefresh() - origin) * ShellRunLoop::kRefreshesPerSecond;
    EXPECT_NEAR(std::round(slots), slots, 0.12) << slots;

    // Virtual time never misses a slot, however long a refresh takes.
    ShellRunLoop virtualLoop(true);
    ShellDisplayLink slow([] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); });
    slow.AddToRunLoop(virtualLoop);
    virtualLoop.Refresh();
    virtualLoop.Refresh();
    EXPECT_EQ(0u, virtualLoop.GetMissedRefreshCount());
    EXPECT_TRUE(virtualLoop.GetLateRefreshes().empty());
}

// A refresh that changes the level, and the new level's first one, may take
// several slots: their misses are counted apart from those of play.
TEST(RunLoopTest, SlotsMissedAtALevelChangeAndInTheNewLevelsFirstFrameAreCountedApart)
{
    ShellRunLoop loop(false);
    int ticks = 0;
    ShellDisplayLink link(
        [&]
        {
            ++ticks;
            if (ticks == 2)
                loop.NoteLevelChange();
            // Long frames: the level change, the new level's first frame,
            // and a frame of play after a short one.
            if (ticks == 2 || ticks == 3 || ticks == 5)
                std::this_thread::sleep_for(std::chrono::milliseconds(40));
        });
    link.AddToRunLoop(loop);
    for (int i = 0; i < 5; ++i)
        loop.Refresh();
    const uint64_t atLevelChanges = loop.GetMissedRefreshCountAtLevelChanges();
    EXPECT_GE(atLevelChanges, 2u);
    EXPECT_GE(loop.GetMissedRefreshCount() - atLevelChanges, 1u);
    EXPECT_EQ((std::vector<uint64_t>{2, 3, 5}), loop.GetLateRefreshes());
}

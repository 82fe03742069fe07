#include "Platform/Shell/DisplayLink.h"
#include "Platform/Shell/RunLoop.h"

#include <gtest/gtest.h>

#include <string>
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

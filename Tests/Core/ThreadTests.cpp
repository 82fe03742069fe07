#include "Runtime/Core/Allocator/TLSAllocator.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Thread.h"
#include "Tests/Support/CapturedLog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

namespace
{
int StoreUserData(void* data)
{
    *static_cast<int*>(data) = 42;
    return 7;
}

int RunUntilQuitRequested(void* data)
{
    Thread* self = static_cast<Thread*>(data);
    while (!self->IsQuitRequested())
        Thread::Sleep(0.0001);
    return 0;
}

// Whether temporary memory of the calling thread comes from a stack of its
// own (threads without one are served by the default allocator).
bool HasOwnTempStack()
{
    MemoryManager& manager = GetMemoryManager();
    BaseAllocator* temp = manager.GetTempAllocator();
    void* block = ARDYN_MALLOC(kMemTempAlloc, 64);
    bool own = temp != nullptr && manager.GetAllocatorContainingPtr(block) == temp;
    ARDYN_FREE(kMemTempAlloc, block);
    return own;
}

int ProbeTempMemory(void* data)
{
    *static_cast<bool*>(data) = HasOwnTempStack();
    return 0;
}

struct SelfJoin
{
    Thread thread;
    std::atomic<bool> started{false};
    std::atomic<bool> joined{false};
};

int JoinSelf(void* data)
{
    SelfJoin& selfJoin = *static_cast<SelfJoin*>(data);
    while (!selfJoin.started.load())
        Thread::Sleep(0.0001);
    selfJoin.thread.WaitForExit(false);
    selfJoin.joined.store(true);
    return 0;
}
}

TEST(ThreadSleepTest, IntervalHasMicrosecondResolution)
{
    struct Case
    {
        double seconds;
        long wholeSeconds;
        long nanoseconds;
    };
    const Case cases[] = {
        {1.5, 1, 500000000},
        {0.0000004, 0, 0},
        {0.25, 0, 250000000},
        {2.0000015, 2, 1000},
        {0.0, 0, 0},
        // Negative values round down to whole seconds.
        {-0.5, -1, 500000000},
    };
    for (const Case& c : cases)
    {
        timespec interval = Thread::GetSleepInterval(c.seconds);
        EXPECT_EQ(interval.tv_sec, c.wholeSeconds) << c.seconds;
        EXPECT_EQ(interval.tv_nsec, c.nanoseconds) << c.seconds;
    }
}

TEST(ThreadPriorityTest, PrioritiesMapOntoThePolicyBounds)
{
    struct Case
    {
        ThreadPriority priority;
        int defaultPriority, minPriority, maxPriority;
        int expected;
    };
    const Case cases[] = {
        {kBelowNormalPriority, 31, 15, 47, 23},
        {kBelowNormalPriority, 30, 15, 47, 22},
        {kHighPriority, 31, 15, 47, 47},
        {kNormalPriority, 31, 15, 47, 31},
        {kLowPriority, 31, 15, 47, 15},
        {static_cast<ThreadPriority>(3), 31, 15, 47, 15},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Thread::GetSchedulingPriority(c.priority, c.defaultPriority, c.minPriority, c.maxPriority),
                  c.expected)
            << c.priority;
}

TEST(ThreadTest, RunsEntryWithUserDataUntilJoined)
{
    CapturedLog log;
    Thread thread;
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(thread.GetPriority(), kNormalPriority);
    int value = 0;
    thread.Run(StoreUserData, &value);
    thread.WaitForExit(false);
    EXPECT_EQ(value, 42);
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_FALSE(thread.IsQuitRequested());

    // A joined thread can be run again.
    value = 0;
    thread.Run(StoreUserData, &value, 256 * 1024);
    thread.WaitForExit(false);
    EXPECT_EQ(value, 42);
    EXPECT_TRUE(log.GetLines().empty());
}

TEST(ThreadTest, QuitRequestEndsAPollingEntry)
{
    Thread thread;
    thread.SetName("Poller");
    thread.Run(RunUntilQuitRequested, &thread);
    EXPECT_TRUE(thread.IsRunning());
    thread.WaitForExit(true);
    EXPECT_TRUE(thread.IsQuitRequested());
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_STREQ(thread.GetName(), "Poller");
}

TEST(ThreadTest, EngineThreadAllocatesTemporaryMemoryOnItsOwnStack)
{
    Thread thread;
    bool engineThreadHasStack = false;
    thread.Run(ProbeTempMemory, &engineThreadHasStack);
    thread.WaitForExit(false);
    EXPECT_TRUE(engineThreadHasStack);

    // A thread started outside the engine gets none.
    bool plainThreadHasStack = true;
    std::thread plain([&] { plainThreadHasStack = HasOwnTempStack(); });
    plain.join();
    EXPECT_FALSE(plainThreadHasStack);
}

TEST(ThreadTest, WaitForExitOnAThreadNeverRunLogsNothing)
{
    CapturedLog log;
    Thread thread;
    thread.WaitForExit(true);
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_TRUE(log.GetLines().empty());
}

TEST(ThreadTest, JoiningItselfLogsTheSelfJoinThenTheJoinError)
{
    CapturedLog log;
    // Nobody can join the thread, so it may still be finishing after the
    // test; its Thread object is deliberately never destroyed.
    static SelfJoin* selfJoin = nullptr;
    selfJoin = new SelfJoin;
    selfJoin->thread.SetName("Selfish");
    selfJoin->thread.Run(JoinSelf, selfJoin);
    selfJoin->started.store(true);
    while (!selfJoin->joined.load())
        Thread::Sleep(0.0001);

    std::vector<std::string> lines = log.GetLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "***Thread 'Selfish' tried to join itself!***\n \n(Filename:  Line: 103)\n\n");
    EXPECT_EQ(lines[1], "Error joining threads: " + std::to_string(EDEADLK) + "\n \n(Filename:  Line: 110)\n\n");
}

TEST(ThreadTest, SetPriorityBeforeRunIsKeptForTheThread)
{
    CapturedLog log;
    Thread thread;
    thread.SetPriority(kHighPriority);
    EXPECT_EQ(thread.GetPriority(), kHighPriority);
    int value = 0;
    thread.Run(StoreUserData, &value);
    thread.WaitForExit(false);
    EXPECT_EQ(value, 42);
    EXPECT_EQ(thread.GetPriority(), kHighPriority);
    EXPECT_TRUE(log.GetLines().empty());
}

TEST(ThreadTest, MainThreadIsTheRecordedOne)
{
    Thread::SetMainThreadID();
    EXPECT_TRUE(CurrentThread::IsMainThread());
    EXPECT_TRUE(Thread::EqualsCurrentThreadID(Thread::GetMainThreadID()));
    bool otherIsMain = true;
    std::thread other([&] { otherIsMain = CurrentThread::IsMainThread(); });
    other.join();
    EXPECT_FALSE(otherIsMain);
}

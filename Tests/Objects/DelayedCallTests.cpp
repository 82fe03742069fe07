/*
 * Drives the queue of delayed calls with game time set by hand and checks when calls run, repeat,
 * wait, get cancelled and are cleaned up. Every queued call carries a Named as its user data, and
 * the callbacks append its letter to the fixture's journal, so one string shows both which calls
 * ran and in what order. A typical test queues calls, sets the time, then calls Update with the
 * mode whose calls may run. The fixture makes new time and call managers for each test and puts
 * them in their manager slots.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/dynamic_array.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Tests/Objects/ObjectTestClasses.h"
#include "Tests/Objects/ObjectTestEnvironment.h"

using namespace ObjectsTests;

namespace
{
// Only SetUp writes this, so the clock stands still during a test.
double gClockNow = 0.0;
double ScriptedClock()
{
    return gClockNow;
}

// What the callbacks of one test did, in order.
struct Journal
{
    // One letter for each callback that ran.
    std::string runs;
    // One letter for each cleanup, kept apart from the runs because a dropped or cancelled call is
    // cleaned up without having run.
    std::string cleanups;
};

// The user data of one queued call.
struct Named
{
    // The queue keeps a plain pointer to this struct, so it has to live for as long as the call
    // can still run or be cleaned up.
    char name;
    Journal* journal;
    DelayedCallManager* manager = nullptr;
    Object* owner = nullptr;
    const char* cancelNext = nullptr;
};

void Record(Object*, void* userData)
{
    Named* named = static_cast<Named*>(userData);
    named->journal->runs += named->name;
}

void RecordOther(Object*, void* userData)
{
    // Does the same as Record but is a function of its own, because cancelling tells calls apart
    // by their callback.
    Record(nullptr, userData);
}

void RecordCleanup(void* userData)
{
    Named* named = static_cast<Named*>(userData);
    named->journal->cleanups += named->name;
}

// Queues another due call from inside a run.
void QueueAnother(Object* owner, void* userData)
{
    Named* named = static_cast<Named*>(userData);
    named->journal->runs += named->name;
    // The new call uses the Named that follows this one in memory, so the user data must be the
    // first of an array of at least two. The call is due at once, which makes it a test of whether
    // the current run picks it up.
    named->manager->AddDelayedCall(Record, owner, 0.0f, named + 1, 0.0f, nullptr,
                                   DelayedCallManager::kRunDynamicFrameRate);
}

// Cancels the calls with the callback RecordOther of the same owner.
void CancelOthers(Object* owner, void* userData)
{
    Named* named = static_cast<Named*>(userData);
    named->journal->runs += named->name;
    // Runs while the queue is being worked through, so it may remove the very call that would come
    // next.
    named->manager->CancelDelayedCalls(owner, RecordOther);
}

// Stops a run that would not end on its own.
void RecordOrStop(Object*, void* userData)
{
    Named* named = static_cast<Named*>(userData);
    named->journal->runs += named->name;
    // At the 101st letter the queue is emptied, so an endless run ends in a failed comparison and
    // not in a hang.
    if (named->journal->runs.size() > 100)
        named->manager->ClearAll();
}

bool MatchesName(void* callUserData, void* matchData)
{
    // The match data is a pointer to a single letter, not to a string.
    return static_cast<Named*>(callUserData)->name == *static_cast<char*>(matchData);
}

class DelayedCallTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The time manager belongs to the player; this suite registers it
        // next to the object model's classes.
        if (FindObjectClass(ClassID::TimeManager) == nullptr)
        {
            // Done only while the class is unknown, so setting up again does not register it
            // twice.
            TimeManager::RegisterKeptClass();
            RunClassRegistration();
        }
        // The class's initialisation hands the delayed calls its clock.
        TimeManager::InitializeClass();
    }

    static void TearDownTestSuite() { TimeManager::CleanupClass(); }

    void SetUp() override
    {
        gClockNow = 10.0;
        SetElapsedTimeSource(ScriptedClock);
        time = CreateTestObject<TimeManager>();
        calls = CreateTestObject<DelayedCallManager>();
        // Code that looks up a manager by its slot now finds this test's instances.
        SetManagerByIndex(kTimeManagerSlot, time);
        SetManagerByIndex(kDelayedCallManagerSlot, calls);
        // Any object will do as the owner; it serves to match calls and to test what happens when
        // it is gone.
        owner = CreateTestObject<AudioClip>();
    }

    void TearDown() override
    {
        DeleteObject(owner);
        // Destroying the manager runs the cleanups of calls still queued. The locals of the test
        // are gone by now, so a test must not leave a call here that has both a cleanup and a
        // Named of its own.
        DeleteObject(calls);
        DeleteObject(time);
        SetElapsedTimeSource(nullptr);
    }

    // Frame count advances; game time is set where the test wants it.
    void NextFrameAt(double gameTime)
    {
        // Update counts the frame first; setting the time afterwards replaces whatever it did to
        // the game time.
        time->Update();
        time->SetTime(gameTime);
    }

    Named Name(char name) { return Named{name, &journal, calls, owner}; }

    TimeManager* time = nullptr;
    DelayedCallManager* calls = nullptr;
    Object* owner = nullptr;
    Journal journal;
};
} // namespace

TEST_F(DelayedCallTest, ARepeatedCallThatLandsAfterAnotherDueCallRunsAgainInTheSameRun)
{
    Named a = Name('A');
    Named b = Name('B');
    // A runs at 1.0 and moves to 1.5, which is behind B at 1.2, so B runs and then A again. A now
    // moves to 2.0 with no other due call before it, and waits for the next run although 2.0 has
    // been reached.
    calls->AddDelayedCall(Record, owner, 1.0f, &a, 0.5f, nullptr, DelayedCallManager::kRunDynamicFrameRate);
    calls->AddDelayedCall(Record, owner, 1.2f, &b, 0.0f, nullptr, DelayedCallManager::kRunDynamicFrameRate);

    time->SetTime(2.0);
    calls->Update(DelayedCallManager::kRunDynamicFrameRate);
    EXPECT_EQ(journal.runs, "ABA");
    ASSERT_EQ(calls->GetCalls().size(), 1u);
    // 1.0 and 0.5 are exact in binary, so the sum can be compared for equality.
    EXPECT_EQ(calls->GetCalls().begin()->time, 2.0f);
    EXPECT_EQ(calls->GetCalls().begin()->userData, &a);
}

TEST_F(DelayedCallTest, AnOverdueRepeatingCallAloneRunsOncePerRun)
{
    Named a = Name('A');
    calls->AddDelayedCall(Record, owner, 1.0f, &a, 0.1f, nullptr, DelayedCallManager::kRunDynamicFrameRate);
    time->SetTime(50.0);
    // The call is 49 seconds late but moves on by one step per run, to 1.1, 1.2 and 1.3. It
    // neither catches up within one run nor jumps to the present.
    for (int run = 1; run <= 3; ++run)
    {
        calls->Update(DelayedCallManager::kRunDynamicFrameRate);
        EXPECT_EQ(journal.runs, std::string(size_t(run), 'A'));
        ASSERT_EQ(calls->GetCalls().size(), 1u);
        EXPECT_NEAR(calls->GetCalls().begin()->time, 1.0 + 0.1 * run, 1e-5);
    }
}

TEST_F(DelayedCallTest, RepeatRatesTooSmallToMoveTheTimeWaitForTheNextRun)
{
    // Two due calls whose rate does not change the float time would swap
    // places forever within one run; the callbacks stop such a run.
    Named a = Name('A');
    Named b = Name('B');
    // Neighbouring floats near 1.0 are about 1e-7 apart, so adding 1e-9 gives 1.0 again and the
    // call stays due at the same time.
    calls->AddDelayedCall(RecordOrStop, owner, 1.0f, &a, 1e-9f, nullptr,
                          DelayedCallManager::kRunDynamicFrameRate);
    calls->AddDelayedCall(RecordOrStop, owner, 1.0f, &b, 1e-9f, nullptr,
                          DelayedCallManager::kRunDynamicFrameRate);
    time->SetTime(2.0);

    calls->Update(DelayedCallManager::kRunDynamicFrameRate);
    EXPECT_EQ(journal.runs, "AB");
    calls->Update(DelayedCallManager::kRunDynamicFrameRate);
    EXPECT_EQ(journal.runs, "ABAB");
    EXPECT_EQ(calls->GetCalls().size(), 2u);
}

TEST_F(DelayedCallTest, ACallQueuedDuringARunWaitsForTheNextRun)
{
    // Q must come first in the array, because its callback queues the element behind it.
    Named pair[2] = {Name('Q'), Name('N')};
    calls->AddDelayedCall(QueueAnother, owner, 0.0f, &pair[0], 0.0f, nullptr,
                          DelayedCallManager::kRunDynamicFrameRate);

    calls->Update(DelayedCallManager::kRunDynamicFrameRate);
    EXPECT_EQ(journal.runs, "Q");
    // Q does not repeat and has left the queue; the one call left is N, due already but not run.
    EXPECT_EQ(calls->GetCalls().size(), 1u);
    calls->Update(DelayedCallManager::kRunDynamicFrameRate);
    EXPECT_EQ(journal.runs, "QN");
    EXPECT_TRUE(calls->GetCalls().empty());
}

TEST_F(DelayedCallTest, CallsRunOnlyInTheRunsOfTheirMode)
{
    Named fixed = Name('F');
    Named dynamic = Name('D');
    Named startup = Name('S');
    Named endOfFrame = Name('E');
    // All four calls are due at once, so only the mode passed to Update can keep one back. The
    // runs below come in another order than the queueing.
    calls->AddDelayedCall(Record, owner, 0.0f, &fixed, 0.0f, nullptr, DelayedCallManager::kRunFixedFrameRate);
    calls->AddDelayedCall(Record, owner, 0.0f, &dynamic, 0.0f, nullptr,
                          DelayedCallManager::kRunDynamicFrameRate);
    calls->AddDelayedCall(Record, owner, 0.0f, &startup, 0.0f, nullptr, DelayedCallManager::kRunStartupFrame);
    calls->AddDelayedCall(Record, owner, 0.0f, &endOfFrame, 0.0f, nullptr, DelayedCallManager::kEndOfFrame);

    const struct
    {
        int mask;
        // The journal is never cleared in between, so each run has to add exactly its own letter.
        const char* runsAfter;
    } runs[] = {
        {DelayedCallManager::kRunStartupFrame, "S"},
        {DelayedCallManager::kRunDynamicFrameRate, "SD"},
        {DelayedCallManager::kRunFixedFrameRate, "SDF"},
        {DelayedCallManager::kEndOfFrame, "SDFE"},
    };
    for (const auto& run : runs)
    {
        calls->Update(run.mask);
        EXPECT_EQ(journal.runs, run.runsAfter) << run.mask;
    }
}

TEST_F(DelayedCallTest, ANextFrameCallWaitsForTheFollowingFrameEvenWhenDue)
{
    Named a = Name('A');
    NextFrameAt(1.0);
    const int queuedIn = time->GetFrameCount();
    calls->AddDelayedCall(Record, owner, 0.0f, &a, 0.0f, nullptr,
                          DelayedCallManager::kRunDynamicFrameRate | DelayedCallManager::kWaitForNextFrame);
    calls->Update(DelayedCallManager::kRunDynamicFrameRate);
    EXPECT_EQ(journal.runs, "");

    // The game time stays at 1.0, so the frame count is the only thing that can release the call.
    NextFrameAt(1.0);
    ASSERT_EQ(time->GetFrameCount(), queuedIn + 1);
    calls->Update(DelayedCallManager::kRunDynamicFrameRate);
    EXPECT_EQ(journal.runs, "A");
}

TEST_F(DelayedCallTest, APollingCallRunsOncePerFrame)
{
    // How a coroutine waits for an asynchronous operation: rate -1, modes 2
    // and 8, run after Update and again after LateUpdate.
    Named a = Name('P');
    calls->AddDelayedCall(Record, owner, 0.0f, &a, -1.0f, nullptr,
                          DelayedCallManager::kRunDynamicFrameRate | DelayedCallManager::kWaitForNextFrame);
    for (int frame = 1; frame <= 3; ++frame)
    {
        NextFrameAt(frame);
        // The second Update falls in the same frame and has to find the call waiting again, so
        // each frame adds one letter.
        calls->Update(DelayedCallManager::kRunDynamicFrameRate);
        calls->Update(DelayedCallManager::kRunDynamicFrameRate);
        EXPECT_EQ(journal.runs, std::string(size_t(frame), 'P'));
    }
}

TEST_F(DelayedCallTest, ACallOfADestroyedObjectIsDroppedWithItsCleanup)
{
    Object* doomed = CreateTestObject<AudioClip>();
    Named a = Name('A');
    Named b = Name('B');
    calls->AddDelayedCall(Record, doomed, 1.0f, &a, 0.0f, RecordCleanup,
                          DelayedCallManager::kRunDynamicFrameRate);
    calls->AddDelayedCall(Record, owner, 1.0f, &b, 0.0f, RecordCleanup,
                          DelayedCallManager::kRunDynamicFrameRate);
    // The call stays behind without its object. It must not reach the callback, but its user data
    // still needs the cleanup.
    DeleteObject(doomed);

    time->SetTime(5.0);
    calls->Update(DelayedCallManager::kRunDynamicFrameRate);
    // A second run shows that neither cleanup happens twice.
    calls->Update(DelayedCallManager::kRunDynamicFrameRate);
    EXPECT_EQ(journal.runs, "B");
    EXPECT_EQ(journal.cleanups, "AB") << "a run call is cleaned up after its callback, a dropped one once";
    EXPECT_TRUE(calls->GetCalls().empty());
}

TEST_F(DelayedCallTest, CancellingTheNextCallFromACallbackContinuesWithTheOneAfter)
{
    Named a = Name('A');
    Named b = Name('B');
    Named c = Name('C');
    // A cancels B, which stands right behind it in the queue. The run must not go on from the
    // removed entry, and has to reach C in the same pass.
    calls->AddDelayedCall(CancelOthers, owner, 1.0f, &a, 0.0f, nullptr,
                          DelayedCallManager::kRunDynamicFrameRate);
    calls->AddDelayedCall(RecordOther, owner, 1.1f, &b, 0.0f, RecordCleanup,
                          DelayedCallManager::kRunDynamicFrameRate);
    calls->AddDelayedCall(Record, owner, 1.2f, &c, 0.0f, nullptr, DelayedCallManager::kRunDynamicFrameRate);

    time->SetTime(2.0);
    calls->Update(DelayedCallManager::kRunDynamicFrameRate);
    EXPECT_EQ(journal.runs, "AC");
    // B never ran, yet its cleanup did: cancelling releases the user data too.
    EXPECT_EQ(journal.cleanups, "B");
    EXPECT_TRUE(calls->GetCalls().empty());
}

TEST_F(DelayedCallTest, CancellingMatchesObjectCallbackAndMatchFunction)
{
    Object* other = CreateTestObject<AudioClip>();
    Named a = Name('A');
    Named b = Name('B');
    Named c = Name('C');
    Named d = Name('D');
    Named e = Name('E');
    calls->AddDelayedCall(Record, owner, 1.0f, &a, 0.0f, RecordCleanup);
    calls->AddDelayedCall(Record, owner, 2.0f, &b, 0.0f, RecordCleanup);
    calls->AddDelayedCall(RecordOther, owner, 3.0f, &c, 0.0f, RecordCleanup);
    calls->AddDelayedCall(Record, other, 4.0f, &d, 0.0f, RecordCleanup);
    // This call is never run here, so its callback does not need a second Named behind e.
    calls->AddDelayedCall(QueueAnother, owner, 5.0f, &e, 0.0f, RecordCleanup);

    char onlyB = 'B';
    // Owner and callback fit both A and B, and the match function narrows that down to B.
    calls->CancelDelayedCalls(owner, Record, MatchesName, &onlyB);
    EXPECT_EQ(journal.cleanups, "B");
    // Takes A by the first callback and C by the second. D has another object and E another
    // callback, so both stay.
    calls->CancelDelayedCallsOfEither(owner, Record, RecordOther);
    EXPECT_EQ(journal.cleanups, "BAC");
    EXPECT_EQ(calls->GetCalls().size(), 2u) << "the other object's call and the other callback stay";

    calls->ClearAll();
    EXPECT_EQ(journal.cleanups, "BACDE") << "in time order";
    EXPECT_TRUE(calls->GetCalls().empty());
    EXPECT_EQ(journal.runs, "");
    // The fixture deletes only its own owner.
    DeleteObject(other);
}

TEST_F(DelayedCallTest, InsideAFixedStepCallsAreDueByFixedTime)
{
    Named a = Name('A');
    calls->AddDelayedCall(Record, owner, 0.03f, &a, 0.0f, nullptr, DelayedCallManager::kRunFixedFrameRate);
    // Game time is already past 0.03, so a call measured by game time would run in the first step.
    // The three steps stand at fixed times 0, 0.02 and 0.04, and only the last reaches it.
    NextFrameAt(0.1);
    EXPECT_TRUE(time->StepFixedTime()) << "the first step after a reset, at fixed time 0";
    calls->Update(DelayedCallManager::kRunFixedFrameRate);
    EXPECT_TRUE(time->StepFixedTime());
    calls->Update(DelayedCallManager::kRunFixedFrameRate);
    EXPECT_EQ(journal.runs, "") << "fixed time 0.02 is before the call's 0.03";
    EXPECT_TRUE(time->StepFixedTime());
    calls->Update(DelayedCallManager::kRunFixedFrameRate);
    EXPECT_EQ(journal.runs, "A");
}

TEST_F(DelayedCallTest, TheManagerStoresNothingAndCleansUpWhenDestroyed)
{
    dynamic_array<unsigned char> data(kMemTempAllocId);
    WriteObjectToMemory(*calls, data, 0);
    EXPECT_EQ(data.size(), 0u);

    Named a = Name('A');
    calls->AddDelayedCall(Record, owner, 1.0f, &a, 0.5f, RecordCleanup);
    // The call is still waiting when its manager goes, so the cleanup has to come from the
    // destruction itself, which also empties the manager's slot.
    DeleteObject(calls);
    EXPECT_EQ(journal.cleanups, "A");
    EXPECT_EQ(GetManagerPtrByIndex(kDelayedCallManagerSlot), nullptr);
    // The old pointer is dead, and TearDown deletes whatever calls points to, so it gets a new
    // object.
    calls = CreateTestObject<DelayedCallManager>();
}

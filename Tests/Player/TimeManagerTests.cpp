/*
 * Drives the time manager with a scripted clock and checks the game, fixed and real times it
 * derives. A frame advances the clock, calls Update and then runs the fixed steps that are due, in
 * that order. After a reset, one frame leaves game time alone and the next advances it by a
 * nominal 0.02 s, so most tests get past these two before they measure. Other tests cover the
 * limits on the settings and their path through serialization.
 */
#include "Runtime/Player/TimeManager.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Core/dynamic_array.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tests/Support/CapturedLog.h"
#include "Tests/Support/ScriptedClock.h"

#include <gtest/gtest.h>

namespace
{

// The maximum timestep that a new manager is expected to have until a longer fixed step raises it.
const float kOneThird = 1.0f / 3.0f;

class TimeManagerTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Classes are registered per process, so this is skipped when TimeManager is already
        // known.
        if (FindObjectClass(ClassID::TimeManager) == nullptr)
        {
            TimeManager::RegisterKeptClass();
            RunClassRegistration();
        }
    }

    void SetUp() override
    {
        // The clock has to be in place before the manager is created, because real time counts
        // from then: it reads 52 * 0.02 after 52 frames although the clock started at 100.
        TestSupport::ScriptedClock::Install(100.0);
        time = Create();
    }

    void TearDown() override
    {
        DeleteObject(time);
        TestSupport::ScriptedClock::Remove();
    }

    static TimeManager* Create()
    {
        return static_cast<TimeManager*>(
            Object::CreateObjectByClassID(ClassID::TimeManager, 0, kMemBaseObject, kCreateObjectDefault));
    }

    void Recreate()
    {
        DeleteObject(time);
        // Putting the clock back to 100 gives each case the same start as SetUp does.
        TestSupport::ScriptedClock::Set(100.0);
        time = Create();
    }

    // One frame of the player loop: real time passes, the clock steps, then
    // the fixed steps that are due run. Answers the number of fixed steps.
    int Frame(double seconds)
    {
        TestSupport::ScriptedClock::Advance(seconds);
        time->Update();
        int steps = 0;
        // The call that returns false also hands the readers back to the game clock, so the loop
        // must run until then.
        while (time->StepFixedTime())
            ++steps;
        return steps;
    }

    // The reset frame and the nominal frame after it, so later frames follow
    // the clock.
    void WarmUp()
    {
        Frame(0.02);
        Frame(0.02);
    }

    TimeManager* time = nullptr;
};
} // namespace

TEST_F(TimeManagerTest, TwentyMillisecondFramesAdvanceByExactlyTheMeasuredTime)
{
    WarmUp();
    // The step is stored as a float, so exact comparisons use double(0.02f), which differs
    // slightly from the double 0.02.
    const double start = time->GetCurTime();
    EXPECT_EQ(start, double(0.02f)) << "the frame after a reset advances by the nominal step";

    for (int frame = 1; frame <= 50; ++frame)
    {
        const double before = time->GetCurTime();
        Frame(0.02);
        EXPECT_NEAR(time->GetCurTime() - before, 0.02, 1e-12);
        EXPECT_EQ(time->GetDeltaTime(), 0.02f);
        EXPECT_EQ(time->GetInvDeltaTime(), 1.0f / 0.02f);
        // The zero time is not re-based on these frames: no drift builds up.
        EXPECT_NEAR(time->GetCurTime(), start + frame * 0.02, 1e-9);
    }
    // Two warm-up frames and 50 measured ones make 52.
    EXPECT_EQ(time->GetFrameCount(), 52);
    EXPECT_EQ(time->GetRenderFrameCount(), 52);
    EXPECT_NEAR(time->GetUnscaledDeltaTime(), 0.02, 1e-12);
    EXPECT_NEAR(time->GetRealtime(), 52 * 0.02, 1e-9);
}

TEST_F(TimeManagerTest, TheFirstUpdatesAfterAResetKeepThenNominallyStepTheClock)
{
    // Half a second passes, yet game time stays at 0 and the delta shows the nominal step, with 1
    // / 0.02 = 50 as its inverse.
    Frame(0.5);
    EXPECT_EQ(time->GetCurTime(), 0.0);
    EXPECT_EQ(time->GetDeltaTime(), 0.02f);
    EXPECT_EQ(time->GetInvDeltaTime(), 50.0f);
    EXPECT_EQ(time->GetFrameCount(), 1);

    Frame(0.5);
    EXPECT_EQ(time->GetCurTime(), double(0.02f));
    EXPECT_EQ(time->GetActiveTime().m_SmoothingWeight, 0.0f);

    // Weights 0.2, 0.36, 0.488: the first smoothed delta is the delta itself.
    const float weights[] = {0.2f, 0.36f, 0.488f};
    const double frames[] = {0.02, 0.03, 0.05};
    for (int i = 0; i < 3; ++i)
    {
        Frame(frames[i]);
        // Each frame closes a fifth of the gap to 1: 0.2, then 0.2 + 0.8 * 0.2 = 0.36, then 0.36 +
        // 0.64 * 0.2 = 0.488.
        EXPECT_NEAR(time->GetActiveTime().m_SmoothingWeight, weights[i], 1e-6) << i;
        if (i == 0)
        {
            EXPECT_EQ(time->GetSmoothDeltaTime(), time->GetDeltaTime());
        }
    }
    EXPECT_NEAR(time->GetDeltaTime(), 0.05, 1e-6);
    // The smoothed delta trails the jump from 0.02 to 0.05, so it lies strictly between the two.
    EXPECT_GT(time->GetSmoothDeltaTime(), 0.02f);
    EXPECT_LT(time->GetSmoothDeltaTime(), 0.05f);
}

TEST_F(TimeManagerTest, ALongFrameAdvancesByTheMaximumDeltaTimesTheScale)
{
    struct Case
    {
        float scale;
        double expectedAdvance;
    };
    // The cap applies to the real delta before scaling: a 2 s frame counts as 1/3 s, which at
    // scale 2 becomes 2/3 s of game time.
    const Case cases[] = {{1.0f, double(kOneThird)}, {2.0f, double(kOneThird * 2.0f)}};
    for (const Case& c : cases)
    {
        Recreate();
        time->SetTimeScale(c.scale);
        WarmUp();
        Frame(0.02);

        const double before = time->GetCurTime();
        Frame(2.0);
        EXPECT_EQ(time->GetCurTime() - before, c.expectedAdvance) << c.scale;

        // The lost real time is not made up: the next frame measures from
        // the end of the long one.
        const double afterLong = time->GetCurTime();
        Frame(0.02);
        EXPECT_NEAR(time->GetCurTime() - afterLong, 0.02 * c.scale, 1e-7) << c.scale;
    }
}

TEST_F(TimeManagerTest, TimeScaleTwoRunsTwoFixedStepsPerTwentyMillisecondFrame)
{
    time->SetTimeScale(2.0f);
    EXPECT_EQ(Frame(0.02), 1) << "the first fixed step after a reset runs at fixed time 0";
    // The nominal step is scaled as well, so game time reaches 0.04 and fixed steps at 0.02 and
    // 0.04 are due.
    EXPECT_EQ(Frame(0.02), 2);
    for (int frame = 0; frame < 20; ++frame)
    {
        const double before = time->GetCurTime();
        EXPECT_EQ(Frame(0.02), 2) << frame;
        EXPECT_NEAR(time->GetCurTime() - before, 0.04, 1e-7);
        EXPECT_LE(time->GetFixedTime(), time->GetCurTime());
        // After a frame, fixed time is never ahead of game time and lags it by less than one step.
        EXPECT_GT(time->GetFixedTime() + time->GetFixedDeltaTime(), time->GetCurTime());
    }
}

TEST_F(TimeManagerTest, FixedStepsSwitchTheActiveClock)
{
    // Update and the fixed steps are called by hand instead of through Frame, so the clock can be
    // read between steps.
    TestSupport::ScriptedClock::Advance(0.02);
    time->Update();

    // After a reset the first step runs without advancing fixed time.
    ASSERT_TRUE(time->StepFixedTime());
    EXPECT_TRUE(time->IsUsingFixedTimeStep());
    EXPECT_EQ(time->GetCurTime(), 0.0);
    EXPECT_EQ(time->GetDeltaTime(), 0.02f);
    EXPECT_FALSE(time->StepFixedTime());
    EXPECT_FALSE(time->IsUsingFixedTimeStep());

    TestSupport::ScriptedClock::Advance(0.02);
    time->Update();
    // With game time at 0.05, the steps at 0.02 and 0.04 are due, while the one at 0.06 would
    // overtake it and is refused.
    time->SetTime(0.05);
    ASSERT_TRUE(time->StepFixedTime());
    EXPECT_EQ(time->GetCurTime(), double(0.02f));
    ASSERT_TRUE(time->StepFixedTime());
    EXPECT_EQ(time->GetCurTime(), double(0.02f) + double(0.02f));
    EXPECT_FALSE(time->StepFixedTime());
    EXPECT_EQ(time->GetCurTime(), 0.05) << "readers get the game clock back";
    // The delta is the distance SetTime moved the clock, from 0.02 to 0.05.
    EXPECT_NEAR(time->GetDeltaTime(), 0.05 - 0.02f, 1e-7);
}

TEST_F(TimeManagerTest, TimeScaleZeroStopsGameTimeButNotRealTime)
{
    time->SetTimeScale(0.0f);
    WarmUp();
    // Real time is measured between normal frames, so the first one also
    // counts the two frames before it.
    Frame(0.03);
    // The sum is 0.02 + 0.02 + 0.03; from then on each frame counts its own 0.03 alone.
    EXPECT_NEAR(time->GetUnscaledDeltaTime(), 0.07, 1e-12);
    for (int frame = 0; frame < 5; ++frame)
    {
        EXPECT_EQ(Frame(0.03), 0);
        EXPECT_EQ(time->GetCurTime(), 0.0);
        EXPECT_EQ(time->GetDeltaTime(), 0.0f);
        // With a delta of 0 the inverse reads 1 instead of the result of a division by zero.
        EXPECT_EQ(time->GetInvDeltaTime(), 1.0f);
        EXPECT_NEAR(time->GetUnscaledDeltaTime(), 0.03, 1e-12);
    }
}

TEST_F(TimeManagerTest, TimeScaleOutsideZeroToHundredIsRefused)
{
    const char* const kMessage = "Time.timeScale is out of range. Needs to be between 0 and 100.";
    struct Case
    {
        float scale;
        bool accepted;
    };
    // Both ends of the range are accepted. NaN is refused, although it compares neither below 0
    // nor above 100.
    const Case cases[] = {
        {100.0f, true},  {0.0f, true},   {0.5f, true},
        {100.5f, false}, {-0.1f, false}, {std::numeric_limits<float>::quiet_NaN(), false},
    };
    for (const Case& c : cases)
    {
        // A known scale is set first, so a refused value can be seen to leave it in place. The log
        // capture starts afterwards and counts the messages of the tested call alone.
        time->SetTimeScale(3.0f);
        CapturedLog log;
        time->SetTimeScale(c.scale);
        EXPECT_EQ(time->GetTimeScale(), c.accepted ? c.scale : 3.0f) << c.scale;
        EXPECT_EQ(log.Count(kMessage), c.accepted ? 0 : 1) << c.scale;
    }
}

TEST_F(TimeManagerTest, TheFirstFrameAfterAPauseAdvancesByTheNominalStep)
{
    time->SetTimeScale(0.5f);
    WarmUp();
    Frame(0.02);

    time->SetPause();
    const double before = time->GetCurTime();
    Frame(5.0);
    // The five seconds are ignored and the scaled nominal step is taken instead: 0.5 * 0.02 =
    // 0.01. Both smoothing weights start again from 0.
    EXPECT_EQ(time->GetCurTime() - before, double(0.5f * 0.02f));
    EXPECT_EQ(time->GetActiveTime().m_SmoothingWeight, 0.0f);
    EXPECT_EQ(time->GetDynamicTime().m_SmoothingWeight, 0.0f);

    // Resuming measures from the end of that frame again.
    const double resumed = time->GetCurTime();
    Frame(0.02);
    EXPECT_NEAR(time->GetCurTime() - resumed, 0.01, 1e-7);
}

TEST_F(TimeManagerTest, LoadingALevelIsNotCountedAndTimeSinceLoadStartsAtZero)
{
    WarmUp();
    Frame(0.02);
    const double loadedAt = time->GetCurTime();
    time->DidFinishLoadingLevel();
    EXPECT_EQ(time->GetTimeSinceLevelLoad(), 0.0);

    // Two 3 s frames follow the load: the first moves nothing, the second moves by 0.02, so
    // neither the loading time nor the maximum delta shows up in game time.
    Frame(3.0);
    EXPECT_EQ(time->GetCurTime(), loadedAt) << "the first frame after loading changes no clock";
    Frame(3.0);
    EXPECT_EQ(time->GetCurTime() - loadedAt, double(0.02f));
    EXPECT_EQ(time->GetTimeSinceLevelLoad(), time->GetCurTime() - loadedAt);
}

TEST_F(TimeManagerTest, FixedDeltaTimeIsClampedAndRaisesTheMaximum)
{
    struct Case
    {
        float value;
        float stored;
        float maximum;
    };
    // The step is held between 0.0001 and 10, and the maximum is never below it: 20 is stored as
    // 10 and lifts the maximum from 1/3 to 10, while 0.05 leaves the maximum as it was.
    const Case cases[] = {
        {0.0f, 0.0001f, kOneThird},
        {20.0f, 10.0f, 10.0f},
        {0.05f, 0.05f, kOneThird},
        {0.5f, 0.5f, 0.5f},
    };
    for (const Case& c : cases)
    {
        // A new manager for each case keeps a maximum raised by one case from carrying over to the
        // next.
        TimeManager* other = Create();
        other->SetFixedDeltaTime(c.value);
        EXPECT_EQ(other->GetFixedDeltaTime(), c.stored) << c.value;
        EXPECT_EQ(other->GetMaximumTimestep(), c.maximum) << c.value;
        DeleteObject(other);
    }
}

TEST_F(TimeManagerTest, StoredSettingsRoundTripAndAreRepairedAfterLoading)
{
    time->SetFixedDeltaTime(0.05f);
    time->SetTimeScale(2.5f);
    dynamic_array<unsigned char> data(kMemTempAllocId);
    WriteObjectToMemory(*time, data, 0);
    // Three floats of 4 bytes each are stored, with nothing in between.
    ASSERT_EQ(data.size(), 12u);

    TimeManager* loaded = Create();
    ReadObjectFromMemory(*loaded, data, 0);
    // CheckConsistency has to follow the read, since it brings the loaded values into range.
    loaded->CheckConsistency();
    loaded->OnLoaded(kOnLoadedDefault);
    EXPECT_EQ(loaded->GetFixedDeltaTime(), 0.05f);
    EXPECT_EQ(loaded->GetMaximumTimestep(), kOneThird);
    EXPECT_EQ(loaded->GetTimeScale(), 2.5f);

    // A stored timestep beyond the range is clamped and lifts the maximum.
    const float tooLong = 20.0f;
    // The fixed timestep is the first stored field, so overwriting the first 4 bytes replaces just
    // that value.
    std::memcpy(data.data(), &tooLong, sizeof(tooLong));
    ReadObjectFromMemory(*loaded, data, 0);
    loaded->CheckConsistency();
    EXPECT_EQ(loaded->GetFixedDeltaTime(), 10.0f);
    EXPECT_EQ(loaded->GetMaximumTimestep(), 10.0f);
    DeleteObject(loaded);

    TypeTree tree;
    GenerateTypeTree(*time, tree, 0);
    EXPECT_EQ(tree.m_TypeName, "TimeManager");
    // The order matters as well as the names: it is the order in which the values lie in the
    // stored data.
    const char* const names[] = {"Fixed Timestep", "Maximum Allowed Timestep", "m_TimeScale"};
    ASSERT_EQ(tree.m_Children.size(), 3u);
    int i = 0;
    for (const TypeTree& child : tree.m_Children)
    {
        EXPECT_EQ(child.m_FieldName, names[i]);
        EXPECT_EQ(child.m_TypeName, "float");
        EXPECT_EQ(child.m_ByteSize, 4);
        EXPECT_EQ(child.m_MetaFlags & 0x800u, 0x800u);
        ++i;
    }
}

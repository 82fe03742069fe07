/*
 * Drives one animation state through time by hand and checks its wrapped time, weight, flags and
 * dirty bits. Play initialises the state at time 0 and enables it at full weight; each Update then
 * passes an absolute time, not a step, and returns true when the state stops in that update.
 * Fades, stops and wrap modes are read back through the state's getters. The last test goes the
 * other way and changes, then destroys, the clip to see what reaches the state.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Tests/Animation/AnimationTestSupport.h"
#include "Tests/Support/EngineLogCapture.h"

using namespace AnimationTests;

namespace
{
// A state of a clip whose curves run over [0, 1], enabled at global time 0.
class AnimationStates : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The hook goes in before the clip is created and comes out after the clip is destroyed,
        // so it covers the clip's whole life.
        InstallAnimationClipHook();
        m_Owner = &NewGameObject("Owner");
        m_Clip = NewObject<AnimationClip>();
        const AnimationCurve x = Line(0, 0, 1, 1);
        m_Clip->SetCurve("", ClassID::Transform, PPtr<MonoScript>(), "m_LocalPosition.x", &x);
    }
    void TearDown() override
    {
        // The state lets go of the clip before the clip is destroyed. The null check below serves
        // the test that destroys the clip itself.
        m_State.Cleanup();
        if (m_Clip != nullptr)
            DestroyObjectImmediate(m_Clip);
        DestroyObjectImmediate(m_Owner);
        RemoveAnimationClipHook();
    }
    // Init comes first because the flag and the weight are set on the state it prepares. Tests may
    // call this again on the same state to start over from time 0.
    void Play(int wrapMode)
    {
        m_State.Init("Walk", m_Clip, 0.0, wrapMode, false);
        m_State.SetFlag(AnimationState::kEnabled, true);
        m_State.SetWeightImmediate(1.0f, false);
    }
    bool Update(double time) { return m_State.UpdateTime(time, TransformOf(*m_Owner)); }

    Ardyn::GameObject* m_Owner = nullptr;
    AnimationClip* m_Clip = nullptr;
    AnimationState m_State;
};
} // namespace

TEST(AnimationStateWrap, TimesMapIntoTheRangeByWrapMode)
{
    // Loop maps the end of the range onto its start, so 1.0 gives 0, and carries negative times
    // round, so -0.25 gives 0.75. Ping-pong runs back after the end: 1.25 gives 2 - 1.25 = 0.75.
    // The default mode and the unknown mode 3 return the time unchanged.
    const struct
    {
        float time;
        int mode;
        float wrapped;
    } cases[] = {
        {2.5f, AnimationState::kWrapLoop, 0.5f},      {1.25f, AnimationState::kWrapPingPong, 0.75f},
        {-1.0f, AnimationState::kWrapClampOnce, 0.0f}, {5.0f, AnimationState::kWrapDefault, 5.0f},
        {1.0f, AnimationState::kWrapLoop, 0.0f},      {3.0f, AnimationState::kWrapClampForever, 1.0f},
        {0.5f, AnimationState::kWrapPingPong, 0.5f},  {-0.25f, AnimationState::kWrapLoop, 0.75f},
        {7.0f, 3, 7.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(c.wrapped, AnimationState::WrapTime(c.time, {0.0f, 1.0f}, c.mode)) << c.time << " " << c.mode;
}

TEST_F(AnimationStates, InitTakesTheClipsRangeAndStopTime)
{
    Play(AnimationState::kWrapClampOnce);
    EXPECT_EQ(std::make_pair(0.0f, 1.0f), m_State.GetRange());
    EXPECT_EQ(1.0f, m_State.GetStopTime());
    EXPECT_EQ(AnimationState::kRebuildCurves | AnimationState::kResortStates, m_State.GetDirtyBits());
    // Init also enters the state in the clip's own list, which is how later clip changes find it.
    EXPECT_EQ(&m_State, m_Clip->GetAnimationStates().front()->GetOwner());
    m_State.SetWrapMode(AnimationState::kWrapLoop);
    // A looping state has no end, so its stop time is infinite where the clamped one had 1.
    EXPECT_TRUE(std::isinf(m_State.GetStopTime()));
}

TEST_F(AnimationStates, WrappedTimeFollowsTheModeAsTimeAdvances)
{
    const struct
    {
        int mode;
        double time;
        float wrapped;
    } cases[] = {
        {AnimationState::kWrapLoop, 1.25, 0.25f},
        {AnimationState::kWrapPingPong, 1.25, 0.75f},
        {AnimationState::kWrapClampForever, 1.5, 1.0f},
        {AnimationState::kWrapDefault, 0.5, 0.5f},
    };
    for (const auto& c : cases)
    {
        Play(c.mode);
        Update(c.time);
        EXPECT_FLOAT_EQ(c.wrapped, m_State.GetWrappedTime()) << c.mode;
        // GetTime keeps the unwrapped time; wrapping affects GetWrappedTime alone.
        EXPECT_DOUBLE_EQ(c.time, m_State.GetTime()) << c.mode;
    }
}

TEST_F(AnimationStates, AFadeToTheCurrentWeightEndsAtTheNextUpdate)
{
    Play(AnimationState::kWrapLoop);
    m_State.SetupFade(1.0f, 0.3f, false);
    // The weight is already 1, so dividing the difference by 0.3 would give a speed of 0. The
    // large fixed speed lets the fade finish at the next update.
    EXPECT_EQ(100000.0f, m_State.GetFadeSpeed());
    Update(0.01);
    EXPECT_FALSE(m_State.IsFading());
    EXPECT_EQ(1.0f, m_State.GetWeight());
}

TEST_F(AnimationStates, AFasterRunningFadeToTheSameTargetIsKept)
{
    Play(AnimationState::kWrapLoop);
    m_State.SetupFade(0.0f, 0.1f, false);
    // From 1 to 0 in 0.1 seconds is a speed of -10.
    EXPECT_FLOAT_EQ(-10.0f, m_State.GetFadeSpeed());
    // This fade would run at -1, slower than the -10 already under way to the same target, so the
    // running one stays.
    m_State.SetupFade(0.0f, 1.0f, true);
    EXPECT_FLOAT_EQ(-10.0f, m_State.GetFadeSpeed());
    // Another target takes the new speed.
    m_State.SetupFade(0.5f, 1.0f, false);
    EXPECT_FLOAT_EQ(-0.5f, m_State.GetFadeSpeed());
    Update(0.5);
    // Half a second at -0.5 takes the weight from 1 to 0.75.
    EXPECT_FLOAT_EQ(0.75f, m_State.GetWeight());
}

TEST_F(AnimationStates, StopRewindsAndKeepsTheWeight)
{
    Play(AnimationState::kWrapLoop);
    // A weight other than 0 or 1 shows that Stop leaves it alone instead of resetting it.
    m_State.SetWeightImmediate(0.4f, false);
    Update(0.5);
    m_State.Stop();
    EXPECT_FALSE(m_State.IsEnabled());
    EXPECT_EQ(0.0, m_State.GetTime());
    EXPECT_EQ(0.4f, m_State.GetWeight());
    EXPECT_FALSE(m_State.HasFlag(AnimationState::kDestroyPending));
    // A playing queued clone that stops is deleted by the next update.
    Play(AnimationState::kWrapLoop);
    m_State.SetFlag(AnimationState::kAutoCleanup, true);
    m_State.Stop();
    EXPECT_TRUE(m_State.HasFlag(AnimationState::kDestroyPending));
}

TEST_F(AnimationStates, NonRepeatingStatesStopInTheUpdateThatPassesTheEnd)
{
    Play(AnimationState::kWrapClampOnce);
    EXPECT_FALSE(Update(0.9));
    EXPECT_TRUE(m_State.IsEnabled());
    EXPECT_TRUE(Update(1.1));
    EXPECT_FALSE(m_State.IsEnabled());
    // Reaching the end also clears the weight, unlike an explicit Stop.
    EXPECT_EQ(0.0f, m_State.GetWeight());
    // The pose at the stop is shown once more just above the threshold.
    m_State.ShowLastFrame();
    // The stopped state is shown at the end of its range, 1.0, and not at the 1.1 of the update
    // that ended it.
    EXPECT_EQ(1.0f, m_State.GetWrappedTime());
    EXPECT_GT(m_State.GetWeight(), 0.0001f);
    EXPECT_LT(m_State.GetWeight(), 0.00011f);
    // This undoes ShowLastFrame, so the state is disabled at weight 0 again, as it was after it
    // ended.
    m_State.RestoreAfterLastFrame();
    EXPECT_FALSE(m_State.IsEnabled());
    EXPECT_EQ(0.0f, m_State.GetWeight());
}

TEST_F(AnimationStates, AFadeOutLengthFadesBeforeTheEnd)
{
    Play(AnimationState::kWrapDefault);
    // With a stop time of 1 the fade starts at 1 - 0.5 = 0.5, so the update at 0.4 must not start
    // it.
    m_State.SetFadeOutLength(0.5f);
    EXPECT_FALSE(Update(0.4));
    EXPECT_FALSE(m_State.IsFading());
    // The fade began at 0.5: a tenth of a second of a half-second fade.
    EXPECT_FALSE(Update(0.6));
    EXPECT_TRUE(m_State.IsFading());
    EXPECT_FLOAT_EQ(0.8f, m_State.GetWeight());
    EXPECT_FALSE(Update(0.8));
    // At 0.8 the fade has run 0.3 of its 0.5 seconds: 1 - 0.3 / 0.5 = 0.4.
    EXPECT_FLOAT_EQ(0.4f, m_State.GetWeight());
    EXPECT_TRUE(Update(1.1));
    EXPECT_FALSE(m_State.IsEnabled());
}

TEST_F(AnimationStates, UnknownWrapModesLogAtEveryUpdateAndDoNotWrap)
{
    // The capture starts before Play, so a message logged by Init would break the exact count of
    // 2.
    EngineLogCapture log;
    Play(3);
    Update(0.5);
    Update(1.5);
    EXPECT_EQ(2, log.Count("Unknown wrapMode"));
    EXPECT_FLOAT_EQ(1.5f, m_State.GetWrappedTime());
}

TEST_F(AnimationStates, ClipChangesReachTheStatesAndDestructionDetachesThem)
{
    Play(AnimationState::kWrapLoop);
    // Cleared so that the check below sees just the bits set by the clip change. The longer curve
    // asks for a rebuild but not for a new sort.
    m_State.SetDirtyBits(0);
    const AnimationCurve longer = Line(0, 0, 3, 1);
    m_Clip->SetCurve("", ClassID::Transform, PPtr<MonoScript>(), "m_LocalPosition.y", &longer);
    EXPECT_EQ(std::make_pair(0.0f, 3.0f), m_State.GetRange());
    EXPECT_EQ(AnimationState::kRebuildCurves, m_State.GetDirtyBits());

    AnimationEvent event;
    event.time = 0.5f;
    m_Clip->AddEvent(event);
    EXPECT_TRUE(m_State.HasFlag(AnimationState::kHasEvents));

    DestroyObjectImmediate(m_Clip);
    // Keeps TearDown from destroying the clip a second time.
    m_Clip = nullptr;
    EXPECT_EQ(nullptr, m_State.GetClip());
    EXPECT_FALSE(m_State.HasFlag(AnimationState::kHasEvents));
    // Time still advances without a clip.
    Update(0.5);
    EXPECT_FLOAT_EQ(0.5f, m_State.GetWrappedTime());
}

/*
 * Advances the game clock once per frame from a replaceable source of elapsed seconds and lets
 * fixed steps catch up with it. Update has to run before the frame's StepFixedTime calls, which go
 * on until one answers false. Both copy the clock they moved into m_ActiveTime, which the time
 * getters and the delayed calls' clock read, so the current time depends on which of them ran
 * last. Game time is the source's time minus m_ZeroTime, and SetTime moves that zero whenever a
 * frame advances by something other than the measured time.
 */
#include "Runtime/Player/TimeManager.h"

#include <chrono>
#include <cmath>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtilities.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/ImplementObjectClass.h"

namespace
{
const float kNominalStep = 0.02f;
// The smallest advance of a frame, before scaling.
const float kMinimumFrameAdvance = 0.00001f;
const float kMinimumFixedTimestep = 0.0001f;
const float kMaximumFixedTimestep = 10.0f;
const float kDefaultMaximumTimestep = 1.0f / 3.0f;
const float kSmoothingFactor = 0.2f;
const float kSmoothingWeightDecay = 0.8f;
const float kScaleIsOneTolerance = 0.000001f;
const float kMaximumTimeScale = 100.0f;
// Stored settings carry this meta flag for other readers of the files.
const TransferMetaFlags kSettingMetaFlag = 0x800;

double MonotonicSecondsSinceFirstCall()
{
    typedef std::chrono::steady_clock Clock;
    // Set during the first call, so the first reading is close to 0.
    static const Clock::time_point start = Clock::now();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Never null, so readers call it without a test.
ElapsedTimeSource* gElapsedTimeSource = MonotonicSecondsSinceFirstCall;

// Written so that a not-a-number value ends at the lower bound.
float ClampFixedTimestep(float value)
{
    // 0, negative values and not-a-number all fail this test and give 0.0001, so the result can be
    // divided by.
    if (!(value >= kMinimumFixedTimestep))
        return kMinimumFixedTimestep;
    if (value > kMaximumFixedTimestep)
        return kMaximumFixedTimestep;
    return value;
}

// Steps 2 and 3 of advancing a clock: inverse and smoothed delta.
void UpdateDerivedValues(TimeManager::TimeHolder& clock)
{
    clock.m_InvDeltaTime = CalcInvDeltaTime(clock.m_DeltaTime);
    // From weight 0 the first frame gives 0.2 and k = 0.2 / 0.2 = 1, so the old smoothed value
    // drops out. The second gives 0.36 and k of about 0.56; k then sinks towards 0.2 as the weight
    // nears 1.
    clock.m_SmoothingWeight = clock.m_SmoothingWeight * kSmoothingWeightDecay + kSmoothingFactor;
    const float k = kSmoothingFactor / clock.m_SmoothingWeight;
    clock.m_SmoothDeltaTime = k * clock.m_DeltaTime + (1.0f - k) * clock.m_SmoothDeltaTime;
}
} // namespace

void SetElapsedTimeSource(ElapsedTimeSource* source)
{
    // Zero times are readings of the source, so a manager already running needs ResetTime after a
    // change of source.
    gElapsedTimeSource = source != nullptr ? source : MonotonicSecondsSinceFirstCall;
}

double GetElapsedTimeFromSource()
{
    return gElapsedTimeSource();
}

float CalcInvDeltaTime(float x)
{
    // 0.02 gives 50. A time scale of 0 makes the frame's delta 0, and the answer is then 1 instead
    // of infinity.
    return x > kMinimumFrameAdvance ? 1.0f / x : 1.0f;
}

TimeManager::TimeManager(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode)
{
    m_FixedTime = TimeHolder{};
    m_DynamicTime = TimeHolder{};
    // Has to be set before ResetTime, which divides by the fixed delta and does not set it.
    m_FixedTime.m_DeltaTime = kNominalStep;
    m_FixedTime.m_SmoothDeltaTime = kNominalStep;
    m_TimeScale = 1.0f;
    m_MaximumTimestep = kDefaultMaximumTimestep;
    m_IsInFixedStep = false;
    ResetTime();
}

TimeManager::~TimeManager() = default;

void TimeManager::SetTime(double time)
{
    m_DynamicTime.m_LastFrameTime = m_DynamicTime.m_CurFrameTime;
    m_DynamicTime.m_CurFrameTime = time;
    m_DynamicTime.m_DeltaTime = float(time - m_DynamicTime.m_LastFrameTime);
    UpdateDerivedValues(m_DynamicTime);
    // Copied only after the derived values are computed, since readers see this copy and not
    // m_DynamicTime.
    m_ActiveTime = m_DynamicTime;
    // Re-bases so that the next frame's elapsed time counts from now, whatever time was set. If 2
    // s passed but the clock moved from 10 to 10.33, the other 1.67 s are gone for good.
    m_ZeroTime = GetElapsedTimeFromSource() - m_DynamicTime.m_CurFrameTime;
}

void TimeManager::Update()
{
    ++m_FrameCount;
    ++m_RenderFrameCount;

    // The first frame after a reset or level load leaves the clocks as they are. The pause flag,
    // set along with this one, makes the following frame a nominal step.
    if (m_FirstFrameAfterReset)
    {
        m_FirstFrameAfterReset = false;
        return;
    }

    if (m_FirstFrameAfterPause)
    {
        m_FirstFrameAfterPause = false;
        SetTime(m_DynamicTime.m_CurFrameTime + double(m_TimeScale * kNominalStep));
        // The nominal step is no measurement, so smoothing starts again with the next real delta.
        // SetTime has already copied the clock, so the active copy needs the same change.
        m_DynamicTime.m_SmoothingWeight = 0.0f;
        m_ActiveTime.m_SmoothingWeight = 0.0f;
        return;
    }

    const double now = GetElapsedTimeFromSource();
    const double realtime = now - m_RealZeroTime;
    m_UnscaledDeltaTime = realtime - m_Realtime;
    m_Realtime = realtime;

    const double time = now - m_ZeroTime;
    const double elapsed = time - m_DynamicTime.m_CurFrameTime;
    const double current = m_DynamicTime.m_CurFrameTime;

    // Clamped or scaled advances re-base the zero time (inside SetTime), so
    // the real time taken away is not made up by later frames.
    if (elapsed > double(m_MaximumTimestep))
    {
        // The limit applies to real time before scaling: with a maximum of 0.333 and a scale of 2,
        // a 5 s stall advances the game by 0.667 s.
        SetTime(current + double(m_MaximumTimestep * m_TimeScale));
    }
    else if (elapsed < double(kMinimumFrameAdvance))
    {
        SetTime(current + double(m_TimeScale * kMinimumFrameAdvance));
    }
    else if (std::fabs(m_TimeScale - 1.0f) < kScaleIsOneTolerance)
    {
        // At scale 1 the zero time stays put, so game time follows the source without drift.
        // SetTime reads the source a second time and would lose the moment between the two
        // readings.
        m_DynamicTime.m_LastFrameTime = current;
        m_DynamicTime.m_CurFrameTime = time;
        m_DynamicTime.m_DeltaTime = float(elapsed);
        UpdateDerivedValues(m_DynamicTime);
        m_ActiveTime = m_DynamicTime;
    }
    else
    {
        SetTime(current + double(m_TimeScale * float(elapsed)));
    }
}

bool TimeManager::StepFixedTime()
{
    // With a step of 0.02 and game time 0.05 after a reset, the calls run steps at 0, 0.02 and
    // 0.04; the next would be 0.06, so the answer is false.
    const double next = m_FixedTime.m_CurFrameTime + double(m_FixedTime.m_DeltaTime);
    if (next <= m_DynamicTime.m_CurFrameTime || m_FirstFixedFrameAfterReset)
    {
        // The first step after a reset runs at fixed time 0.
        const bool advance = next <= m_DynamicTime.m_CurFrameTime && !m_FirstFixedFrameAfterReset;
        m_FixedTime.m_LastFrameTime = m_FixedTime.m_CurFrameTime;
        if (advance)
            m_FixedTime.m_CurFrameTime = next;
        // Replaces the game clock for readers until the call that answers false puts it back.
        // Stopping earlier would leave the fixed clock active after the steps.
        m_ActiveTime = m_FixedTime;
        m_IsInFixedStep = true;
        m_FirstFixedFrameAfterReset = false;
        return true;
    }

    m_ActiveTime = m_DynamicTime;
    m_IsInFixedStep = false;
    return false;
}

// Leaves the time scale, maximum step and fixed delta alone, as they are settings and not clock
// state.
void TimeManager::ResetTime()
{
    m_DynamicTime.m_CurFrameTime = 0.0;
    m_DynamicTime.m_LastFrameTime = 0.0;
    m_DynamicTime.m_DeltaTime = kNominalStep;
    m_DynamicTime.m_InvDeltaTime = 50.0f;
    // The 0 is never blended in: with weight 0, the first advance takes its own delta whole.
    m_DynamicTime.m_SmoothDeltaTime = 0.0f;
    m_DynamicTime.m_SmoothingWeight = 0.0f;

    m_FixedTime.m_CurFrameTime = 0.0;
    m_FixedTime.m_LastFrameTime = 0.0;
    m_FixedTime.m_InvDeltaTime = 1.0f / m_FixedTime.m_DeltaTime;

    m_ActiveTime = m_DynamicTime;

    m_FirstFrameAfterReset = true;
    m_FirstFrameAfterPause = true;
    m_FirstFixedFrameAfterReset = true;
    m_FrameCount = 0;
    m_RenderFrameCount = 0;

    m_ZeroTime = GetElapsedTimeFromSource();
    // Both zeros come from one reading, so game time and real time start together. Later only
    // m_ZeroTime moves, which keeps GetRealtime free of scaling and clamping.
    m_RealZeroTime = m_ZeroTime;

    m_LevelLoadOffset = 0.0;
    m_Realtime = 0.0;
    m_UnscaledDeltaTime = 0.0;
}

void TimeManager::DidFinishLoadingLevel()
{
    // Added to the current time by GetTimeSinceLevelLoad: a level that finishes at game time 12.5
    // stores -12.5 and starts counting at 0. Game time itself runs on.
    m_LevelLoadOffset = -m_DynamicTime.m_CurFrameTime;
    m_FirstFrameAfterReset = true;
    m_FirstFrameAfterPause = true;
}

void TimeManager::SetPause()
{
    m_FirstFrameAfterPause = true;
}

void TimeManager::SetTimeScale(float scale)
{
    // Written so that not-a-number fails the test too.
    if (scale >= 0.0f && scale <= kMaximumTimeScale)
        m_TimeScale = scale;
    else
        ErrorString("Time.timeScale is out of range. Needs to be between 0 and 100.");
}

void TimeManager::SetFixedDeltaTime(float value)
{
    value = ClampFixedTimestep(value);
    m_FixedTime.m_DeltaTime = value;
    m_FixedTime.m_SmoothDeltaTime = value;
    m_FixedTime.m_InvDeltaTime = 1.0f / value;
    // Keeps the maximum step at least one fixed step long: setting 0.5 with a maximum of 0.333
    // raises the maximum to 0.5.
    if (m_MaximumTimestep < value)
        m_MaximumTimestep = value;
}

double TimeManager::GetRealtime() const
{
    return GetElapsedTimeFromSource() - m_RealZeroTime;
}

void TimeManager::OnLoaded(int mode)
{
    Super::OnLoaded(mode);
    // Only the delta is stored, so the two values that follow from it are made again here.
    m_FixedTime.m_InvDeltaTime = 1.0f / m_FixedTime.m_DeltaTime;
    m_FixedTime.m_SmoothDeltaTime = m_FixedTime.m_DeltaTime;
}

void TimeManager::CheckConsistency()
{
    Super::CheckConsistency();
    // Comes first because the last test below compares the maximum step with this value.
    m_FixedTime.m_DeltaTime = ClampFixedTimestep(m_FixedTime.m_DeltaTime);
    // Stored settings are held to what a script may set: a huge or infinite
    // scale or maximum step makes the first frame's fixed steps endless, and
    // not-a-number stops every clock. Both tests are written so that
    // not-a-number fails them.
    if (!(m_TimeScale >= 0.0f && m_TimeScale <= kMaximumTimeScale))
    {
        ErrorString(FormatString("The stored time scale %g is out of range (0 to 100): the time scale is 1",
                                 m_TimeScale)
                        .c_str());
        m_TimeScale = 1.0f;
    }
    if (!(m_MaximumTimestep <= kMaximumFixedTimestep))
    {
        // Infinity or 50 becomes 10, while not-a-number, which gives no hint of size, becomes the
        // default of a third of a second.
        const float replacement =
            std::isnan(m_MaximumTimestep) ? kDefaultMaximumTimestep : kMaximumFixedTimestep;
        ErrorString(
            FormatString("The stored maximum allowed timestep %g is out of range (at most %g s): it is %g s",
                         m_MaximumTimestep, kMaximumFixedTimestep, replacement)
                .c_str());
        m_MaximumTimestep = replacement;
    }
    if (!(m_MaximumTimestep >= m_FixedTime.m_DeltaTime))
        m_MaximumTimestep = m_FixedTime.m_DeltaTime;
}

template <class TransferFunction> void TimeManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_FixedTime.m_DeltaTime, "Fixed Timestep", kSettingMetaFlag);
    transfer.Transfer(m_MaximumTimestep, "Maximum Allowed Timestep", kSettingMetaFlag);
    // The names are the keys of stored settings; changing one would leave existing data unread.
    transfer.Transfer(m_TimeScale, "m_TimeScale", kSettingMetaFlag);
}

namespace
{
double ReadCurTime()
{
    // Reads the active clock, so delayed calls see fixed time while a fixed step runs. Without a
    // manager the time is 0.
    const GameManager* manager = GetManagerPtrByIndex(kTimeManagerSlot);
    return manager != nullptr ? static_cast<const TimeManager*>(manager)->GetCurTime() : 0.0;
}

int ReadFrameCount()
{
    const GameManager* manager = GetManagerPtrByIndex(kTimeManagerSlot);
    return manager != nullptr ? static_cast<const TimeManager*>(manager)->GetFrameCount() : 0;
}

const DelayedCallClock kDelayedCallClock = {ReadCurTime, ReadFrameCount};
} // namespace

void TimeManager::InitializeClass()
{
    SetDelayedCallClock(&kDelayedCallClock);
}

void TimeManager::CleanupClass()
{
    SetDelayedCallClock(nullptr);
}

IMPLEMENT_OBJECT_CLASS(TimeManager, &TimeManager::InitializeClass, nullptr, &TimeManager::CleanupClass)

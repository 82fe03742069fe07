#include "Runtime/Animation/AnimationState.h"

#include <cmath>
#include <limits>

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationEvent.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ScriptingUtility.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
const float kInfinity = std::numeric_limits<float>::infinity();
// The single-precision value with bits 0x38D1ECC8: just above the 0.0001
// sampling threshold.
const float kLastFrameWeight = 0.000100100005f;

// Which half-cycle of a ping-pong a time lies in.
int HalfCycle(double time, float start, float length)
{
    const float cycles = float((time - start) / length);
    return cycles >= 0.0f ? int(cycles) : int(cycles - 0.99999994f);
}

// The managed state wrapper keeps the native pointer in the field of its
// base class.
void ClearWrapperPointer(MonoObject* wrapper)
{
    for (MonoClass* klass = mono_object_get_class(wrapper); klass != nullptr; klass = mono_class_get_parent(klass))
    {
        if (MonoClassField* field = mono_class_get_field_from_name(klass, "m_Ptr"))
        {
            void* zero = nullptr;
            mono_field_set_value(wrapper, field, &zero);
            return;
        }
    }
}
} // namespace

AnimationState::AnimationState()
    : m_ScriptHandle(0), m_Curves(nullptr), m_Weight(0.0f), m_WrappedTime(0.0f), m_Time(0.0), m_LastGlobalTime(0.0),
      m_Layer(0), m_Speed(1.0f), m_EffectiveSpeed(1.0f), m_StopTime(kInfinity), m_FadeOutLength(0.0f),
      m_FadeTarget(0.0f), m_Flags(0), m_EventIndex(-1), m_DirtyBits(0), m_WrapMode(0), m_BlendMode(0),
      m_FadeSpeed(0.0f), m_SavedWrappedTime(0.0f), m_SavedWeight(0.0f), m_Range(0.0f, 1.0f), m_Clip(nullptr),
      m_ClipNode(this), m_CurveCount(0)
{
}

AnimationState::~AnimationState()
{
    Cleanup();
}

void AnimationState::Init(const std::string& name, AnimationClip* clip, double globalTime, int wrapMode,
                          bool isClone)
{
    SetFlag(kIsClone, isClone);
    m_Clip = clip;
    if (clip != nullptr)
    {
        m_Range = clip->GetRange();
        clip->GetAnimationStates().push_back(m_ClipNode);
        m_Name = name;
        SetFlag(kHasEvents, clip->HasAnimationEvents());
    }
    m_BlendMode = 0;
    m_Weight = 0.0f;
    m_WrappedTime = 0.0f;
    m_FadeOutLength = 0.0f;
    m_EventIndex = -1;
    m_Time = 0.0;
    m_LastGlobalTime = globalTime;
    m_Layer = 0;
    m_Speed = 1.0f;
    m_EffectiveSpeed = 1.0f;
    SetFlag(kFading | kEnabled | kStopWhenFaded | kAutoCleanup | kFadeOutStarted | kDestroyPending, false);
    SetEventSearch(kEventSearchNeeded);
    SetWrapMode(wrapMode);
    m_Time = 0.0;
    m_WrappedTime = WrapTime(0.0f, m_Range, m_WrapMode);
    SetEventSearch(kEventSearchNeeded);
    m_DirtyBits = kRebuildCurves | kResortStates;
}

void AnimationState::Cleanup()
{
    m_Clip = nullptr;
    m_Name.clear();
    ReleaseCurves();
    m_ClipNode.RemoveFromList();
    m_ParentName.clear();
    ReleaseScriptWrapper();
}

void AnimationState::ReleaseScriptWrapper()
{
    if (m_ScriptHandle == 0)
        return;
    if (MonoObject* wrapper = GetScriptingGCHandleTarget(m_ScriptHandle))
        ClearWrapperPointer(wrapper);
    FreeScriptingGCHandle(m_ScriptHandle);
    m_ScriptHandle = 0;
}

float AnimationState::WrapTime(float t, std::pair<float, float> range, int wrapMode)
{
    const float start = range.first;
    const float end = range.second;
    if (t >= start && t < end)
        return t;
    if (wrapMode == kWrapClampOnce || wrapMode == kWrapClampForever)
        return t >= end ? end : start;
    const float length = end - start;
    if (wrapMode == kWrapLoop)
        return start + (t - start) - length * std::floor((t - start) / length);
    if (wrapMode == kWrapPingPong)
        return start +
               (length - std::fabs((t - start) - 2.0f * length * std::floor((t - start) / (2.0f * length)) - length));
    return t;
}

void AnimationState::SetTime(double time)
{
    m_Time = time;
    m_WrappedTime = WrapTime(float(time), m_Range, m_WrapMode);
    SetEventSearch(kEventSearchNeeded);
}

void AnimationState::SetWrapMode(int mode)
{
    m_WrapMode = mode;
    m_WrappedTime = WrapTime(float(m_Time), m_Range, mode);
    if (mode > kWrapClampOnce)
        m_StopTime = m_Speed >= 0.0f ? kInfinity : -kInfinity;
    else
        m_StopTime = m_Speed >= 0.0f ? m_Range.second : m_Range.first;
}

double GetAnimationFrameTime()
{
    GameManager* manager = GetManagerPtrByIndex(kTimeManagerSlot);
    return manager != nullptr ? static_cast<TimeManager*>(manager)->GetCurTime() : 0.0;
}

void AnimationState::SetEnabled(bool enabled)
{
    if (enabled && !IsEnabled())
        m_LastGlobalTime = GetAnimationFrameTime();
    SetFlag(kEnabled, enabled);
}

void AnimationState::Stop()
{
    if (IsEnabled() && HasFlag(kAutoCleanup))
        SetFlag(kDestroyPending, true);
    SetFlag(kEnabled, false);
    m_Time = 0.0;
    m_WrappedTime = WrapTime(0.0f, m_Range, m_WrapMode);
    SetFlag(kFading | kStopWhenFaded, false);
    SetEventSearch(kEventSearchNeeded);
}

void AnimationState::SetupFade(float target, float length, bool stopWhenFaded)
{
    float speed = double(length) > 0.001 ? (target - m_Weight) / length : (target - m_Weight) * 100000.0f;
    // A running fade to the same target that is already faster is kept.
    const bool keepRunning = IsFading() && std::fabs(m_FadeTarget - target) < 0.0001f &&
                             std::fabs(m_FadeSpeed) > std::fabs(speed);
    if (!keepRunning)
        m_FadeSpeed = speed;
    if (std::fabs(m_FadeSpeed) < 0.0001f)
        m_FadeSpeed = 100000.0f;
    m_FadeTarget = target;
    SetFlag(kFadeOutStarted, false);
    SetFlag(kFading, true);
    SetFlag(kStopWhenFaded, stopWhenFaded);
}

void AnimationState::SetWeightImmediate(float weight, bool stopWhenFaded)
{
    m_Weight = weight;
    SetFlag(kFading | kFadeOutStarted, false);
    SetFlag(kStopWhenFaded, stopWhenFaded);
}

bool AnimationState::UpdateFading(float dt, bool instant)
{
    m_Weight += m_FadeSpeed * dt;
    const bool ended =
        instant || (m_FadeSpeed > 0.0f && m_Weight > m_FadeTarget) || (m_FadeSpeed <= 0.0f && m_Weight < m_FadeTarget);
    if (!ended)
        return false;
    m_Weight = m_FadeTarget;
    SetFlag(kFading | kFadeOutStarted, false);
    if (!HasFlag(kStopWhenFaded))
        return false;
    m_SavedWrappedTime = m_WrappedTime;
    Stop();
    return true;
}

bool AnimationState::UpdateAutoFadeOut(float dt)
{
    if (!HasFlag(kFadeOutStarted) && (m_WrapMode == kWrapDefault || m_WrapMode == kWrapClampOnce))
    {
        const float overshoot = m_Speed >= 0.0f ? float(m_Time - (double(m_StopTime) - m_FadeOutLength))
                                                : float((double(m_StopTime) + m_FadeOutLength) - m_Time);
        if (overshoot > 0.0f)
        {
            SetupFade(0.0f, m_FadeOutLength, true);
            SetFlag(kFadeOutStarted, true);
            // The fade began overshoot seconds ago, inside this update's
            // step: only that part of the step fades.
            return UpdateFading(overshoot, m_FadeOutLength == 0.0f);
        }
    }
    if (IsFading())
        return UpdateFading(dt, false);
    return false;
}

int AnimationState::GetEventCount() const
{
    return m_Clip != nullptr ? int(m_Clip->GetEvents().size()) : 0;
}

float AnimationState::GetEventTime(int index) const
{
    return m_Clip->GetEvents()[index].time;
}

bool AnimationState::FireEvents(float to, bool forward, Ardyn::Component& context, float b, double c, bool reverse)
{
    const float from = m_WrappedTime;
    if (GetEventSearch() == kEventSearchNeeded)
    {
        const int count = GetEventCount();
        int found = -1;
        if (forward)
        {
            for (int i = 0; i < count && found < 0; ++i)
                if (GetEventTime(i) >= from)
                    found = i;
        }
        else
        {
            for (int i = count - 1; i >= 0 && found < 0; --i)
                if (GetEventTime(i) <= from)
                    found = i;
        }
        if (found >= 0)
        {
            m_EventIndex = found;
            SetEventSearch(0);
        }
        else
            SetEventSearch(kEventNothingFound);
    }
    if (GetEventSearch() == kEventNothingFound)
        return true;
    const int step = forward ? 1 : -1;
    while (m_EventIndex >= 0 && m_EventIndex < GetEventCount())
    {
        const float eventTime = GetEventTime(m_EventIndex);
        if ((forward && eventTime > to) || (!forward && eventTime < to))
            break;
        const bool speedWasForward = m_EffectiveSpeed >= 0.0f;
        SetEventSearch(0);
        // A copy: the handler may add events to the clip.
        AnimationEvent event = m_Clip->GetEvents()[m_EventIndex];
        FireEvent(event, this, context);
        // The handler removed the clip, or asked for this state to go.
        if (m_Clip == nullptr || HasFlag(kDestroyPending))
            return false;
        if (GetEventSearch() != kEventSearchNeeded)
        {
            m_EventIndex += step;
            continue;
        }
        // The handler moved the state: the firing of this update ends here.
        if (speedWasForward != (m_EffectiveSpeed >= 0.0f) && m_WrappedTime == from)
        {
            m_Time = reverse ? c - (eventTime - b) : c + (eventTime - b);
            m_WrappedTime = eventTime;
            if (m_EffectiveSpeed != 0.0f)
            {
                m_EventIndex -= step;
                SetEventSearch(0);
            }
            else
                SetEventSearch(kEventIndexKept);
        }
        return false;
    }
    return true;
}

void AnimationState::FirePingPongEvents(double previousTime, float wrapped, Ardyn::Component& context)
{
    const float start = m_Range.first;
    const float end = m_Range.second;
    const float length = end - start;
    const bool speedForward = m_EffectiveSpeed >= 0.0f;
    const int previousHalf = HalfCycle(previousTime, start, length);
    const int half = HalfCycle(m_Time, start, length);
    const bool odd = (half & 1) != 0;
    const bool insideForward = speedForward != odd;
    if (previousHalf == half)
    {
        FireEvents(wrapped, insideForward, context, start, m_Time - (wrapped - start), false);
        return;
    }
    const int count = GetEventCount();
    if (insideForward)
    {
        // Bounced at the start.
        const double c = speedForward ? m_Time - (wrapped - start) : m_Time + (wrapped - start);
        if (FireEvents(start, false, context, start, c, speedForward))
        {
            m_EventIndex = count > 0 && GetEventTime(0) == start ? 1 : 0;
            SetEventSearch(0);
            FireEvents(wrapped, true, context, end, c, !speedForward);
        }
    }
    else
    {
        // Bounced at the end.
        const double c = speedForward ? m_Time - (end - wrapped) : m_Time + (end - wrapped);
        if (FireEvents(end, true, context, end, c, !speedForward))
        {
            m_EventIndex = count > 0 && GetEventTime(count - 1) == end ? count - 2 : count - 1;
            SetEventSearch(0);
            FireEvents(wrapped, false, context, start, c, speedForward);
        }
    }
}

bool AnimationState::UpdateTime(double globalTime, Ardyn::Component& context)
{
    const float dt = float(globalTime - m_LastGlobalTime);
    m_LastGlobalTime = globalTime;
    const float step = dt * m_EffectiveSpeed;
    if (step != 0.0f)
    {
        const double previousTime = m_Time;
        m_Time += step;
        const float before = m_WrappedTime;
        const float candidate = before + step;
        const bool events = HasFlag(kHasEvents);
        const bool forward = m_EffectiveSpeed >= 0.0f;
        const float start = m_Range.first;
        const float end = m_Range.second;
        const float length = end - start;
        float wrapped = candidate;
        switch (m_WrapMode)
        {
        case kWrapDefault:
            if (events)
                FireEvents(candidate, forward, context, start, start, false);
            break;
        case kWrapClampOnce:
        case kWrapClampForever:
            wrapped = m_Time < start ? start : (m_Time > end ? end : float(m_Time));
            if (events)
                FireEvents(float(m_Time), forward, context, start, start, false);
            break;
        case kWrapLoop:
            if (candidate >= start && candidate < end)
            {
                if (events)
                    FireEvents(candidate, forward, context, start, m_Time - (candidate - start), false);
                break;
            }
            wrapped = float(start + (m_Time - start) - length * std::floor((m_Time - start) / length));
            if (!events)
                break;
            if (candidate >= end)
            {
                const double c1 = m_Time - (wrapped - start) - length;
                if (FireEvents(end, forward, context, start, c1, false))
                {
                    m_EventIndex = 0;
                    SetEventSearch(0);
                    FireEvents(wrapped, forward, context, start, c1 + length, false);
                }
            }
            else
            {
                const double c1 = m_Time + (end - wrapped);
                if (FireEvents(start, forward, context, start, c1, false))
                {
                    m_EventIndex = GetEventCount() - 1;
                    SetEventSearch(0);
                    FireEvents(wrapped, forward, context, start, c1 - length, false);
                }
            }
            break;
        case kWrapPingPong:
            wrapped = start + (length - std::fabs(float(m_Time - start) -
                                                  2.0f * length * std::floor(float(m_Time - start) / (2.0f * length)) -
                                                  length));
            if (events)
                FirePingPongEvents(previousTime, wrapped, context);
            break;
        default:
            LogMessage("Unknown wrapMode", 0, __FILE__, __LINE__, kLogModeError, 0, 0);
            break;
        }
        // A handler that set the time keeps it.
        if (m_WrappedTime == before)
            m_WrappedTime = wrapped;
    }
    return UpdateAutoFadeOut(dt);
}

void AnimationState::AllocateCurves(int count)
{
    ReleaseCurves();
    m_CurveCount = count;
    if (count > 0)
    {
        m_Curves = static_cast<Curve*>(ARDYN_MALLOC(kMemAnimationId, sizeof(Curve) * size_t(count)));
        for (int i = 0; i < count; ++i)
            m_Curves[i] = nullptr;
    }
    SetFlag(kOwnsCurves, true);
}

void AnimationState::ReleaseCurves()
{
    if (HasFlag(kOwnsCurves) && m_Curves != nullptr)
        ARDYN_FREE(kMemAnimationId, m_Curves);
    m_Curves = nullptr;
    m_CurveCount = 0;
    SetFlag(kOwnsCurves, false);
}

void AnimationState::CopyCurves(const AnimationState& source)
{
    AllocateCurves(source.m_CurveCount);
    for (int i = 0; i < m_CurveCount; ++i)
        m_Curves[i] = source.m_Curves[i];
}

void AnimationState::ShowLastFrame()
{
    std::swap(m_WrappedTime, m_SavedWrappedTime);
    m_SavedWeight = m_Weight;
    m_Weight = kLastFrameWeight;
    SetFlag(kEnabled, true);
}

void AnimationState::RestoreAfterLastFrame()
{
    std::swap(m_WrappedTime, m_SavedWrappedTime);
    m_Weight = m_SavedWeight;
    SetFlag(kEnabled, false);
}

void AnimationState::OnClipModified(AnimationClip* clip, List<AnimationState>& states)
{
    for (ListNode<AnimationState>* node = states.front(); node != nullptr && node != states.end();
         node = node->GetNext())
    {
        AnimationState& state = *node->GetOwner();
        if (clip != nullptr)
        {
            state.m_Range = clip->GetRange();
            state.SetFlag(kHasEvents, clip->HasAnimationEvents());
        }
        else
        {
            state.m_Clip = nullptr;
            state.SetFlag(kHasEvents, false);
        }
        state.m_DirtyBits |= kRebuildCurves;
    }
    if (clip == nullptr)
        states.clear();
}

void InstallAnimationClipHook()
{
    AnimationClip::SetDidModifyClipCallback(&AnimationState::OnClipModified);
}

void RemoveAnimationClipHook()
{
    AnimationClip::SetDidModifyClipCallback(nullptr);
}

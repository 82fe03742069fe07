#pragma once

// One playable instance of a clip inside an Animation component: playback
// time and its wrapping, the weight with its fades, layer, blend mode, the
// enabled flag and the position in the clip's event list. The component
// creates, plays, stops and deletes states; its update advances and blends
// them. Main thread only; event handlers run inside UpdateTime.

#include <cstdint>
#include <string>
#include <utility>

#include "Runtime/Objects/ListNode.h"

class AnimationClip;
namespace Ardyn
{
class Component;
}

class AnimationState
{
public:
    enum Flags
    {
        kFading = 0x1,
        kEnabled = 0x2,
        kStopWhenFaded = 0x4,
        kAutoCleanup = 0x8,
        kOwnsCurves = 0x10,
        kFadeOutStarted = 0x20,
        kDestroyPending = 0x40,
        kHasEvents = 0x80,
        kIsClone = 0x100,
        kEventSearchMask = 0x600,
        kEventSearchNeeded = 0x200,
        kEventNothingFound = 0x400,
        kEventIndexKept = 0x600
    };
    enum DirtyBits
    {
        kRebuildCurves = 1,
        kResortStates = 2
    };
    enum WrapMode
    {
        kWrapDefault = 0,
        kWrapClampOnce = 1,
        kWrapLoop = 2,
        kWrapPingPong = 4,
        kWrapClampForever = 8
    };
    // Entry i is the clip curve (rotation, position, scale or float record's
    // curve) that drives curve target i, or null.
    typedef void* Curve;

    AnimationState();
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    void Init(const std::string& name, AnimationClip* clip, double globalTime, int wrapMode, bool isClone);
    void Cleanup();

    // t mapped into [start, end] by the wrap mode.
    static float WrapTime(float t, std::pair<float, float> range, int wrapMode);

    void SetTime(double time);
    void SetWrapMode(int mode);
    void SetEnabled(bool enabled);
    void Stop();
    void SetupFade(float target, float length, bool stopWhenFaded);
    void SetWeightImmediate(float weight, bool stopWhenFaded);
    void SetFadeOutLength(float length) { m_FadeOutLength = length; }
    // Advances to globalTime, firing events on context; true when the state
    // stopped at the end of a stop-when-faded fade.
    bool UpdateTime(double globalTime, Ardyn::Component& context);

    void AllocateCurves(int count);
    void ReleaseCurves();
    // A table of its own with the source's entries: a queued clone outlives
    // its source when the source's clip is removed.
    void CopyCurves(const AnimationState& source);
    Curve* GetCurves() const { return m_Curves; }

    // Shows the pose it had when it stopped once more, at a weight just
    // above the sampling threshold; RestoreAfterLastFrame undoes it.
    void ShowLastFrame();
    void RestoreAfterLastFrame();

    // The managed wrapper's GC handle; released (and the wrapper's native
    // pointer cleared) at cleanup.
    void SetScriptWrapperHandle(uint32_t handle) { m_ScriptHandle = handle; }
    uint32_t GetScriptWrapperHandle() const { return m_ScriptHandle; }
    void ReleaseScriptWrapper();

    // The did-modify-clip hook: states re-read the clip's range and events,
    // or lose the clip when it goes away (null).
    static void OnClipModified(AnimationClip* clip, List<AnimationState>& states);

    float GetWeight() const { return m_Weight; }
    void SetWeight(float weight) { m_Weight = weight; }
    float GetWrappedTime() const { return m_WrappedTime; }
    double GetTime() const { return m_Time; }
    int GetLayer() const { return m_Layer; }
    void SetLayer(int layer) { m_Layer = layer; }
    float GetSpeed() const { return m_Speed; }
    void SetSpeed(float speed) { m_Speed = speed; m_EffectiveSpeed = speed; }
    float GetEffectiveSpeed() const { return m_EffectiveSpeed; }
    void SetEffectiveSpeed(float speed) { m_EffectiveSpeed = speed; }
    float GetStopTime() const { return m_StopTime; }
    float GetFadeOutLength() const { return m_FadeOutLength; }
    float GetFadeTarget() const { return m_FadeTarget; }
    float GetFadeSpeed() const { return m_FadeSpeed; }
    int GetWrapMode() const { return m_WrapMode; }
    int GetBlendMode() const { return m_BlendMode; }
    void SetBlendMode(int mode) { m_BlendMode = mode; }
    int GetEventIndex() const { return m_EventIndex; }
    std::pair<float, float> GetRange() const { return m_Range; }
    AnimationClip* GetClip() const { return m_Clip; }
    const std::string& GetName() const { return m_Name; }
    const std::string& GetParentName() const { return m_ParentName; }
    void SetParentName(const std::string& name) { m_ParentName = name; }

    bool IsEnabled() const { return (m_Flags & kEnabled) != 0; }
    bool IsFading() const { return (m_Flags & kFading) != 0; }
    bool IsClone() const { return (m_Flags & kIsClone) != 0; }
    bool HasFlag(uint32_t flag) const { return (m_Flags & flag) != 0; }
    void SetFlag(uint32_t flag, bool on) { m_Flags = uint16_t(on ? (m_Flags | flag) : (m_Flags & ~flag)); }
    uint32_t GetFlags() const { return m_Flags; }

    int GetDirtyBits() const { return m_DirtyBits; }
    void SetDirtyBits(int bits) { m_DirtyBits = bits; }

private:
    bool UpdateFading(float dt, bool instant);
    bool UpdateAutoFadeOut(float dt);
    // Fires the events between the wrapped time and to; false when a
    // handler moved the state (the firing of this update ends there).
    bool FireEvents(float to, bool forward, Ardyn::Component& context, float b, double c, bool reverse);
    void FirePingPongEvents(double previousTime, float newWrappedTime, Ardyn::Component& context);
    void SetEventSearch(uint32_t state) { m_Flags = uint16_t((m_Flags & ~kEventSearchMask) | state); }
    uint32_t GetEventSearch() const { return m_Flags & kEventSearchMask; }
    int GetEventCount() const;
    float GetEventTime(int index) const;

    uint32_t m_ScriptHandle;
    Curve* m_Curves;
    float m_Weight;
    float m_WrappedTime;
    double m_Time;
    double m_LastGlobalTime;
    int m_Layer;
    float m_Speed;
    float m_EffectiveSpeed;
    float m_StopTime;
    float m_FadeOutLength;
    float m_FadeTarget;
    uint16_t m_Flags;
    int m_EventIndex;
    int m_DirtyBits;
    int m_WrapMode;
    int m_BlendMode;
    float m_FadeSpeed;
    float m_SavedWrappedTime;
    float m_SavedWeight;
    std::pair<float, float> m_Range;
    AnimationClip* m_Clip;
    ListNode<AnimationState> m_ClipNode;
    std::string m_Name;
    std::string m_ParentName;
    int m_CurveCount;
};

// The frame time the states and components start from; 0 while there is
// no time manager (a file read outside the player).
double GetAnimationFrameTime();

// Installs (and removes) AnimationState::OnClipModified as the clips'
// did-modify-clip hook.
void InstallAnimationClipHook();
void RemoveAnimationClipHook();

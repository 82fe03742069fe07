#pragma once

// The asset that holds keyframed animation. For the legacy Animation
// component it carries curves by kind, a sample rate, a wrap mode, local
// bounds and a time-sorted list of events; for the animator it carries a
// muscle clip (in its own chained allocator) and a binding table. Every
// change reaches its users through "OnDidModifyMotion" and the states that
// play it through the did-modify-clip hook.

#include <utility>
#include <vector>

#include "Runtime/Animation/AnimationCurves.h"
#include "Runtime/Animation/AnimationEvent.h"
#include "Runtime/Player/ModuleInterfaces/GenericBinding.h"
#include "Runtime/Animation/Motion.h"
#include "Runtime/Animator/movanta/memory.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Objects/ListNode.h"

class AnimationState;
namespace Ardyn
{
class Component;
}
using Ardyn::Component;
namespace movanta
{
namespace animation
{
struct ClipMuscleConstant;
}
} // namespace movanta

class AnimationClip : public Motion
{
    DECLARE_OBJECT_CLASS(AnimationClip, Motion)

public:
    enum AnimationType
    {
        kLegacy = 1,
        kGeneric = 2,
        kHumanoid = 3
    };

    typedef List<AnimationState> AnimationStateList;
    typedef void DidModifyClipCallback(AnimationClip* clip, AnimationStateList& states);
    typedef std::vector<QuaternionCurve> QuaternionCurves;
    typedef std::vector<Vector3Curve> Vector3Curves;
    typedef std::vector<FloatCurve> FloatCurves;
    typedef std::vector<PPtrCurve> PPtrCurves;
    typedef std::vector<AnimationEvent> Events;

    AnimationClip(MemoryLabel label, ObjectCreationMode mode);

    static void InitializeClass();

    void OnLoaded(int mode) override;
    void CheckConsistency() override;

    // (start, stop) of the curves and events; (0, 1) without keys.
    std::pair<float, float> GetRange();
    float GetLength();

    // Adds, replaces (curve given) or removes (null) a curve of the clip.
    void SetCurve(const std::string& path, int classID, PPtr<MonoScript> script, const std::string& attribute,
                  const AnimationCurve* curve);
    void ClearCurves();
    // Every rotation curve's keys into one hemisphere, slopes smoothed; the
    // states are told, the users are not.
    void EnsureQuaternionContinuity();
    // Inserts before the events of the same time.
    void AddEvent(const AnimationEvent& event);
    // Tells users and states of a change; clearAnimatorData drops the muscle
    // clip and the binding table.
    void ClipWasModified(bool clearAnimatorData = false);

    bool HasAnimationEvents() const { return !m_Events.empty(); }
    // Fires the events in the window (from, to] (an event at exactly 0 too
    // when from is 0); from > to is a window that wrapped from the end back
    // to the start: (from, end], then [start, to).
    void FireAnimationEvents(float from, float to, Component& component);

    float GetSampleRate() const { return m_SampleRate; }
    // Keeps the cached range.
    void SetSampleRate(float rate) { m_SampleRate = rate; }
    int GetWrapMode() const { return m_WrapMode; }
    void SetWrapMode(int mode) { m_WrapMode = mode; }
    AABB GetBounds() const { return m_Bounds; }
    void SetBounds(const AABB& bounds) { m_Bounds = bounds; }
    bool GetCompressed() const { return m_Compressed; }
    void SetCompressed(bool compressed) { m_Compressed = compressed; }
    int GetAnimationType() const { return m_AnimationType; }
    void SetAnimationType(int type) { m_AnimationType = type; }
    bool IsAnimatorMotion() const { return m_AnimationType == kGeneric || m_AnimationType == kHumanoid; }

    // The muscle clip when both it and its stored size exist.
    movanta::animation::ClipMuscleConstant* GetRuntimeAsset();
    movanta::animation::ClipMuscleConstant* GetMuscleClip() { return m_MuscleClip; }
    uint32_t GetMuscleClipSize() const { return m_MuscleClipSize; }
    movanta::memory::ChainedAllocator& GetMuscleClipAllocator() { return m_MuscleClipAllocator; }
    void SetMuscleClipSize(uint32_t size) { m_MuscleClipSize = size; }
    // The muscle clip, made with its defaults first when there is none.
    movanta::animation::ClipMuscleConstant& GetOrCreateMuscleClip();

    QuaternionCurves& GetRotationCurves() { return m_RotationCurves; }
    Vector3Curves& GetPositionCurves() { return m_PositionCurves; }
    Vector3Curves& GetScaleCurves() { return m_ScaleCurves; }
    FloatCurves& GetFloatCurves() { return m_FloatCurves; }
    PPtrCurves& GetPPtrCurves() { return m_PPtrCurves; }
    const Events& GetEvents() const { return m_Events; }
    AnimationClipBindingConstant& GetBindingConstant() { return m_ClipBindingConstant; }
    AnimationStateList& GetAnimationStates() { return m_AnimationStates; }

    // The clip's writer packs the rotation curves; the reader unpacks them.
    void CompressRotationCurves(std::vector<struct CompressedAnimationCurve>& compressed);
    void DecompressRotationCurves(const std::vector<struct CompressedAnimationCurve>& compressed);

    static void SetDidModifyClipCallback(DidModifyClipCallback* callback);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

protected:
    ~AnimationClip() override;

private:
    void ClearAnimatorData();
    void CallDidModifyClip(AnimationClip* clip);
    template <class TransferFunction>
    void TransferRotationCurves(TransferFunction& transfer);
    template <class TransferFunction>
    void TransferMuscleClip(TransferFunction& transfer);

    movanta::memory::ChainedAllocator m_MuscleClipAllocator;
    AnimationStateList m_AnimationStates;
    float m_SampleRate;
    bool m_Compressed;
    bool m_UseHighQualityCurve;
    int m_WrapMode;
    QuaternionCurves m_RotationCurves;
    Vector3Curves m_PositionCurves;
    Vector3Curves m_ScaleCurves;
    FloatCurves m_FloatCurves;
    PPtrCurves m_PPtrCurves;
    Events m_Events;
    int m_AnimationType;
    movanta::animation::ClipMuscleConstant* m_MuscleClip;
    uint32_t m_MuscleClipSize;
    AnimationClipBindingConstant m_ClipBindingConstant;
    std::pair<float, float> m_CachedRange;
    AABB m_Bounds;
};

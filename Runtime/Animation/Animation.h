#pragma once

// The legacy animation component: one AnimationState per clip it may play,
// driven by name (play, cross-fade, blend, queue, stop, rewind, sample), and
// every frame or fixed step advanced and blended into the properties its
// clips' curves bind to. The AnimationManager updates the enlisted
// components. Main thread only.

#include <string>
#include <vector>

#include "Runtime/Animation/AnimationCurveBinding.h"
#include "Runtime/Core/dynamic_array.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/ListNode.h"
#include "Runtime/Objects/PPtr.h"

class AnimationClip;
class AnimationState;
class Transform;

class Animation : public Behaviour
{
    DECLARE_OBJECT_CLASS(Animation, Behaviour)

public:
    enum PlayMode
    {
        kStopSameLayer = 0,
        kQueueWithPlay = 1,
        kStopAll = 4
    };
    enum QueueMode
    {
        kCompleteOthers = 0,
        kPlayNow = 1
    };
    enum DirtyFlags
    {
        kRebuildCurves = 1,
        kResortStates = 2
    };
    enum
    {
        kMaxActiveStates = 32
    };
    // The first and last frame that mean "the whole clip".
    static constexpr int kWholeClipFirstFrame = -2147483647 - 1;
    static constexpr int kWholeClipLastFrame = 2147483647;

    struct QueuedAnimation
    {
        int playMode;
        float fadeLength;
        AnimationState* state;
    };
    typedef std::vector<PPtr<AnimationClip>> Clips;

    Animation(MemoryLabel label, ObjectCreationMode mode);

    static void InitializeClass();
    static void CleanupClass();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void OnLoaded(int mode) override;
    void Deactivate(int reason) override;
    void Enlist() override;
    void Delist() override;

    bool Play(const std::string& name, int playMode);
    bool PlayState(AnimationState& state, int playMode);
    void CrossFade(const std::string& name, float fadeLength, int playMode);
    void CrossFadeState(AnimationState& state, float fadeLength, int playMode, bool clearQueue);
    void Blend(const std::string& name, float targetWeight, float fadeLength);
    void BlendState(AnimationState& state, float targetWeight, float fadeLength);
    AnimationState* QueueCrossFade(const std::string& name, float fadeLength, int queueMode, int playMode);
    AnimationState* QueueCrossFadeState(AnimationState& state, float fadeLength, int queueMode, int playMode);
    void Stop();
    void StopNamed(const std::string& name);
    void Rewind();
    void RewindNamed(const std::string& name);
    void Sample();
    bool IsPlaying();
    bool IsPlayingNamed(const std::string& name);
    bool PlayDefaultAnimation(int playMode);

    AnimationState* GetState(const std::string& name);
    void BuildAnimationStates();
    int GetStateCount() const { return int(m_States.size()); }
    AnimationState* GetStateAtIndex(int index) const { return m_States[index]; }

    void AddClip(AnimationClip& clip, const std::string& newName, int firstFrame, int lastFrame, bool addLoopFrame);
    void RemoveClip(AnimationClip& clip);
    void RemoveClipNamed(const std::string& name);
    int GetClipCount() const { return int(m_Animations.size()); }
    const Clips& GetClips() const { return m_Animations; }
    void SetClips(const Clips& clips) { m_Animations = clips; }

    AnimationClip* GetClip() const;
    void SetClip(AnimationClip* clip);
    int GetWrapMode() const { return m_WrapMode; }
    void SetWrapMode(int mode);
    int GetCullingType() const { return m_CullingType; }
    void SetCullingType(int type);
    bool GetAnimatePhysics() const { return m_AnimatePhysics; }
    void SetAnimatePhysics(bool value);
    bool GetPlayAutomatically() const { return m_PlayAutomatically; }
    void SetPlayAutomatically(bool value) { m_PlayAutomatically = value; }
    bool IsVisible() const { return m_Visible; }
    void SetVisible(bool visible);
    // Adds a layer whose states keep in step (kept sorted, once each).
    void SyncLayer(int layer);

    // Advances to time and samples; the manager's per-frame call.
    void UpdateAnimation(double time);
    // Binds, sorts and blends without advancing time.
    void SampleInternal();
    void SyncLayerTime(int layer);

    ListNode<Animation>& GetManagerNode() { return m_ManagerNode; }
    const dynamic_array<CurveTarget>& GetCurveTargets() const { return m_CurveTargets; }
    const dynamic_array<Transform*>& GetAnimatedTransforms() const { return m_AnimatedTransforms; }
    int GetQueueLength() const { return int(m_Queue.size()); }
    int GetActiveStateCount() const { return m_ActiveStateCount; }
    bool IsUsingMaskedBlend() const { return m_UsedMaskedBlend; }

protected:
    ~Animation() override;

private:
    AnimationClip* ValidateLegacyClip(AnimationClip* clip);
    AnimationState* CloneAnimationState(AnimationState& state);
    bool IsInStateList(const AnimationState& state) const;
    bool Affected(const AnimationState& state, const AnimationState& target, int playMode) const;
    void LogNotFound(const std::string& name);
    void LogNotAttached(const AnimationState& state);
    void DeleteState(size_t index);
    // Removes the queue entries the predicate picks and deletes their clones.
    template <class Predicate> void DropQueued(Predicate dropped);
    void DeleteAllStates();
    void ReleaseCurveTargets();

    void RefreshRenderers();
    void ClearRenderers();
    void RecomputeVisibility();
    static void OnRendererEvent(void* userData, void* sender, int eventCode);

    void UpdateAnimationInternal(double time);
    void ProcessQueue();
    void GetQueuedTimeLeft(int layer, float& allLayers, float& onLayer) const;
    bool ValidateBoundCurves();
    void RebuildBoundCurves();
    void SortAnimationStates();
    bool UpdateActiveStates();
    void BlendMasked();
    void BlendGeneric();
    void BlendAdditive();
    void SendTransformChanged();

    int m_WrapMode;
    bool m_PlayAutomatically;
    bool m_AnimatePhysics;
    bool m_Visible;
    int m_CullingType;
    dynamic_array<Transform*> m_AnimatedTransforms;
    int m_TransformChangeMask;
    dynamic_array<Object*> m_WatchedRenderers;
    dynamic_array<CurveTarget> m_CurveTargets;
    dynamic_array<AnimationState*> m_States;
    AnimationState* m_ActiveStates[kMaxActiveStates];
    int m_ActiveStateCount;
    int m_DirtyFlags;
    ListNode<Animation> m_ManagerNode;
    std::vector<int> m_SyncedLayers;
    PPtr<AnimationClip> m_Animation;
    Clips m_Animations;
    dynamic_array<QueuedAnimation> m_Queue;
    // While an update or a sample walks the states, deletions only mark
    // them: an event handler must not free the state that is firing.
    int m_WalkDepth;
    bool m_UsedMaskedBlend;
};

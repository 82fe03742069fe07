/*
 * Plays legacy animation clips on a game object by turning the component's clip references into
 * AnimationState objects and steering their weights, fades and times. The states are built lazily
 * from m_Animations; the play, blend and queue calls then change them, and Sample runs when some
 * state carries weight. m_States owns the states while m_Queue only points at them, so no queue
 * entry may outlive its state. Changes are noted in m_DirtyFlags for later work. Enlist decides
 * from visibility, activity and the state list whether the AnimationManager holds the component.
 */
#include "Runtime/Animation/Animation.h"

#include <algorithm>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Animation/CurveUtilities.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/StringUtilities.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Runtime/Serialize/RenameTables.h"

namespace
{
double CurrentTime()
{
    return GetAnimationFrameTime();
}

// Queue entries, states and targets keep the Animation label; states are
// allocated one by one.
AnimationState* NewState()
{
    return ARDYN_NEW(AnimationState, kMemAnimationId)();
}

void FreeState(AnimationState* state)
{
    state->Cleanup();
    ARDYN_DELETE(state, kMemAnimationId);
}
} // namespace

Animation::Animation(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_WrapMode(0), m_PlayAutomatically(true), m_AnimatePhysics(false), m_Visible(false),
      m_CullingType(0), m_AnimatedTransforms(kMemAnimationId), m_TransformChangeMask(0),
      m_WatchedRenderers(kMemAnimationId), m_CurveTargets(label), m_States(kMemAnimationId), m_ActiveStates{},
      m_ActiveStateCount(0), m_DirtyFlags(0), m_ManagerNode(this), m_Queue(kMemAnimationId), m_WalkDepth(0),
      m_UsedMaskedBlend(false)
{
}

Animation::~Animation()
{
    // Each watched renderer holds this object as raw callback data, so the callbacks have to go
    // before the object does; a later visibility event would otherwise reach freed memory.
    ClearRenderers();
    DeleteAllStates();
    ReleaseCurveTargets();
    m_SyncedLayers.clear();
    m_ManagerNode.RemoveFromList();
    m_Queue.clear();
}

void Animation::InitializeClass()
{
    InstallAnimationClipHook();
    AnimationManager::Create();
    RegisterFieldRename("Animation", "m_PlayFixedFrameRate", "m_AnimatePhysics");
    RegisterFieldRename("Animation", "m_AnimateIfVisible", "m_AnimateOnlyIfVisible");
}

void Animation::CleanupClass()
{
    RemoveAnimationClipHook();
    AnimationManager::Destroy();
}

template <class TransferFunction>
void Animation::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Animation, "m_Animation", TransferMetaFlags(0x800));
    transfer.Transfer(m_Animations, "m_Animations", TransferMetaFlags(0x800));
    transfer.Transfer(m_WrapMode, "m_WrapMode");
    transfer.Transfer(m_PlayAutomatically, "m_PlayAutomatically", TransferMetaFlags(0x800));
    transfer.Transfer(m_AnimatePhysics, "m_AnimatePhysics");
    transfer.Align();
    transfer.Transfer(m_CullingType, "m_CullingType");
    if constexpr (TransferFunction::IsReading())
        if (m_CullingType == 2 || m_CullingType == 3)
            m_CullingType = 1;
}

AnimationClip* Animation::GetClip() const
{
    PPtr<AnimationClip> clip = m_Animation;
    return clip.Resolve();
}

void Animation::SetClip(AnimationClip* clip)
{
    m_Animation = PPtr<AnimationClip>(clip);
}

AnimationClip* Animation::ValidateLegacyClip(AnimationClip* clip)
{
    if (clip == nullptr)
        return nullptr;
    if (clip->GetAnimationType() == AnimationClip::kLegacy)
        return clip;
    LogMessage(FormatString("The AnimationClip '%s' used by the Animation component '%s' must be marked as Legacy.",
                            clip->GetName(), GetName()),
               0, __FILE__, __LINE__, kLogModeWarning, clip->GetInstanceID());
    return nullptr;
}

void Animation::LogNotFound(const std::string& name)
{
    LogMessage(FormatString("The animation state %s could not be played because it couldn't be found!\nPlease attach "
                            "an animation clip with the name '%s' or call this function only for existing animations.",
                            name.c_str(), name.c_str()),
               0, __FILE__, __LINE__, kLogModeError, GetInstanceID());
}

void Animation::LogNotAttached(const AnimationState& state)
{
    LogMessage(FormatString("The animation state %s could not be played because it is not attached to the animation "
                            "component!\nYou have to provide an animation state that is attached to the same "
                            "animation component.",
                            state.GetName().c_str()),
               0, __FILE__, __LINE__, kLogModeError, GetInstanceID());
}

// Outside a walk the state leaves the list and the queue and is freed at once. During one
// (m_WalkDepth above 0) it stays in m_States, so the walk's position and pointers remain valid;
// callers must not assume that the list has shrunk.
void Animation::DeleteState(size_t index)
{
    AnimationState* state = m_States[index];
    if (m_WalkDepth > 0)
    {
        // The walk deletes it; until then it neither plays nor fires.
        state->Stop();
        state->SetFlag(AnimationState::kDestroyPending, true);
        return;
    }
    m_States.erase(m_States.begin() + index);
    // Erasing entry i moves the next one into its place, so i steps back before the loop steps on.
    // At 0 the unsigned index wraps, and the increment brings it back to 0.
    for (size_t i = 0; i < m_Queue.size(); ++i)
        if (m_Queue[i].state == state)
            m_Queue.erase(m_Queue.begin() + i--);
    FreeState(state);
    m_ActiveStateCount = 0;
    m_DirtyFlags |= kResortStates;
}

void Animation::DeleteAllStates()
{
    for (AnimationState* state : m_States)
        FreeState(state);
    m_States.clear();
    m_Queue.clear();
    m_ActiveStateCount = 0;
}

void Animation::ReleaseCurveTargets()
{
    if (!m_CurveTargets.empty())
    {
        m_CurveTargets.clear();
        m_DirtyFlags |= kRebuildCurves;
    }
    m_ActiveStateCount = 0;
}

// Does nothing once a state exists, so it can be called before each lookup. Null references and
// non-legacy clips get no state; when no clip is usable the list stays empty and the next call
// tries again.
void Animation::BuildAnimationStates()
{
    if (!m_States.empty() || m_Animations.empty())
        return;
    DeleteAllStates();
    m_States.reserve(m_Animations.size());
    for (PPtr<AnimationClip>& reference : m_Animations)
    {
        AnimationClip* clip = ValidateLegacyClip(reference.Resolve());
        if (clip == nullptr)
            continue;
        AnimationState* state = NewState();
        m_States.push_back(state);
        // A clip's own wrap mode wins unless it is 0: with m_WrapMode 2, a clip of mode 0 gets 2
        // and a clip of mode 1 keeps 1.
        state->Init(clip->GetName(), clip, CurrentTime(), clip->GetWrapMode() != 0 ? clip->GetWrapMode() : m_WrapMode,
                    false);
    }
    if (m_CullingType == 1)
        RefreshRenderers();
    m_DirtyFlags |= kRebuildCurves;
    Enlist();
}

// Returns the first match. A state waiting for deletion is passed over, so a replacement that
// AddClip made during a walk is found instead.
AnimationState* Animation::GetState(const std::string& name)
{
    BuildAnimationStates();
    for (AnimationState* state : m_States)
        if (state->GetName() == name && !state->HasFlag(AnimationState::kDestroyPending))
            return state;
    return nullptr;
}

bool Animation::IsInStateList(const AnimationState& state) const
{
    return std::find(m_States.begin(), m_States.end(), &state) != m_States.end();
}

// kStopAll reaches across layers; without it a target on layer 1 leaves a state on layer 0 alone.
// The target shares its own layer, so CrossFadeState never skips it.
bool Animation::Affected(const AnimationState& state, const AnimationState& target, int playMode) const
{
    return (playMode & kStopAll) != 0 || state.GetLayer() == target.GetLayer();
}

void Animation::CrossFade(const std::string& name, float fadeLength, int playMode)
{
    AnimationState* state = GetState(name);
    if (state == nullptr)
    {
        LogNotFound(name);
        return;
    }
    CrossFadeState(*state, fadeLength, playMode, true);
}

// Raises the target to weight 1 and takes the other affected states to 0. A fade length up to
// 0.001 switches at once: Play passes 0 and so stops the others immediately, while 0.3 sets up
// fades on both sides. clearQueue also cancels affected entries still waiting to start.
void Animation::CrossFadeState(AnimationState& target, float fadeLength, int playMode, bool clearQueue)
{
    bool found = false;
    for (AnimationState* state : m_States)
    {
        if (!Affected(*state, target, playMode))
            continue;
        if (state == &target)
        {
            state->SetEnabled(true);
            if (fadeLength > 0.001f)
                state->SetupFade(1.0f, fadeLength, false);
            else
                state->SetWeightImmediate(1.0f, false);
            state->SetFadeOutLength(fadeLength);
            found = true;
        }
        else if (fadeLength > 0.001f)
            state->SetupFade(0.0f, fadeLength, true);
        else
        {
            state->Stop();
            state->SetWeight(0.0f);
        }
    }
    if (clearQueue)
    {
        for (size_t i = 0; i < m_Queue.size();)
        {
            AnimationState* clone = m_Queue[i].state;
            if (!Affected(*clone, target, playMode))
            {
                ++i;
                continue;
            }
            clone->Stop();
            clone->SetFlag(AnimationState::kAutoCleanup | AnimationState::kDestroyPending, true);
            m_Queue.erase(m_Queue.begin() + i);
        }
    }
    if (!found)
        LogNotAttached(target);
}

bool Animation::Play(const std::string& name, int playMode)
{
    if (playMode == kQueueWithPlay)
        QueueCrossFade(name, 0.0f, kCompleteOthers, kStopSameLayer);
    else
        CrossFade(name, 0.0f, playMode);
    return true;
}

bool Animation::PlayState(AnimationState& state, int playMode)
{
    if (playMode == kQueueWithPlay)
        QueueCrossFadeState(state, 0.0f, kCompleteOthers, kStopSameLayer);
    else
        CrossFadeState(state, 0.0f, playMode, true);
    return true;
}

void Animation::Blend(const std::string& name, float targetWeight, float fadeLength)
{
    AnimationState* state = GetState(name);
    if (state == nullptr)
    {
        LogNotFound(name);
        return;
    }
    BlendState(*state, targetWeight, fadeLength);
}

// Unlike a crossfade this leaves the other states and the queue as they are, so several states can
// be mixed. The list check comes first, so an unattached state is not changed.
void Animation::BlendState(AnimationState& state, float targetWeight, float fadeLength)
{
    if (!IsInStateList(state))
    {
        LogNotAttached(state);
        return;
    }
    state.SetEnabled(true);
    state.SetupFade(targetWeight, fadeLength, false);
    state.SetFadeOutLength(fadeLength);
}

AnimationState* Animation::QueueCrossFade(const std::string& name, float fadeLength, int queueMode, int playMode)
{
    AnimationState* state = GetState(name);
    if (state == nullptr)
    {
        LogNotFound(name);
        return nullptr;
    }
    return QueueCrossFadeState(*state, fadeLength, queueMode, playMode);
}

// Plays a clone, so the same animation can be queued while the original still runs. With
// kCompleteOthers the clone waits in m_Queue; otherwise it starts now, and as it is not in the
// queue, the clearing inside CrossFadeState cannot hit it. The returned pointer stays owned by the
// component.
AnimationState* Animation::QueueCrossFadeState(AnimationState& state, float fadeLength, int queueMode, int playMode)
{
    AnimationState* clone = CloneAnimationState(state);
    if (clone == nullptr)
    {
        LogNotAttached(state);
        return nullptr;
    }
    clone->SetFlag(AnimationState::kAutoCleanup, true);
    if (queueMode != kCompleteOthers)
        CrossFadeState(*clone, fadeLength, playMode, true);
    else
        m_Queue.push_back({playMode, fadeLength, clone});
    return clone;
}

AnimationState* Animation::CloneAnimationState(AnimationState& source)
{
    BuildAnimationStates();
    if (!IsInStateList(source))
        return nullptr;
    AnimationState* clone = NewState();
    // The suffix keeps a lookup of the source's name from finding the clone; StopNamed and
    // IsPlayingNamed reach it through its parent name instead.
    clone->Init(source.GetName() + " - Queued Clone", source.GetClip(), CurrentTime(), source.GetWrapMode(), true);
    clone->SetParentName(source.GetName());
    clone->SetLayer(source.GetLayer());
    // A copy of the source's curve table, not the shared table: removing the
    // source's clip frees its table while the clone may still wait to play.
    clone->CopyCurves(source);
    // Sample merges the states' dirty bits into m_DirtyFlags. Whatever the setup above raised is
    // cleared here, leaving the resort below as the only request.
    clone->SetDirtyBits(0);
    m_States.push_back(clone);
    m_DirtyFlags |= kResortStates;
    return clone;
}

void Animation::Stop()
{
    for (AnimationState* state : m_States)
        state->Stop();
    DropQueued([](const QueuedAnimation&) { return true; });
}

void Animation::StopNamed(const std::string& name)
{
    for (AnimationState* state : m_States)
        if (state->GetName() == name || (state->IsClone() && state->GetParentName() == name))
            state->Stop();
    DropQueued([&name](const QueuedAnimation& entry) { return entry.state->GetParentName() == name; });
}

template <class Predicate>
void Animation::DropQueued(Predicate dropped)
{
    // A clone that leaves the queue unstarted would never play, so nothing
    // would ever clean it up: it goes with its entry.
    for (size_t i = 0; i < m_Queue.size();)
    {
        if (!dropped(m_Queue[i]))
        {
            ++i;
            continue;
        }
        // The entry is erased before the clone is deleted. DeleteState removes matching queue
        // entries itself, so erasing index i after it would hit the next entry; during a walk it
        // leaves the queue alone, so the erase cannot be left to it either.
        AnimationState* clone = m_Queue[i].state;
        m_Queue.erase(m_Queue.begin() + i);
        for (size_t index = 0; index < m_States.size(); ++index)
            if (m_States[index] == clone)
            {
                DeleteState(index);
                break;
            }
    }
}

void Animation::Rewind()
{
    for (AnimationState* state : m_States)
        state->SetTime(0.0);
}

void Animation::RewindNamed(const std::string& name)
{
    if (m_States.empty())
        return;
    for (AnimationState* state : m_States)
        if (state->GetName() == name)
        {
            state->SetTime(0.0);
            return;
        }
}

// Dirty bits are collected from every state, stopped ones included, before SampleInternal runs.
// One enabled state with a clip and a weight above 0.0001 is enough to sample; a state faded to 0
// is not.
void Animation::Sample()
{
    bool needed = false;
    for (AnimationState* state : m_States)
    {
        m_DirtyFlags |= state->GetDirtyBits();
        state->SetDirtyBits(0);
        needed = needed || (state->GetClip() != nullptr && state->IsEnabled() && state->GetWeight() > 0.0001f);
    }
    if (needed)
        SampleInternal();
}

bool Animation::IsPlaying()
{
    for (AnimationState* state : m_States)
        if (state->IsEnabled())
            return true;
    return false;
}

bool Animation::IsPlayingNamed(const std::string& name)
{
    if (AnimationState* state = GetState(name))
        if (state->IsEnabled())
            return true;
    for (AnimationState* state : m_States)
        if (state->IsClone() && state->IsEnabled() && state->GetParentName() == name)
            return true;
    return false;
}

// Looks for the clip by identity, not by name. A default clip that is not legacy gets no state
// even when it is in m_Animations, so the search ends in the log line and false.
bool Animation::PlayDefaultAnimation(int playMode)
{
    AnimationClip* clip = m_Animation.Resolve();
    if (clip == nullptr)
        return false;
    BuildAnimationStates();
    for (AnimationState* state : m_States)
        if (state->GetClip() == clip)
            return PlayState(*state, playMode);
    LogMessage("Default clip could not be found in attached animations list.", 0, __FILE__, __LINE__, kLogModeLog,
               GetInstanceID());
    return false;
}

// Uses the source itself when it is taken whole under its own name; a new name, a frame range or a
// loop frame calls for a copy, so the source stays unchanged. The first entry already using the
// name is replaced.
void Animation::AddClip(AnimationClip& source, const std::string& newName, int firstFrame, int lastFrame,
                        bool addLoopFrame)
{
    if (ValidateLegacyClip(&source) == nullptr)
        return;
    const bool wholeClip = firstFrame == kWholeClipFirstFrame && lastFrame == kWholeClipLastFrame && !addLoopFrame;
    AnimationClip* clip = &source;
    if (!wholeClip || newName != source.GetName())
    {
        clip = static_cast<AnimationClip*>(
            Object::CreateObjectByClassID(ClassID::AnimationClip, 0, kMemBaseObject, kCreateObjectDefault));
        clip->Reset();
        CopySerializedObjectData(source, *clip);
        clip->SetName(newName.c_str());
        if (!wholeClip)
        {
            // The copied curves are emptied before the cropped range is filled in. Frames become
            // seconds through the sample rate: frames 30 to 60 at 30 per second give 1.0 to 2.0.
            clip->ClearCurves();
            const float rate = source.GetSampleRate();
            CropAnimationClip(source, *clip, float(firstFrame) / rate, float(lastFrame) / rate, addLoopFrame);
        }
    }
    bool replaced = false;
    for (PPtr<AnimationClip>& entry : m_Animations)
    {
        AnimationClip* existing = entry.Resolve();
        if (existing != nullptr && newName == existing->GetName())
        {
            entry = PPtr<AnimationClip>(clip);
            replaced = true;
            break;
        }
    }
    if (!replaced)
        m_Animations.push_back(PPtr<AnimationClip>(clip));
    if (m_States.empty())
        return;
    m_DirtyFlags |= kRebuildCurves;
    for (size_t i = 0; i < m_States.size(); ++i)
        if (m_States[i]->GetName() == newName && !m_States[i]->HasFlag(AnimationState::kDestroyPending))
        {
            DeleteState(i);
            break;
        }
    AnimationState* state = NewState();
    state->Init(newName, clip, CurrentTime(), clip->GetWrapMode() != 0 ? clip->GetWrapMode() : m_WrapMode, false);
    m_States.push_back(state);
    m_DirtyFlags |= kResortStates;
}

// Both loops run backwards so that an erase moves only elements already visited. States are
// matched by clip, which takes queued clones along; RemoveClipNamed matches state names and so
// leaves the clones, which have curve tables of their own.
void Animation::RemoveClip(AnimationClip& clip)
{
    bool removed = false;
    for (size_t i = m_Animations.size(); i-- > 0;)
        if (m_Animations[i].Resolve() == &clip)
        {
            m_Animations.erase(m_Animations.begin() + i);
            removed = true;
        }
    if (!removed)
        return;
    for (size_t i = m_States.size(); i-- > 0;)
        if (m_States[i]->GetClip() == &clip)
            DeleteState(i);
    m_DirtyFlags |= kRebuildCurves;
}

void Animation::RemoveClipNamed(const std::string& name)
{
    bool removed = false;
    for (size_t i = m_Animations.size(); i-- > 0;)
    {
        AnimationClip* clip = m_Animations[i].Resolve();
        if (clip != nullptr && name == clip->GetName())
        {
            m_Animations.erase(m_Animations.begin() + i);
            removed = true;
        }
    }
    if (!removed)
        return;
    for (size_t i = m_States.size(); i-- > 0;)
        if (m_States[i]->GetName() == name)
            DeleteState(i);
    m_DirtyFlags |= kRebuildCurves;
}

void Animation::SetWrapMode(int mode)
{
    m_WrapMode = mode;
    for (AnimationState* state : m_States)
        state->SetWrapMode(mode);
}

// Keeps m_SyncedLayers sorted, as lower_bound requires, and free of duplicates: adding 1 to {0, 2}
// gives {0, 1, 2}, and adding it again changes nothing.
void Animation::SyncLayer(int layer)
{
    auto position = std::lower_bound(m_SyncedLayers.begin(), m_SyncedLayers.end(), layer);
    if (position == m_SyncedLayers.end() || *position != layer)
        m_SyncedLayers.insert(position, layer);
}

// Unlinks first and links again only when every condition holds, so calling it after a change
// brings the link up to date. Culling type 0 ignores visibility.
void Animation::Enlist()
{
    m_ManagerNode.RemoveFromList();
    AnimationManager* manager = AnimationManager::Get();
    const Ardyn::GameObject* gameObject = GetGameObject();
    if (manager == nullptr || !GetEnabled() || !(m_Visible || m_CullingType == 0) || gameObject == nullptr ||
        !gameObject->IsActive() || m_States.empty())
        return;
    manager->Add(*this, m_AnimatePhysics);
}

void Animation::Delist()
{
    m_ManagerNode.RemoveFromList();
}

void Animation::SetAnimatePhysics(bool value)
{
    m_AnimatePhysics = value;
    if (m_ManagerNode.IsInList())
        if (AnimationManager* manager = AnimationManager::Get())
            manager->Add(*this, value);
}

void Animation::ClearRenderers()
{
    for (Object* renderer : m_WatchedRenderers)
        renderer->RemoveEventCallback(&Animation::OnRendererEvent, this);
    m_WatchedRenderers.clear();
}

namespace
{
// Walks the hierarchy depth first and pairs each list entry with one callback, which lets
// ClearRenderers undo it exactly. The list is a snapshot: renderers attached later go unwatched
// until RefreshRenderers runs again.
void WatchRenderers(Transform& transform, dynamic_array<Object*>& list, Animation& animation,
                    ObjectEventCallback* callback)
{
    if (Ardyn::GameObject* gameObject = transform.GetGameObject())
        if (Ardyn::Component* renderer = gameObject->GetComponentOfClass(ClassID::Renderer))
        {
            list.push_back(renderer);
            renderer->AddEventCallback(callback, &animation);
        }
    for (int i = 0; i < transform.GetChildrenCount(); ++i)
        if (Transform* child = transform.GetChild(i))
            WatchRenderers(*child, list, animation, callback);
}
} // namespace

void Animation::RefreshRenderers()
{
    ClearRenderers();
    if (Ardyn::GameObject* gameObject = GetGameObject())
        if (Transform* transform = gameObject->QueryComponent<Transform>())
            WatchRenderers(*transform, m_WatchedRenderers, *this, &Animation::OnRendererEvent);
    RecomputeVisibility();
}

// With no watched renderer the result is false, which unlinks a component whose culling type is
// not 0. The cast relies on WatchRenderers storing only components found under the Renderer class.
void Animation::RecomputeVisibility()
{
    bool visible = false;
    for (Object* renderer : m_WatchedRenderers)
        visible = visible || static_cast<Renderer*>(renderer)->IsVisibleInScene();
    SetVisible(visible);
}

// Code 0 settles the answer alone, since one visible renderer is enough; code 1 needs a rescan, as
// another renderer may still be visible.
void Animation::OnRendererEvent(void* userData, void* sender, int eventCode)
{
    Animation& animation = *static_cast<Animation*>(userData);
    if (eventCode == 0)
        animation.SetVisible(true);
    else if (eventCode == 1)
        animation.RecomputeVisibility();
    else if (eventCode == kObjectEventDestroyed)
    {
        // The dying renderer has to leave the list before the rescan, which would otherwise query
        // it. Order does not matter, so the last entry fills the gap.
        dynamic_array<Object*>& list = animation.m_WatchedRenderers;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == sender)
            {
                list[i] = list.back();
                list.pop_back();
                break;
            }
        animation.RecomputeVisibility();
    }
}

void Animation::SetVisible(bool visible)
{
    m_Visible = visible;
    // Read before Enlist, which unlinks and links again; afterwards a newly linked component could
    // not be told from one that was linked all along.
    const bool wasLinked = m_ManagerNode.IsInList();
    Enlist();
    // A component that becomes visible catches up at once.
    if (m_ManagerNode.IsInList() && !wasLinked)
        UpdateAnimation(CurrentTime());
}

// Takes down what the old type needed before setting up the new one. m_CullingType has to change
// before Enlist, which reads it. For type 1 without states, the watching waits for
// BuildAnimationStates.
void Animation::SetCullingType(int type)
{
    if (type == 2 || type == 3)
        type = 1;
    if (m_CullingType == 0)
        Delist();
    else if (m_CullingType == 1)
        ClearRenderers();
    m_CullingType = type;
    if (type == 0)
    {
        if (!m_ManagerNode.IsInList())
            Enlist();
    }
    else if (type == 1 && !m_States.empty())
        RefreshRenderers();
}

// The loaded culling type may differ from the earlier one, so the renderers are released and
// watched anew. The default clip needs at least one of the three mode bits: mode 0x2 alone plays
// nothing, 0x5 can.
void Animation::OnLoaded(int mode)
{
    Super::OnLoaded(mode);
    ClearRenderers();
    if (m_CullingType == 1 && !m_States.empty())
        RefreshRenderers();
    const Ardyn::GameObject* gameObject = GetGameObject();
    if (m_PlayAutomatically && (mode & (0x1 | 0x4 | 0x8)) != 0 && gameObject != nullptr && gameObject->IsActive())
        PlayDefaultAnimation(kStopAll);
}

// Reason 1 leaves playback and curve targets as they are. Any other reason stops all states, drops
// the waiting clones and releases the targets, which flags the curves for a rebuild if there were
// any.
void Animation::Deactivate(int reason)
{
    Super::Deactivate(reason);
    if (reason == 1)
        return;
    Stop();
    ReleaseCurveTargets();
}

IMPLEMENT_OBJECT_CLASS(Animation, &Animation::InitializeClass, nullptr, &Animation::CleanupClass)

/*
 * Drives the bound animators through each frame and each fixed step, in two halves called from
 * player loop hooks. The first half evaluates the controllers in parallel jobs, then fires clip
 * events and moves the root objects on the calling thread. The second half solves the humans, runs
 * the IK messages layer by layer and writes poses and bound values for visible animators. Scripts
 * can run between these steps, so entries are checked again before later use. The pending flags in
 * each controller workspace tell the shared jobs which animators still have work.
 */
#include "Runtime/Animator/AnimatorManager.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/HumanoidPasses.h"
#include "Runtime/Animator/RootMotion.h"
#include "Runtime/Player/ModuleInterfaces/RootMotionData.h"
#include "Runtime/Animator/movanta/xform.h"
#include "Runtime/Animator/RuntimeAnimatorController.h"
#include "Runtime/Core/JobScheduler.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/TimeManager.h"

using namespace movanta::animation;

namespace
{
AnimatorManager* g_Manager = nullptr;

// Bits tested against the game object's event mask, so the move and IK messages are sent just to
// objects whose mask has the matching bit.
const uint32_t kScriptImplementsAnimatorMove = 0x40;
const uint32_t kScriptImplementsAnimatorIK = 0x80;

// An animator collected for a pass, and the records it was collected with:
// a script that disables, deactivates or rebinds it changes the generation.
struct Collected
{
    // Kept beside the pointer so the object can be looked up again before the pointer is followed.
    int instanceID;
    Animator* animator;
    uint32_t generation;
};

// True while the entry can still be used as it was collected. It has to be called again after each
// point where a script may have run, since an earlier answer says nothing about the state
// afterwards.
bool StillCurrent(const Collected& entry)
{
    // The lookup comes first and compares addresses alone; the animator's members are read only
    // once the ID still leads to this same object.
    Object* object = FindObjectForInstanceID(entry.instanceID);
    if (object != entry.animator)
        return false;
    // An animator taken out by RemoveAnimator has -1 in both list indices, so it fails here even
    // when its bindings and generation are unchanged.
    return entry.animator->GetBindingGeneration() == entry.generation && entry.animator->IsBound() &&
           (entry.animator->m_NormalListIndex != -1 || entry.animator->m_FixedListIndex != -1);
}

// Evaluates one animator and leaves its world-space step in m_DeltaPosition and m_DeltaRotation.
// State machines run before layers, and the deltas are zeroed first, so an animator without motion
// reports no movement instead of the previous step's.
uintptr_t UpdateControllerJob(void* userData)
{
    Animator& animator = *static_cast<Animator*>(userData);
    animator.m_DeltaPosition = Vector3f(0, 0, 0);
    animator.m_DeltaRotation = Quaternionf(0, 0, 0, 1);
    EvaluateStateMachines(*animator.m_AvatarConstant, *animator.m_AvatarInput, *animator.m_AvatarOutput,
                          *animator.m_AvatarMemory, *animator.m_AvatarWorkspace, animator.m_ControllerConstant,
                          *animator.m_ClipSet->animationSet);
    EvaluateLayers(animator.m_GenericBindings->values, *animator.m_AvatarInput, *animator.m_AvatarOutput,
                   *animator.m_AvatarMemory, *animator.m_AvatarWorkspace, *animator.m_ClipMemories);
    const AvatarConstant& avatar = *animator.m_AvatarConstant;
    const MotionOutput* motion = animator.m_AvatarOutput->m_MotionOutput;
    if (!HasMotion(avatar) || motion == nullptr)
        return 0;
    // The delta in world space, from the avatar transform before it advances.
    using namespace movanta::math;
    const movanta::xform& avatarX = animator.m_AvatarMemory->m_AvatarX;
    const float scale = HasHuman(avatar) ? avatar.m_Human->m_Scale : 1.0f;
    // The clip's step is in the avatar's own space, so it is scaled and then turned by the
    // avatar's rotation. With a scale of 2, a human scale of 1 and a quarter turn about y, a step
    // of (0, 0, 1) becomes (2, 0, 0).
    const movanta::float4 world = Rotate(Normalize(avatarX.q), motion->m_DX.t * avatarX.s * scale);
    animator.m_DeltaPosition = Vector3f(world.x, world.y, world.z);
    const movanta::float4 turn = Normalize(motion->m_DX.q);
    animator.m_DeltaRotation = Quaternionf(turn.x, turn.y, turn.z, turn.w);
    // Has to come last: the position delta above is built from the avatar rotation as it was
    // before this step, and committing earlier would turn it by the new one.
    CommitRootMotion(avatar, *animator.m_AvatarInput, *animator.m_AvatarOutput, *animator.m_AvatarMemory);
    return 0;
}

// Root motion handed to the body components first; the transform follows
// the advanced avatar transform when none of them moved the object.
void ApplyRootMotion(Animator& animator, Transform& root)
{
    const movanta::xform& avatarX = animator.m_AvatarMemory->m_AvatarX;
    const movanta::float4 q = movanta::math::Normalize(avatarX.q);
    RootMotionData data;
    data.deltaPosition = animator.m_DeltaPosition;
    data.targetRotation = Quaternionf(q.x, q.y, q.z, q.w);
    const MotionOutput* motion = animator.m_AvatarOutput->m_MotionOutput;
    data.gravityWeight = motion != nullptr ? motion->m_GravityWeight : 0.0f;
    data.handled = false;
    MessageData message;
    message.SetPointer(&data, MessageData::kMessageDataRootMotion);
    animator.GetGameObject()->SendMessage(kAnimatorMoveBuiltin, message);
    if (!data.handled)
        root.SetPositionAndRotation(Vector3f(avatarX.t.x, avatarX.t.y, avatarX.t.z), data.targetRotation);
}

// The transform writes of animators whose hierarchies may share transforms,
// in animator order: a run of one ordered list.
struct WriteGroup
{
    // Points into the ordered vector filled by GroupByHierarchy, which must outlive the group and
    // must not be resized while the group is in use.
    Animator* const* animators;
    uint32_t count;
};

// A human description alone is not enough: its skeleton must exist and have at least one node,
// because the human passes and the pose writes depend on this answer.
bool IsHumanoid(const Animator& animator)
{
    const AvatarConstant& avatar = *animator.m_AvatarConstant;
    return HasHuman(avatar) && !avatar.m_Human->m_Skeleton.IsNull() && avatar.m_Human->m_Skeleton->m_Count > 0;
}

uintptr_t HumanSkeletonJob(void* userData)
{
    Animator& animator = *static_cast<Animator*>(userData);
    EvaluateHumanSkeletonPass(*animator.m_AvatarConstant, *animator.m_AvatarInput, *animator.m_AvatarOutput,
                              *animator.m_AvatarMemory, *animator.m_AvatarWorkspace, animator.m_ControllerConstant);
    return 0;
}

// Solves the goals and copies the human skeleton into the avatar pose, for animators with
// m_IKPending set. It needs the result of HumanSkeletonJob and leaves the flag set;
// UpdateAnimators clears it before each layer round.
uintptr_t GoalsIKJob(void* userData)
{
    Animator& animator = *static_cast<Animator*>(userData);
    const ControllerWorkspace* workspace = animator.m_AvatarWorkspace->m_ControllerWorkspace;
    if (workspace == nullptr || !workspace->m_IKPending)
        return 0;
    EvaluateGoalsIK(*animator.m_AvatarConstant, *animator.m_AvatarOutput, *animator.m_AvatarMemory,
                    *animator.m_AvatarWorkspace, animator.m_ControllerConstant);
    WriteHumanSkeletonToAvatarPose(*animator.m_AvatarConstant, *animator.m_AvatarOutput, *animator.m_AvatarMemory,
                                   *animator.m_AvatarWorkspace);
    return 0;
}

// Without a transform hierarchy: the avatar pose from the bound values
// (nodes the human drives keep the human's), made global.
void WriteFlattenedPose(Animator& animator)
{
    const AvatarConstant& avatar = *animator.m_AvatarConstant;
    const movanta::skeleton::Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    AvatarOutput& output = *animator.m_AvatarOutput;
    const AnimatorValueBindings& values = animator.m_GenericBindings->values;
    if (skeleton == nullptr || skeleton->m_Count == 0 || output.m_SkeletonPose == nullptr ||
        avatar.m_AvatarSkeletonPose.IsNull() || values.skeletonIndices == nullptr ||
        values.skeletonNodeCount < skeleton->m_Count)
        return;
    const bool humanoid = IsHumanoid(animator);
    // The reverse index array is used only when it covers each skeleton node. With no filter, the
    // pose is taken from the bound values for all nodes.
    const int32_t* filter = humanoid && avatar.m_HumanSkeletonReverseIndexCount >= skeleton->m_Count
                                ? avatar.m_HumanSkeletonReverseIndexArray.Get()
                                : nullptr;
    SkeletonPoseFromValues(*skeleton, *avatar.m_AvatarSkeletonPose, *output.m_DynamicValues, values.skeletonIndices,
                           *output.m_SkeletonPose, filter, 1);
    // Must happen before the conversion to global, so that the avatar's placement in node 0
    // carries down to the nodes below it.
    if (!humanoid)
        output.m_SkeletonPose->m_X[0] = animator.m_AvatarMemory->m_AvatarX;
    movanta::skeleton::SkeletonLocalToGlobal(*skeleton, *output.m_SkeletonPose, *output.m_SkeletonPose);
    // UpdateAnimators reads this flag at the end of the second half before it writes the exposed
    // transforms.
    animator.m_AvatarMemory->m_SkeletonPoseOutputReady = true;
}

// Writes the animators of one group one after another, so two that may touch the same transform
// never write at the same time and the later one in the list wins.
uintptr_t WriteJob(void* userData)
{
    const WriteGroup& group = *static_cast<const WriteGroup*>(userData);
    for (uint32_t i = 0; i < group.count; ++i)
    {
        Animator* animator = group.animators[i];
        ControllerWorkspace* workspace = animator->m_AvatarWorkspace->m_ControllerWorkspace;
        if (workspace == nullptr || !workspace->m_WritePending)
            continue;
        // Clearing the flag makes each request count once: an animator handed to a later write
        // pass is skipped unless something has set the flag again.
        workspace->m_WritePending = false;
        if (!animator->GetHasTransformHierarchy())
        {
            WriteFlattenedPose(*animator);
            continue;
        }
        // The human pose goes first, then the bound values, so a transform written by both calls
        // ends with the bound value.
        if (IsHumanoid(*animator) && animator->m_AvatarBindings != nullptr &&
            animator->m_AvatarOutput->m_SkeletonPose != nullptr)
            WriteSkeletonPoseToTransforms(*animator->m_AvatarBindings, *animator->m_AvatarOutput->m_SkeletonPose);
        Transform* root = animator->GetGameObject()->GetTransform();
        WriteTransformValues(*animator->m_GenericBindings, *animator->m_AvatarOutput->m_DynamicValues, root);
    }
    return 0;
}

// Returns only when all the jobs have finished, so callers may pass pointers to locals and start
// the next pass on the results. Without a scheduler, or when no group can be opened, the functions
// run in order on the calling thread.
void RunJobs(uint32_t count, JobScheduler::JobFunction function, void* const* users)
{
    JobScheduler* scheduler = GetJobScheduler();
    const JobScheduler::JobGroupID group = scheduler != nullptr ? scheduler->BeginGroup(int(count)) : -1;
    if (group == -1)
    {
        for (uint32_t i = 0; i < count; ++i)
            function(users[i]);
        return;
    }
    for (uint32_t i = 0; i < count; ++i)
        scheduler->SubmitJob(group, function, users[i], nullptr);
    scheduler->WaitForGroup(group);
}

// Follows parents to the group's representative, the entry that is its own parent. Each step also
// links the entry to its grandparent, which shortens later searches.
int FindGroup(std::vector<int>& parent, int i)
{
    while (parent[i] != i)
        i = parent[i] = parent[parent[i]];
    return i;
}

// The smaller index becomes the representative. Starting from {0, 1, 2}, joining 1 and 2 gives {0,
// 1, 1}; joining 0 and 2 then finds 1 for the 2 and gives {0, 0, 1}, with 0 standing for all
// three.
void JoinGroups(std::vector<int>& parent, int a, int b)
{
    a = FindGroup(parent, a);
    b = FindGroup(parent, b);
    if (a != b)
        parent[std::max(a, b)] = std::min(a, b);
}

// Bound transforms lie at or below their animator's root, so two animators
// can share one only when one root is at or below the other's: those write
// in one group, every other animator alone. ordered receives the animators
// group by group.
std::vector<WriteGroup> GroupByHierarchy(const std::vector<Animator*>& animators, std::vector<Animator*>& ordered)
{
    const int count = int(animators.size());
    std::vector<int> parent(count);
    std::unordered_map<Transform*, int> roots;
    roots.reserve(animators.size());
    for (int i = 0; i < count; ++i)
    {
        parent[i] = i;
        // A second animator on the same transform is not inserted; it joins the first one found
        // there instead.
        auto inserted = roots.emplace(animators[i]->GetGameObject()->GetTransform(), i);
        if (!inserted.second)
            JoinGroups(parent, i, inserted.first->second);
    }
    // Looks up each ancestor among the roots, so a root several levels above is found too. With a
    // single distinct root the walk could join nothing new and is left out.
    for (int i = 0; i < count && roots.size() > 1; ++i)
    {
        for (Transform* above = animators[i]->GetGameObject()->GetTransform()->GetParent(); above != nullptr;
             above = above->GetParent())
        {
            auto found = roots.find(above);
            if (found != roots.end())
                JoinGroups(parent, i, found->second);
        }
    }
    // Groups in order of their first animator, members in animator order.
    std::vector<int> groupOf(count, -1);
    std::vector<uint32_t> sizes;
    std::vector<int> memberGroup(count);
    for (int i = 0; i < count; ++i)
    {
        const int root = FindGroup(parent, i);
        if (groupOf[root] == -1)
        {
            groupOf[root] = int(sizes.size());
            sizes.push_back(0);
        }
        memberGroup[i] = groupOf[root];
        ++sizes[memberGroup[i]];
    }
    // Start offset of each group in ordered, from the sizes before it: sizes {2, 1, 3} give
    // offsets {0, 2, 3}.
    std::vector<uint32_t> next(sizes.size(), 0);
    for (size_t g = 1; g < sizes.size(); ++g)
        next[g] = next[g - 1] + sizes[g - 1];
    // Sized before its address is taken, because the groups keep pointers into this storage.
    ordered.resize(animators.size());
    std::vector<WriteGroup> groups(sizes.size());
    // The group starts are taken before the loop below, which moves next forward as it places
    // members.
    for (size_t g = 0; g < sizes.size(); ++g)
        groups[g] = {ordered.data() + next[g], sizes[g]};
    for (int i = 0; i < count; ++i)
        ordered[next[memberGroup[i]]++] = animators[i];
    return groups;
}

} // namespace

AnimatorManager::AnimatorManager() : m_Normal(kMemDynamicArrayId), m_Fixed(kMemDynamicArrayId) {}

// Lists an animator once it is enabled, active and has a controller reference; otherwise it does
// nothing. Update mode 1 goes to the fixed list, other modes to the normal list. Only the target
// list's index is checked, so an animator that changes mode has to be removed before it is added
// again.
void AnimatorManager::AddAnimator(Animator& animator)
{
    GameObject* gameObject = animator.GetGameObject();
    if (!animator.GetEnabled() || gameObject == nullptr || !gameObject->IsActive() ||
        !animator.HasControllerReference())
        return;
    if (animator.GetUpdateMode() == 1)
    {
        if (animator.m_FixedListIndex != -1)
            return;
        animator.m_FixedListIndex = int32_t(m_Fixed.size());
        m_Fixed.push_back(&animator);
    }
    else
    {
        if (animator.m_NormalListIndex != -1)
            return;
        animator.m_NormalListIndex = int32_t(m_Normal.size());
        m_Normal.push_back(&animator);
    }
}

// Takes the animator out of whichever lists hold it, without searching, by moving the last entry
// into its slot. List order is not kept: removing A from {A, B, C} leaves {C, B}, with C's index
// now 0.
void AnimatorManager::RemoveAnimator(Animator& animator)
{
    auto remove = [](dynamic_array<Animator*>& list, int32_t& index, bool fixed) {
        if (index == -1)
            return;
        Animator* last = list.back();
        list[index] = last;
        (fixed ? last->m_FixedListIndex : last->m_NormalListIndex) = index;
        list.pop_back();
        // Must follow the index update above: when the removed animator is itself the last entry,
        // that update writes its old index back into this same field.
        index = -1;
    };
    remove(m_Normal, animator.m_NormalListIndex, false);
    remove(m_Fixed, animator.m_FixedListIndex, true);
}

// Evaluates the fixed list for one step; a zero step does nothing. The unscaled time is passed as
// 0 because AddAnimator puts just update mode 1 here, and only mode 2 reads it.
void AnimatorManager::FixedFirstHalf()
{
    const float dt = GetTimeManager().GetFixedDeltaTime();
    if (!m_Fixed.empty() && dt != 0)
        UpdateAnimators(m_Fixed.data(), uint32_t(m_Fixed.size()), dt, true, false, 0);
}

void AnimatorManager::FixedSecondHalf()
{
    const float dt = GetTimeManager().GetFixedDeltaTime();
    if (!m_Fixed.empty() && dt != 0)
        UpdateAnimators(m_Fixed.data(), uint32_t(m_Fixed.size()), dt, false, true, 0);
}

namespace
{
bool FrameAdvances(const TimeManager& time)
{
    return time.GetDeltaTime() > 0 || (std::fabs(time.GetTimeScale()) < 0.000001f && time.GetUnscaledDeltaTime() > 0);
}
} // namespace

void AnimatorManager::FrameFirstHalf()
{
    const TimeManager& time = GetTimeManager();
    if (!m_Normal.empty() && FrameAdvances(time))
        UpdateAnimators(m_Normal.data(), uint32_t(m_Normal.size()), time.GetDeltaTime(), true, false,
                        float(time.GetUnscaledDeltaTime()));
}

void AnimatorManager::FrameSecondHalf()
{
    const TimeManager& time = GetTimeManager();
    if (!m_Normal.empty() && FrameAdvances(time))
        UpdateAnimators(m_Normal.data(), uint32_t(m_Normal.size()), time.GetDeltaTime(), false, true,
                        float(time.GetUnscaledDeltaTime()));
}

namespace
{
// The hooks are plain functions without a context argument, so each one finds the manager through
// GetAnimatorManager.
void FixedStepEndHook()
{
    GetAnimatorManager().FixedSecondHalf();
}
void FrameEndHook()
{
    GetAnimatorManager().FrameSecondHalf();
}
void FrameBeginHook()
{
    GetAnimatorManager().FrameFirstHalf();
}
void FixedStepBeginHook()
{
    GetAnimatorManager().FixedFirstHalf();
}

// Fires the events a leaf passed between its previous and current time. An index outside the bound
// clips, a clip that no longer resolves or one without events is ignored.
void FireLeafEvents(Animator& animator, const LeafClipInfo& info, const AnimationClipVector& clips)
{
    if (info.m_ClipIndex < 0 || size_t(info.m_ClipIndex) >= clips.size())
        return;
    AnimationClip* clip = ResolveLiveClip(clips[info.m_ClipIndex]);
    if (clip == nullptr || !clip->HasAnimationEvents())
        return;
    // Playing backwards swaps the two times: going from 0.8 to 0.5 asks for the range 0.5 to 0.8,
    // just as going forwards from 0.5 to 0.8 does.
    if (info.m_Reverse)
        clip->FireAnimationEvents(info.m_Time, info.m_PreviousTime, animator);
    else
        clip->FireAnimationEvents(info.m_PreviousTime, info.m_Time, animator);
}
} // namespace

// Creates the single manager and installs its four loop hooks. A second call changes nothing.
void CreateAnimatorManager()
{
    if (g_Manager != nullptr)
        return;
    g_Manager = ARDYN_NEW(AnimatorManager, kMemAnimationId)();
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.animatorFixedStepEnd = &FixedStepEndHook;
    hooks.animatorFrameEnd = &FrameEndHook;
    hooks.animatorFrameBegin = &FrameBeginHook;
    hooks.animatorFixedStepBegin = &FixedStepBeginHook;
}

void DestroyAnimatorManager()
{
    if (g_Manager == nullptr)
        return;
    // The hooks go before the manager does: one left installed would call GetAnimatorManager,
    // which would create a new manager.
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.animatorFixedStepEnd = nullptr;
    hooks.animatorFrameEnd = nullptr;
    hooks.animatorFrameBegin = nullptr;
    hooks.animatorFixedStepBegin = nullptr;
    ARDYN_DELETE(g_Manager, kMemAnimationId);
    g_Manager = nullptr;
}

// Creates the manager on first use, which also installs the loop hooks.
AnimatorManager& GetAnimatorManager()
{
    if (g_Manager == nullptr)
        CreateAnimatorManager();
    return *g_Manager;
}

// Runs one or both halves for the given animators; the halves may come in separate calls, which
// then collect the list afresh. The unscaled time is used only in the first half, and deltaTime
// also decides in the second whether the first evaluation is over.
void UpdateAnimators(Animator* const* animators, uint32_t count, float deltaTime, bool firstHalf, bool secondHalf,
                     float unscaledDeltaTime)
{
    // The list may change while scripts run: work on a copy.
    std::vector<Collected> collected;
    collected.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        Animator* animator = animators[i];
        if (animator->IsValid())
            collected.push_back({animator->GetInstanceID(), animator, animator->GetBindingGeneration()});
    }
    if (firstHalf)
    {
        std::vector<void*> users;
        for (const Collected& entry : collected)
        {
            Animator& animator = *entry.animator;
            // The animator's speed applies to either clock. With deltaTime 0, an unscaled time of
            // 0.016 and speed 2, a mode 2 animator advances by 0.032 and the others by 0.
            const float dt = animator.GetUpdateMode() == 2 ? unscaledDeltaTime : deltaTime;
            animator.m_AvatarInput->m_DeltaTime = dt * animator.GetSpeed();
            users.push_back(&animator);
        }
        // No script has run since the entries were collected, so no entry needs checking yet.
        RunJobs(uint32_t(users.size()), UpdateControllerJob, users.data());
        std::vector<LeafClipInfo> leaves;
        // Events wait until every controller has been evaluated, so a handler that reads another
        // animator in this pass finds it already advanced.
        for (const Collected& entry : collected)
        {
            if (!StillCurrent(entry))
                continue;
            Animator& animator = *entry.animator;
            ControllerWorkspace* workspace = animator.m_AvatarWorkspace->m_ControllerWorkspace;
            if (workspace == nullptr || workspace->m_LeafClipInfoCount == 0)
                continue;
            // The leaves of this frame, copied: an event may rebind the animator.
            leaves.assign(workspace->m_LeafClipInfos, workspace->m_LeafClipInfos + workspace->m_LeafClipInfoCount);
            for (const LeafClipInfo& info : leaves)
            {
                // Checked before each leaf, because the event of one leaf may disable or rebind
                // the animator and the remaining leaves would then refer to other clips.
                if (!StillCurrent(entry))
                    break;
                FireLeafEvents(animator, info, animator.GetBoundClips());
            }
        }
        for (const Collected& entry : collected)
        {
            if (!StillCurrent(entry))
                continue;
            Animator& animator = *entry.animator;
            GameObject* gameObject = animator.GetGameObject();
            Transform& root = *gameObject->GetTransform();
            // One of three ways moves the root, in this order: a script that handles the move
            // message replaces all built-in movement, then root motion, then plain bound root
            // values.
            if ((gameObject->GetEventMask() & kScriptImplementsAnimatorMove) != 0)
            {
                // The old setting is saved and put back instead of being cleared, so a caller that
                // had already forbidden immediate destruction keeps its ban.
                const bool wasForbidden = IsDestroyImmediateForbidden();
                SetDestroyImmediateForbidden(true);
                MessageData data;
                gameObject->SendMessage(kAnimatorMove, data);
                SetDestroyImmediateForbidden(wasForbidden);
                if (!StillCurrent(entry))
                    continue;
            }
            else if (animator.GetApplyRootMotion() && HasMotion(*animator.m_AvatarConstant))
            {
                ApplyRootMotion(animator, root);
                if (!StillCurrent(entry))
                    continue;
            }
            else if (IsRootTransformBound(*animator.m_GenericBindings))
                WriteRootTransformValues(*animator.m_GenericBindings, *animator.m_AvatarOutput->m_DynamicValues, root);
            Vector3f position;
            Quaternionf rotation;
            // Reads back where the object really ended up, since a script or body component may
            // have moved it elsewhere. The next evaluation starts from this place; the avatar's
            // scale is left as it was.
            root.GetPositionAndRotation(position, rotation);
            animator.m_AvatarMemory->m_AvatarX.t = movanta::float4(position.x, position.y, position.z, 0);
            animator.m_AvatarMemory->m_AvatarX.q = movanta::float4(rotation.x, rotation.y, rotation.z, rotation.w);
        }
    }
    if (secondHalf)
    {
        std::vector<Animator*> visible;
        std::vector<const Collected*> visibleEntries;
        std::vector<Animator*> humanoids;
        std::vector<const Collected*> humanoidEntries;
        uint32_t layers = 0;
        for (const Collected& entry : collected)
        {
            // Invisible animators stop here: the first half has advanced their states, but no pose
            // or value is written for them and m_FirstEval stays as it is.
            if (!StillCurrent(entry) || !entry.animator->GetVisible())
                continue;
            Animator& animator = *entry.animator;
            ControllerWorkspace* workspace = animator.m_AvatarWorkspace->m_ControllerWorkspace;
            workspace->m_WritePending = true;
            visible.push_back(&animator);
            visibleEntries.push_back(&entry);
            if (animator.m_ControllerConstant != nullptr)
                layers = std::max(layers, animator.m_ControllerConstant->m_LayerCount);
            if (IsHumanoid(animator))
            {
                workspace->m_IKPending = true;
                humanoids.push_back(&animator);
                humanoidEntries.push_back(&entry);
            }
        }
        std::vector<Animator*> orderedHumanoids;
        std::vector<WriteGroup> humanoidGroups = GroupByHierarchy(humanoids, orderedHumanoids);
        std::vector<void*> humanoidUsers(humanoids.begin(), humanoids.end());
        std::vector<void*> humanoidGroupUsers;
        // Addresses are taken only after the group vector is complete; growing it later would
        // leave the jobs with stale pointers.
        for (WriteGroup& group : humanoidGroups)
            humanoidGroupUsers.push_back(&group);
        if (!humanoids.empty())
        {
            // Three separate passes, as each needs the one before it finished: skeleton, then
            // goals, then transforms. This first write lets the IK handlers below see the current
            // pose in the transforms.
            RunJobs(uint32_t(humanoidUsers.size()), HumanSkeletonJob, humanoidUsers.data());
            RunJobs(uint32_t(humanoidUsers.size()), GoalsIKJob, humanoidUsers.data());
            RunJobs(uint32_t(humanoidGroupUsers.size()), WriteJob, humanoidGroupUsers.data());
            // The count is the largest among the visible animators. With controllers of 2 and 4
            // layers there are 4 rounds, and the first animator sits out the last two.
            for (uint32_t layer = 0; layer < layers; ++layer)
            {
                for (size_t h = 0; h < humanoids.size(); ++h)
                {
                    Animator& animator = *humanoids[h];
                    ControllerWorkspace* workspace = animator.m_AvatarWorkspace->m_ControllerWorkspace;
                    // Both flags start each round cleared and are raised again only for an
                    // animator whose layer has an IK pass, so the jobs after the messages skip the
                    // rest.
                    workspace->m_IKPending = false;
                    workspace->m_WritePending = false;
                    if (!StillCurrent(*humanoidEntries[h]))
                        continue;
                    const ControllerConstant& controller = *animator.m_ControllerConstant;
                    if (layer >= controller.m_LayerCount || !controller.m_LayerArray[layer]->m_IKPass)
                        continue;
                    GameObject* gameObject = animator.GetGameObject();
                    if ((gameObject->GetEventMask() & kScriptImplementsAnimatorIK) != 0)
                    {
                        const bool wasForbidden = IsDestroyImmediateForbidden();
                        SetDestroyImmediateForbidden(true);
                        MessageData data;
                        data.SetInt(int(layer));
                        gameObject->SendMessage(kAnimatorIK, data);
                        SetDestroyImmediateForbidden(wasForbidden);
                        if (!StillCurrent(*humanoidEntries[h]))
                            continue;
                    }
                    // Raised after the message, so an animator dropped by its own script keeps its
                    // flags down. One without an IK script is still solved and written again for
                    // this layer.
                    workspace->m_IKPending = true;
                    workspace->m_WritePending = true;
                }
                // A script may have unbound an animator: only current ones run.
                std::vector<void*> current;
                // A separate loop after all the messages, because a later animator's script can
                // also drop an earlier one.
                for (size_t h = 0; h < humanoids.size(); ++h)
                    if (StillCurrent(*humanoidEntries[h]))
                        current.push_back(humanoids[h]);
                RunJobs(uint32_t(current.size()), GoalsIKJob, current.data());
                std::vector<Animator*> currentAnimators;
                for (void* user : current)
                    currentAnimators.push_back(static_cast<Animator*>(user));
                std::vector<Animator*> orderedCurrent;
                // Grouped anew in each round, since the set of current animators may have shrunk
                // and a handler may have changed parents.
                std::vector<WriteGroup> currentGroups = GroupByHierarchy(currentAnimators, orderedCurrent);
                std::vector<void*> groupUsers;
                for (WriteGroup& group : currentGroups)
                    groupUsers.push_back(&group);
                RunJobs(uint32_t(groupUsers.size()), WriteJob, groupUsers.data());
            }
        }
        std::vector<Animator*> ordered;
        std::vector<Animator*> still;
        for (size_t v = 0; v < visible.size(); ++v)
            if (StillCurrent(*visibleEntries[v]))
                still.push_back(visible[v]);
        std::vector<WriteGroup> groups = GroupByHierarchy(still, ordered);
        std::vector<void*> users;
        for (WriteGroup& group : groups)
            users.push_back(&group);
        // Humanoids already written have their write flag down and are passed over, so this pass
        // is for the animators that still wait for their first write.
        RunJobs(uint32_t(users.size()), WriteJob, users.data());
        // Runs on the calling thread once the jobs are done. Each entry is checked on its turn, so
        // an animator dropped while an earlier one's values were being written is skipped.
        for (const Collected* entry : visibleEntries)
        {
            if (!StillCurrent(*entry))
                continue;
            Animator& animator = *entry->animator;
            GameObject* gameObject = animator.GetGameObject();
            if (gameObject == nullptr || !gameObject->IsActive())
                continue;
            if (animator.GetHasTransformHierarchy())
                NotifyBoundTransformsChanged(*gameObject->GetTransform(), *animator.m_GenericBindings,
                                             animator.m_AvatarBindings, 1);
            else if (animator.m_AvatarMemory->m_SkeletonPoseOutputReady &&
                     animator.m_AvatarOutput->m_SkeletonPose != nullptr && animator.m_AvatarBindings != nullptr)
                WriteExposedTransforms(*animator.m_AvatarBindings, *animator.m_AvatarOutput->m_SkeletonPose);
            WriteFloatValues(*animator.m_GenericBindings, *animator.m_AvatarOutput->m_DynamicValues);
            WriteObjectReferenceValues(*animator.m_GenericBindings, *animator.m_AvatarOutput->m_DynamicValues);
            // Stays true through steps of zero length: a paused pass with deltaTime 0 keeps it,
            // and the first pass with 0.02 clears it. It never turns true here.
            animator.m_AvatarMemory->m_FirstEval = animator.m_AvatarMemory->m_FirstEval && deltaTime == 0;
        }
    }
}

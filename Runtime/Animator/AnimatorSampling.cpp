// Clip sampling through an animator: a one-state controller for the one
// clip, bound into the sampling record, evaluated once at a time and
// written into the scene.

#include "Runtime/Animator/Animator.h"

#include <algorithm>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Animator/HumanoidPasses.h"
#include "Runtime/Animator/movanta/BlendTree.h"
#include "Runtime/Animator/movanta/ClipRuntime.h"
#include "Runtime/Animator/movanta/MuscleClip.h"
#include "Runtime/Animator/movanta/NameID.h"
#include "Runtime/Animator/movanta/Retarget.h"
#include "Runtime/Animator/movanta/StateMachine.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"

using namespace movanta;
using namespace movanta::animation;

namespace
{
bool HasHumanSkeleton(const AvatarConstant& avatar)
{
    // The order matters: each test guards the dereference in the one after it.
    return HasHuman(avatar) && !avatar.m_Human->m_Skeleton.IsNull() && avatar.m_Human->m_Skeleton->m_Count > 0;
}

// Builds the smallest controller that can play a clip: one layer and one state machine with one
// state, whose blend tree stands for the clip, and no parameters. All parts come from the given
// allocator, so they live until it is reset.
ControllerConstant* SingleClipController(uint32_t clipID, memory::Allocator& allocator)
{
    BlendTreeConstant* tree = CreateSingleClipBlendTree(clipID, allocator);
    // Index 0 is the clip's place in the one-entry list that SampleClip binds with this
    // controller.
    tree->m_NodeArray[0]->m_ClipIndex = 0;
    statemachine::StateConstant* state =
        statemachine::CreateStateConstant(nullptr, 0, 1, true, false, 0, &tree, 1, clipID, clipID, 0, true, allocator);
    statemachine::StateMachineConstant* machine =
        statemachine::CreateStateMachineConstant(&state, 1, 0, nullptr, 0, 1, allocator);
    LayerConstant* layer = CreateLayerConstant(0, 0, allocator);
    human::HumanPoseMaskFill(layer->m_BodyMask);
    ValueArrayConstant* parameters = MakeValueArrayConstant(nullptr, 0, allocator);
    return CreateControllerConstant(1, &layer, 1, &machine, parameters, MakeValueArray(*parameters, allocator),
                                    allocator);
}
} // namespace

// Ends the previous sampling. The bindings are destroyed while the allocator still holds them, the
// record is then emptied so that no pointer outlives its memory, and the reset comes last. The
// other parts of the record have no destroy call here and go with the allocator.
void Animator::ClearSampling()
{
    DestroyAnimatorGenericBindings(m_Sampling.genericBindings, m_SamplingAllocator);
    DestroyAvatarTransformBindings(m_Sampling.avatarBindings, m_SamplingAllocator);
    DestroyClipSetBindings(m_Sampling.clipSet, m_SamplingAllocator);
    m_Sampling = SamplingRecord();
    m_SamplingAllocator.Reset();
}

// Returns true once the clip's values have been written into the scene. On false the clip's values
// were not written, though a human clip without curves may have left the default pose behind. The
// record stays filled after the call, also after a failure part of the way through, until the next
// ClearSampling.
bool Animator::SampleClip(AnimationClip& clip, float time)
{
    // Tested before ClearSampling, so a refused clip leaves the earlier record as it was.
    if (!clip.IsAnimatorMotion())
        return false;
    ClearSampling();
    GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr)
        return false;
    memory::ChainedAllocator& allocator = m_SamplingAllocator;

    // The avatar side.
    Avatar* avatarAsset = ResolveAvatar();
    const AvatarConstant* found = avatarAsset != nullptr ? avatarAsset->GetAvatarConstant() : nullptr;
    // Without an avatar an empty constant is made in the sampling allocator, so the code below can
    // take a reference and needs no separate path.
    const AvatarConstant& avatar =
        found != nullptr ? *found : *CreateAvatarConstant(nullptr, nullptr, nullptr, nullptr, nullptr, -1, xform(), allocator);
    SamplingRecord& record = m_Sampling;
    record.memory = CreateAvatarMemory(allocator);
    record.input = CreateAvatarInput(allocator);
    record.workspace = CreateAvatarWorkspace(avatar, allocator);
    record.output = CreateAvatarOutput(avatar, m_HasTransformHierarchy, allocator);
    Transform& root = GetAvatarRoot();
    // With no avatar skeleton the bindings stay null, which is why the later uses test them.
    if (!avatar.m_AvatarSkeleton.IsNull())
        record.avatarBindings = m_HasTransformHierarchy ? CreateAvatarTransformBindings(root, avatar, allocator)
                                                        : CreateExposedTransformBindings(root, avatar, allocator);
    const bool humanoid = HasHumanSkeleton(avatar);

    ClipMuscleConstant* muscle = clip.GetRuntimeAsset();
    if (muscle == nullptr || muscle->m_Clip.IsNull())
    {
        // The default human pose, for the curves to apply onto.
        if (humanoid && record.output->m_SkeletonPose != nullptr && record.avatarBindings != nullptr)
        {
            human::HumanPose pose;
            human::HumanPose out;
            // The default pose takes three steps: human pose to human skeleton in the workspace,
            // from there to the avatar's skeleton pose in the output, and from there to the
            // transforms.
            human::HumanPoseToSkeletonPose(*avatar.m_Human, pose, nullptr, xform(), out,
                                           *record.workspace->m_HumanLocalPose, *record.workspace->m_HumanWorkingPose);
            WriteHumanSkeletonToAvatarPose(avatar, *record.output, *record.memory, *record.workspace);
            WriteSkeletonPoseToTransforms(*record.avatarBindings, *record.output->m_SkeletonPose);
            NotifyAvatarTransformsChanged(root, *record.avatarBindings, 0, ~0);
        }
        // False even when the default pose was written, because no value of the clip has been
        // applied.
        return false;
    }

    // A one-state controller of the clip, bound to the scene.
    record.controller = SingleClipController(NameToID(clip.GetName()), allocator);
    AnimationClipVector clips(kMemTempAllocId);
    clips.push_back(PPtr<AnimationClip>(&clip));
    record.clipSet = CreateClipSetBindings(record.controller, clips, allocator);
    if (record.clipSet == nullptr || record.clipSet->animationSet == nullptr)
        return false;
    // These bindings must exist before the controller memory, the workspace and the dynamic values
    // are made: all three are laid out by the value constant found here.
    record.genericBindings =
        m_HasTransformHierarchy
            ? CreateAnimatorGenericBindings(*record.clipSet, root, &avatar, *record.controller, allocator)
            : CreateFlattenedGenericBindings(*record.clipSet, root, &avatar, *record.controller, allocator);
    const AnimationSet& set = *record.clipSet->animationSet;
    const ValueArrayConstant& bound = *record.genericBindings->values.valueConstant;
    record.controllerMemory = CreateControllerMemory(*record.controller, avatar, set, bound, allocator);
    record.memory->m_ControllerMemory = record.controllerMemory;
    record.clipMemories =
        CreateAnimationSetClipMemories(set, record.genericBindings->useBoundCurveCount != 0, allocator);
    record.workspace->m_ControllerWorkspace =
        CreateControllerWorkspace(*record.controller, avatar, set, bound, allocator);
    record.output->m_DynamicValues = MakeValueArray(bound, allocator);
    // The output starts from the defaults, so a bound value that the clip does not set still holds
    // something defined when the writers below run.
    CopyValues(*record.genericBindings->values.defaultValues, *record.output->m_DynamicValues);

    // The clip at the time, without state machine or layer pass.
    if (set.m_ClipCount == 0 || record.clipMemories->m_Memories[0] == nullptr)
        return false;
    const AnimationSetClip& clipRecord = set.m_Clips[0];
    ClipMemory& clipMemory = *record.clipMemories->m_Memories[0];
    float* values = record.clipMemories->m_Output->m_Values;
    const Clip& curves = *muscle->m_Clip;
    // The time is passed on as given; no looping or clamping is done here before the curves are
    // evaluated.
    EvaluateClip(curves, time, clipMemory, values);
    // The number of curve values the clip yields: 10 streamed, 4 dense and 3 constant curves give
    // 17. A negative constant count is taken as 0, since -1 cast to uint32_t would become
    // 4294967295.
    const uint32_t evaluated = curves.m_StreamedClip.curveCount + curves.m_DenseClip.m_CurveCount +
                               uint32_t(std::max(clipMemory.m_ConstantCurveCount, 0));
    ControllerWorkspace& controllerWorkspace = *record.workspace->m_ControllerWorkspace;
    // Cleared first, so no mark from before is in the mask when BindClipValues receives it.
    FillValueMask(*controllerWorkspace.m_LeafMask, false);
    BindClipValues(*record.genericBindings->values.defaultValues, clipRecord, values, evaluated, set.m_IntegerStride,
                   *record.output->m_DynamicValues, *controllerWorkspace.m_LeafMask);
    if (humanoid && record.output->m_BaseHumanPose != nullptr && record.output->m_FinalHumanPose != nullptr)
    {
        ValuesToHumanPose(*muscle, values, *record.output->m_BaseHumanPose);
        // There is no layer pass to mix poses, so the final pose is a plain copy of the base pose.
        // It must be filled before the skeleton pass runs, and that pass before its result goes to
        // the avatar pose.
        human::HumanPoseCopy(*record.output->m_FinalHumanPose, *record.output->m_BaseHumanPose);
        EvaluateHumanSkeletonPass(avatar, *record.input, *record.output, *record.memory, *record.workspace,
                                  record.controller);
        WriteHumanSkeletonToAvatarPose(avatar, *record.output, *record.memory, *record.workspace);
    }

    // Into the scene.
    if (humanoid && m_HasTransformHierarchy && record.avatarBindings != nullptr &&
        record.output->m_SkeletonPose != nullptr)
        WriteSkeletonPoseToTransforms(*record.avatarBindings, *record.output->m_SkeletonPose);
    // Comes after the skeleton pose, so where both write the same transform, the value bound from
    // the clip stands.
    WriteTransformValues(*record.genericBindings, *record.output->m_DynamicValues, nullptr);
    // Transforms are announced once both writes are done and before fields and objects are
    // written, the same order as in UpdateAnimators.
    NotifyBoundTransformsChanged(root, *record.genericBindings, record.avatarBindings, 0);
    WriteFloatValues(*record.genericBindings, *record.output->m_DynamicValues);
    WriteObjectReferenceValues(*record.genericBindings, *record.output->m_DynamicValues);
    return true;
}

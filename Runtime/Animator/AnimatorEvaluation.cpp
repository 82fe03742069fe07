/*
 * Advances a controller's state machines, then evaluates the clips their states play and mixes
 * them, layer by layer, into the output values, the root motion and the human poses.
 * EvaluateStateMachines must run before EvaluateLayers, which reads the state machine outputs it
 * leaves in the controller workspace. Within a layer each playing clip, a leaf, fills one slot of
 * the leaf results; the slots are blended into a layer buffer and that buffer into the output.
 * Leaves and layers reuse the same workspace masks and buffers, so each result has to be consumed
 * before the next one is evaluated. A remaining mask marks values that are still unset, and these
 * get their defaults at the end.
 */
#include "Runtime/Animator/AnimatorEvaluation.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Animator/HumanoidPasses.h"
#include "Runtime/Animator/RootMotion.h"
#include "Runtime/Animator/movanta/HumanClip.h"
#include "Runtime/Animator/movanta/MuscleClip.h"

namespace movanta
{
namespace animation
{
namespace
{
using statemachine::StateMachineMemory;
using statemachine::StateMachineOutput;
using statemachine::StateOutput;

// What stays the same for all layers of one EvaluateLayers call. It only refers to its parts, so
// it must not outlive that call. The two flags are never both true: the root-motion bone counts
// only when there is no human.
struct LayerContext
{
    const AnimatorValueBindings& bindings;
    const AvatarInput& input;
    AvatarOutput& output;
    AvatarMemory& avatarMemory;
    AvatarWorkspace& avatarWorkspace;
    ControllerWorkspace& workspace;
    AnimationSetClipMemories& clipMemories;
    // A root-motion bone (without human), and a human with skeleton nodes.
    bool rootMotion;
    bool humanoid;
};

// The gravity weight of a leaf: the bound gravity value when the clip
// animates it, else 1 for clips that keep their height in the pose.
float LeafGravityWeight(const AnimationSet& set, const ValueArray& values, const ValueArrayMask& leafMask,
                        const ClipMuscleConstant& clip)
{
    // A negative index means that the set has no gravity value. The mask test matters because an
    // unanimated slot holds the default, which must not pass for the clip's own weight.
    const int32_t index = set.m_GravityWeightIndex;
    if (index >= 0 && uint32_t(index) < values.m_FloatCount && leafMask.m_FloatValues[index])
        return values.m_FloatValues[index];
    return clip.m_LoopBlendPositionY ? 1.0f : 0.0f;
}

// True when all components of a value lie among the evaluated curves; -1 stands for unbound. Index
// 5 with 3 components needs 8 curves, so with 7 evaluated the whole value counts as unbound rather
// than being read in part.
bool CurveFits(int16_t index, uint32_t count, uint32_t evaluated)
{
    return index >= 0 && uint32_t(index) + count <= evaluated;
}

// Evaluates the leaves of one state, current or next, into consecutive slots. The counter runs on
// across both calls for a layer, so the next state's leaves follow the current one's. A skipped
// clip takes no slot, and leaves beyond the last slot are not played.
void EvaluateLayerSide(LayerContext& context, uint32_t layerIndex, bool additive, const StateOutput& side,
                       uint32_t motionSet, uint32_t& counter, ValueArray* output, float sideWeight)
{
    ControllerWorkspace& workspace = context.workspace;
    const AnimationSet& set = *context.bindings.animationSet;
    LeafResults& leaves = *workspace.m_LeafResults;
    const statemachine::MotionSetLeafList& list = side.m_MotionSets[motionSet];
    for (uint32_t i = 0; i < list.m_Count && counter < leaves.m_Count; ++i)
    {
        const int32_t clipIndex = list.m_ClipIndex[i];
        if (clipIndex < 0 || uint32_t(clipIndex) >= set.m_ClipCount)
            continue;
        const AnimationSetClip& record = set.m_Clips[clipIndex];
        ClipMemory* clipMemory = context.clipMemories.m_Memories[clipIndex];
        if (record.m_Clip == nullptr || record.m_Clip->m_Clip.IsNull() || clipMemory == nullptr)
            continue;
        const ClipMuscleConstant& muscle = *record.m_Clip;
        const bool reverse = list.m_Reverse[i] != 0;
        ClipMuscleInput clipInput;
        clipInput.m_Time = side.m_Time;
        clipInput.m_PreviousTime = side.m_PreviousTime;
        clipInput.m_Reverse = reverse;
        clipInput.m_Mirror = list.m_Mirror != nullptr && list.m_Mirror[i] != 0;
        clipInput.m_CycleOffset = list.m_CycleOffset[i];
        MotionOutput* motion = leaves.m_Motions != nullptr ? leaves.m_Motions[counter] : nullptr;
        // Motion is handled in two steps: here before the clip's curves are evaluated, and again
        // further down, once the current curves are in the values buffer or bound to the
        // destination.
        if (motion != nullptr && context.humanoid)
            EvaluateHumanClipPrevious(muscle, clipInput, *motion, *clipMemory);
        else if (motion != nullptr && context.rootMotion)
            EvaluateClipRootMotion(muscle, clipInput, *motion, *clipMemory);
        // The first leaf of layer 0 is written straight to the output. If it proves to be the only
        // leaf, at full weight, BlendLeafValues needs no copy at all.
        ValueArray& destination = (output != nullptr && counter == 0) ? *output : *leaves.m_Values[counter];
        float u = 0, whole = 0;
        // The clip's own offset and the one its leaf asks for add up: 0.25 and 0.5 start the clip
        // at 0.75 of its cycle.
        const float cycleOffset = muscle.m_CycleOffset + list.m_CycleOffset[i];
        const float clipTime = ComputeClipTime(side.m_Time, muscle.m_StartTime, muscle.m_StopTime, cycleOffset,
                                               muscle.m_LoopTime, reverse, u, whole);
        const Clip& clip = *muscle.m_Clip;
        // One buffer serves all clips, so this leaf's curves must be bound and its human pose
        // evaluated before the next leaf overwrites them.
        float* values = context.clipMemories.m_Output->m_Values;
        EvaluateClip(clip, clipTime, *clipMemory, values);
        // Bounds the curve indices that may be read: 10 streamed, 4 dense and 2 constant curves
        // allow 0 to 15. A negative constant count is taken as 0, since converted to unsigned it
        // would lift the bound far past the evaluated curves.
        const uint32_t evaluated = clip.m_StreamedClip.curveCount + clip.m_DenseClip.m_CurveCount +
                                   uint32_t(std::max(clipMemory->m_ConstantCurveCount, 0));
        BindClipValues(*context.bindings.defaultValues, record, values, evaluated, set.m_IntegerStride, destination,
                       *workspace.m_LeafMask);
        // The leaf mask is rewritten for each leaf; the layer mask gathers the values that at
        // least one leaf of the layer animates.
        UniteValueMask(*workspace.m_LayerMask, *workspace.m_LeafMask);
        const bool loopBlend = muscle.m_LoopTime && muscle.m_LoopBlend;
        // Relies on the leaf mask BindClipValues has just written, and is needed only for the
        // subtraction or the loop blend below.
        if (additive || loopBlend)
            ReadClipStartStopValues(muscle, record, *workspace.m_LeafMask, *workspace.m_ClipStartValues,
                                    *workspace.m_ClipStopValues);
        if (motion != nullptr && context.humanoid && leaves.m_Poses != nullptr)
        {
            human::HumanPose& pose = *leaves.m_Poses[counter];
            ClipMuscleInput humanInput = clipInput;
            // A target index outside 0 to 5 is moved to the nearer end, so 9 becomes 5. This is
            // done on a copy, which leaves the avatar input as it was given.
            humanInput.m_TargetIndex = std::clamp(context.input.m_TargetIndex, 0, 5);
            humanInput.m_TargetTime = context.input.m_TargetTime;
            EvaluateHumanClip(muscle, humanInput, values, *motion, pose, *clipMemory);
            if (additive && context.avatarWorkspace.m_ReferencePose != nullptr)
                MakeHumanPoseAdditive(muscle, *motion, pose, *context.avatarWorkspace.m_ReferencePose);
        }
        else if (motion != nullptr && context.rootMotion)
            RootMotionFromBone(context.bindings, *motion, destination, context.avatarWorkspace);
        // Read before the subtraction below, which would turn a bound gravity value into its
        // difference from the clip's first pose.
        if (motion != nullptr)
            motion->m_GravityWeight = LeafGravityWeight(set, destination, *workspace.m_LeafMask, muscle);
        // An additive layer plays the clip relative to its first pose; a
        // looping clip that blends its loop still closes the loop there.
        if (additive)
            SubtractReferenceValues(*workspace.m_ClipStartValues, destination, *workspace.m_LeafMask);
        if (loopBlend)
            AddWeightedDelta(*workspace.m_ClipStartValues, *workspace.m_ClipStopValues, destination, u,
                             *workspace.m_LeafMask);
        // The leaf's share within its state times the state's share in the transition. A leaf of
        // weight 0.5 in the current state at blend 0.2 gets 0.5 * 0.8 = 0.4. The layer's weight is
        // not part of it.
        const float weight = list.m_Weight[i] * sideWeight;
        leaves.m_Weights[counter] = weight;
        // A full info list drops only the record; the leaf is still blended.
        if (workspace.m_LeafClipInfoCount < workspace.m_LeafClipInfoCapacity)
        {
            float previousU = 0;
            const float previousTime = ComputeClipTime(side.m_PreviousTime, muscle.m_StartTime, muscle.m_StopTime,
                                                       muscle.m_CycleOffset, muscle.m_LoopTime, reverse, previousU,
                                                       whole);
            LeafClipInfo& info = workspace.m_LeafClipInfos[workspace.m_LeafClipInfoCount++];
            info.m_ClipIndex = record.m_ClipIndex;
            info.m_LayerIndex = int32_t(layerIndex);
            info.m_Weight = weight;
            info.m_PreviousTime = previousTime;
            info.m_Time = clipTime;
            info.m_Reverse = reverse;
        }
        ++counter;
    }
}

// True when the output already holds the layer's values.
bool BlendLeafValues(LayerContext& context, uint32_t count, bool additive, ValueArray* output, bool slotZeroFrozen)
{
    ControllerWorkspace& workspace = context.workspace;
    LeafResults& leaves = *workspace.m_LeafResults;
    ValueArray& layerValues = *workspace.m_LayerValues;
    const ValueArray& defaults = *context.bindings.defaultValues;
    if (count == 0)
    {
        CopyValuesMasked(defaults, layerValues, *workspace.m_LayerMask);
        return false;
    }
    // Slot 0 of layer 0 was evaluated into the output, unless it holds the
    // frozen blend of an interrupted transition.
    const bool slotZeroInOutput = output != nullptr && !slotZeroFrozen;
    // One leaf at full weight, within 1e-6, needs no blending. A lone leaf at 0.5 does go through
    // BlendValues, as its slot alone is not the layer's result.
    if (count == 1 && std::fabs(leaves.m_Weights[0] - 1.0f) <= 1e-6f)
    {
        if (slotZeroInOutput)
            return true;
        CopyValuesMasked(*leaves.m_Values[0], layerValues, *workspace.m_LayerMask);
        return false;
    }
    // Every slot takes part; slot 0 is lent the output for the call.
    ValueArray* const slotZero = leaves.m_Values[0];
    if (slotZeroInOutput)
        leaves.m_Values[0] = output;
    // An additive layer passes no defaults, because its leaves already hold differences from their
    // first pose and not whole values.
    BlendValues(additive ? nullptr : &defaults, layerValues, leaves.m_Values, leaves.m_Weights, count,
                *workspace.m_LayerMask);
    // Put back at once: the next layer writes its first leaf to slot 0 and would otherwise
    // overwrite the output.
    leaves.m_Values[0] = slotZero;
    return false;
}

// Evaluates both sides of a layer and blends them. On return the layer mask holds the animated
// values and filled the number of slots used. True means that the result is already in the output
// and m_LayerValues was not written.
bool EvaluateLayer(LayerContext& context, uint32_t layerIndex, ValueArray* output, uint32_t& filled)
{
    const ControllerConstant& controller = *context.bindings.controller;
    const LayerConstant& layer = *controller.m_LayerArray[layerIndex];
    ControllerWorkspace& workspace = context.workspace;
    ControllerMemory& memory = *context.avatarMemory.m_ControllerMemory;
    const uint32_t machine = layer.m_StateMachineIndex;
    const StateMachineOutput& smOutput = *workspace.m_StateMachineOutput[machine];
    const StateMachineMemory& smMemory = *memory.m_StateMachineMemory[machine];
    BlendingState& blending = memory.m_InteruptedTransitionsBlendingStateArray[layerIndex];
    const uint32_t motionSet = layer.m_StateMachineMotionSetIndex;
    const bool additive = layer.m_LayerBlendingMode == 1;
    FillValueMask(*workspace.m_LayerMask, false);
    uint32_t counter = 0;
    filled = 0;
    // A motion set the state machine doesn't have leaves the layer with an empty mask and no
    // filled slot.
    if (motionSet >= smOutput.m_MotionSetCount)
        return false;
    // These tests look at the listed leaves, before unusable clips are skipped, so a state whose
    // clips are all skipped still keeps its share of the blend.
    const bool currentHas = smOutput.m_Current.m_MotionSets[motionSet].m_Count > 0;
    const bool nextHas = smOutput.m_Next.m_MotionSets[motionSet].m_Count > 0;
    const float blend = smOutput.m_BlendFactor;
    LeafResults& leaves = *workspace.m_LeafResults;
    bool frozen = false;
    // After an interruption the blend saved at that time stands in for the current state, which is
    // not evaluated. It occupies slot 0 like a leaf: at blend 0.3 it weighs 0.7, and the next
    // state's leaves share 0.3.
    if (smMemory.m_InInterruptedTransition && leaves.m_Count > 0)
    {
        leaves.m_Weights[0] = 1 - blend;
        // Has to be read here, since the end of this function may save a new blend over it.
        CopyValues(*blending.m_DynamicValuesBlending, *leaves.m_Values[0]);
        CopyValueMask(*workspace.m_LeafMask, *blending.m_DynamicValuesBlendingMask);
        UniteValueMask(*workspace.m_LayerMask, *workspace.m_LeafMask);
        if (leaves.m_Motions != nullptr && blending.m_MotionBlending != nullptr)
            MotionOutputCopy(*leaves.m_Motions[0], *blending.m_MotionBlending, context.rootMotion, context.humanoid,
                             layer.m_BodyMask);
        if (leaves.m_Poses != nullptr && blending.m_HumanPoseBlending != nullptr)
            human::HumanPoseCopy(*leaves.m_Poses[0], *blending.m_HumanPoseBlending);
        counter = 1;
        frozen = true;
    }
    else
        EvaluateLayerSide(context, layerIndex, additive, smOutput.m_Current, motionSet, counter, output,
                          nextHas ? 1 - blend : 1.0f);
    // When only one state has leaves it gets full weight, so a transition to or from an empty
    // state doesn't fade. In an interrupted transition the frozen slot holds the rest, so the next
    // state keeps its blend factor even if the current one is empty.
    const float nextWeight = currentHas ? blend : (smMemory.m_InInterruptedTransition ? blend : 1.0f);
    // If the current state filled no slot, the counter is still 0 and the next state's first leaf
    // takes the output. With a frozen slot 0 the output is withheld.
    EvaluateLayerSide(context, layerIndex, additive, smOutput.m_Next, motionSet, counter, frozen ? nullptr : output,
                      nextWeight);
    const bool outputHolds = BlendLeafValues(context, counter, additive, output, frozen);
    // Kept through the transition, so that an interruption can go on from the last blended values.
    // The mask is saved before EvaluateLayers narrows it by the layer's own mask.
    if (smMemory.m_InTransition)
    {
        CopyValues(outputHolds ? *output : *workspace.m_LayerValues, *blending.m_DynamicValuesBlending);
        CopyValueMask(*blending.m_DynamicValuesBlendingMask, *workspace.m_LayerMask);
        blending.m_BlendFactor = blend;
    }
    const uint32_t n = std::min(counter, leaves.m_Count);
    if (leaves.m_Motions != nullptr && workspace.m_LayerMotion != nullptr)
        BlendLeafMotions(leaves.m_Motions, leaves.m_Weights, n, *workspace.m_LayerMotion,
                         smMemory.m_InTransition ? blending.m_MotionBlending : nullptr, context.rootMotion,
                         context.humanoid, layer.m_BodyMask);
    if (context.humanoid && leaves.m_Poses != nullptr && workspace.m_LayerPose != nullptr)
    {
        BlendLeafHumanPoses(leaves.m_Poses, leaves.m_Weights, n, *workspace.m_LayerPose,
                            smMemory.m_InTransition ? blending.m_HumanPoseBlending : nullptr);
        // Feet speeds are gathered from each leaf's own motion and pose, not from the blended
        // ones; EvaluateLayers clears the sum once, before the first layer.
        for (uint32_t i = 0; i < n && leaves.m_Motions != nullptr; ++i)
            AccumulateFeetSpeeds(*leaves.m_Motions[i], *leaves.m_Poses[i], context.input.m_DeltaTime,
                                 context.avatarWorkspace);
    }
    filled = counter;
    return outputHolds;
}
} // namespace

// Sorts a clip's raw curve output into the slots of the value array. Every destination and mask
// entry is written, so nothing of the previous leaf shows through: an unbound value gets its
// default and a false mask entry. A missing binding table counts as all unbound.
void BindClipValues(const ValueArray& defaults, const AnimationSetClip& record, const float* clipOutput,
                    uint32_t evaluatedCurves, int32_t integerStride, ValueArray& destination, ValueArrayMask& leafMask)
{
    for (uint32_t i = 0; i < destination.m_PositionCount; ++i)
    {
        const int16_t curve = record.m_PositionBindings != nullptr ? record.m_PositionBindings[i] : int16_t(-1);
        const bool bound = CurveFits(curve, 3, evaluatedCurves);
        leafMask.m_PositionValues[i] = bound;
        destination.m_PositionValues[i] =
            bound ? float4(clipOutput[curve], clipOutput[curve + 1], clipOutput[curve + 2], 0)
                  : defaults.m_PositionValues[i];
    }
    for (uint32_t i = 0; i < destination.m_QuaternionCount; ++i)
    {
        const int16_t curve = record.m_QuaternionBindings != nullptr ? record.m_QuaternionBindings[i] : int16_t(-1);
        const bool bound = CurveFits(curve, 4, evaluatedCurves);
        leafMask.m_QuaternionValues[i] = bound;
        destination.m_QuaternionValues[i] =
            bound ? float4(clipOutput[curve], clipOutput[curve + 1], clipOutput[curve + 2], clipOutput[curve + 3])
                  : defaults.m_QuaternionValues[i];
    }
    for (uint32_t i = 0; i < destination.m_ScaleCount; ++i)
    {
        const int16_t curve = record.m_ScaleBindings != nullptr ? record.m_ScaleBindings[i] : int16_t(-1);
        const bool bound = CurveFits(curve, 3, evaluatedCurves);
        leafMask.m_ScaleValues[i] = bound;
        destination.m_ScaleValues[i] =
            bound ? float4(clipOutput[curve], clipOutput[curve + 1], clipOutput[curve + 2], 1)
                  : defaults.m_ScaleValues[i];
    }
    for (uint32_t i = 0; i < destination.m_FloatCount; ++i)
    {
        const int16_t curve = record.m_FloatBindings != nullptr ? record.m_FloatBindings[i] : int16_t(-1);
        const bool bound = CurveFits(curve, 1, evaluatedCurves);
        leafMask.m_FloatValues[i] = bound;
        destination.m_FloatValues[i] = bound ? clipOutput[curve] : defaults.m_FloatValues[i];
    }
    for (uint32_t i = 0; i < destination.m_IntCount; ++i)
    {
        const int16_t curve = record.m_IntBindings != nullptr ? record.m_IntBindings[i] : int16_t(-1);
        bool bound = CurveFits(curve, 1, evaluatedCurves);
        int32_t value = defaults.m_IntValues[i];
        if (bound)
        {
            // The curve holds an entry of the clip's integer table.
            const float entry = clipOutput[curve];
            // The entry is scaled by the stride and divided again below: entry 3 at stride 4 gives
            // offset 12 and table index 3. The 64-bit product can't wrap. A negative entry takes
            // the largest offset, which fails the count test; a stride of zero or less never
            // reaches the division.
            const uint64_t offset = entry >= 0 ? uint64_t(uint32_t(entry)) * uint32_t(std::max(integerStride, 0)) : ~0ull;
            if (integerStride > 0 && offset / uint32_t(integerStride) < record.m_IntegerTableCount)
                value = record.m_IntegerTable[offset / uint32_t(integerStride)];
            else
                bound = false;
        }
        // An entry outside the table has cleared bound, so the default put in its place isn't
        // blended as something the clip animates.
        leafMask.m_IntValues[i] = bound;
        destination.m_IntValues[i] = value;
    }
}

// Collects the values at the clip's start and stop for additive layers and loop blending. The
// delta array is indexed by the same curve numbers as the clip output, but has its own count to
// check against. Entries outside leafMask keep what an earlier leaf left, so the results are to be
// used with the same mask. Integers are not read.
void ReadClipStartStopValues(const ClipMuscleConstant& clip, const AnimationSetClip& record,
                             const ValueArrayMask& leafMask, ValueArray& start, ValueArray& stop)
{
    const ValueDelta* deltas = clip.m_ValueArrayDelta.Get();
    const uint32_t count = clip.m_ValueArrayDeltaCount;
    auto read = [&](const int16_t* table, uint32_t i, uint32_t components, float4& a, float4& b) {
        const int16_t curve = table != nullptr ? table[i] : int16_t(-1);
        if (!CurveFits(curve, components, count))
            return;
        for (uint32_t c = 0; c < components; ++c)
        {
            a[int(c)] = deltas[curve + c].m_Start;
            b[int(c)] = deltas[curve + c].m_Stop;
        }
    };
    for (uint32_t i = 0; i < start.m_PositionCount; ++i)
        if (leafMask.m_PositionValues[i])
            read(record.m_PositionBindings, i, 3, start.m_PositionValues[i], stop.m_PositionValues[i]);
    for (uint32_t i = 0; i < start.m_QuaternionCount; ++i)
        if (leafMask.m_QuaternionValues[i])
            read(record.m_QuaternionBindings, i, 4, start.m_QuaternionValues[i], stop.m_QuaternionValues[i]);
    for (uint32_t i = 0; i < start.m_ScaleCount; ++i)
        if (leafMask.m_ScaleValues[i])
        {
            read(record.m_ScaleBindings, i, 3, start.m_ScaleValues[i], stop.m_ScaleValues[i]);
            // BindClipValues gives bound scales a w of 1; with zero in both, that component
            // carries no difference between start and stop.
            start.m_ScaleValues[i].w = 0;
            stop.m_ScaleValues[i].w = 0;
        }
    for (uint32_t i = 0; i < start.m_FloatCount; ++i)
    {
        const int16_t curve = record.m_FloatBindings != nullptr ? record.m_FloatBindings[i] : int16_t(-1);
        if (leafMask.m_FloatValues[i] && CurveFits(curve, 1, count))
        {
            start.m_FloatValues[i] = deltas[curve].m_Start;
            stop.m_FloatValues[i] = deltas[curve].m_Stop;
        }
    }
}

// Advances each state machine once, however many layers share it. The outputs stay in the
// controller workspace for EvaluateLayers, and the states' progress in the controller memory.
void EvaluateStateMachines(const AvatarConstant&, const AvatarInput& input, AvatarOutput&, AvatarMemory& avatarMemory,
                           AvatarWorkspace& workspace, const ControllerConstant* controller, const AnimationSet& set)
{
    if (controller == nullptr)
        return;
    // Cleared before the checks below, so that a run without memory or machines doesn't keep the
    // last frame's answer. Without a controller it is left alone.
    workspace.m_IKOnFeet = false;
    ControllerMemory* memory = avatarMemory.m_ControllerMemory;
    ControllerWorkspace* controllerWorkspace = workspace.m_ControllerWorkspace;
    if (memory == nullptr || controllerWorkspace == nullptr || controller->m_StateMachineCount == 0)
        return;
    for (uint32_t i = 0; i < controller->m_StateMachineCount; ++i)
    {
        const statemachine::StateMachineConstant& machine = *controller->m_StateMachineArray[i];
        statemachine::StateMachineInput smInput;
        // Collects from the layers that use this machine what it needs as input. Layers with a
        // motion set the machine doesn't have are ignored, which also keeps the weight index
        // within its sets.
        for (uint32_t l = 0; l < controller->m_LayerCount; ++l)
        {
            const LayerConstant& layer = *controller->m_LayerArray[l];
            if (layer.m_StateMachineIndex != i || layer.m_StateMachineMotionSetIndex >= machine.m_MotionSetCount)
                continue;
            // The layer playing motion set 0 leads the machine: only its goto request is heard,
            // and its set weighs 1. A synced layer counts toward the timing only if it is set to:
            // at layer weight 0.4 the sets weigh 1 and 0.4, otherwise 1 and 0.
            if (layer.m_StateMachineMotionSetIndex == 0)
            {
                smInput.m_GotoStateRequest =
                    input.m_GotoStateRequestArray != nullptr ? &input.m_GotoStateRequestArray[l] : nullptr;
                controllerWorkspace->m_MotionSetWeights[0] = 1.0f;
            }
            else
                controllerWorkspace->m_MotionSetWeights[layer.m_StateMachineMotionSetIndex] =
                    layer.m_SyncedLayerAffectsTiming ? memory->m_LayerWeights[l] : 0.0f;
        }
        smInput.m_DeltaTime = input.m_DeltaTime;
        smInput.m_Values = memory->m_Values;
        smInput.m_MotionSetWeights = controllerWorkspace->m_MotionSetWeights;
        statemachine::StateMachineWorkspace& smWorkspace = *controllerWorkspace->m_StateMachineWorkspace[i];
        smWorkspace.m_ValuesConstant = controller->m_Values.Get();
        statemachine::StateMachineOutput& smOutput = *controllerWorkspace->m_StateMachineOutput[i];
        statemachine::EvaluateStateMachine(machine, smInput, smOutput, *memory->m_StateMachineMemory[i], smWorkspace,
                                           &set);
        // A single state that wants feet IK, in whichever machine, turns it on for the whole
        // avatar.
        workspace.m_IKOnFeet = workspace.m_IKOnFeet || smOutput.m_Current.m_FeetIK || smOutput.m_Next.m_FeetIK;
    }
}

// Evaluates the layers in order and blends each over the result of those before it, so layer 0 is
// the base. Needs the state machine outputs of the same step.
void EvaluateLayers(const AnimatorValueBindings& bindings, const AvatarInput& input, AvatarOutput& output,
                    AvatarMemory& avatarMemory, AvatarWorkspace& workspace, AnimationSetClipMemories& clipMemories)
{
    ControllerWorkspace* controllerWorkspace = workspace.m_ControllerWorkspace;
    ControllerMemory* memory = avatarMemory.m_ControllerMemory;
    const ControllerConstant* controller = bindings.controller;
    if (controllerWorkspace == nullptr || memory == nullptr || output.m_DynamicValues == nullptr)
        return;
    // Nothing is written yet, so all values remain to be set.
    FillValueMask(*controllerWorkspace->m_RemainingMask, true);
    controllerWorkspace->m_LeafClipInfoCount = 0;
    const AvatarConstant* avatar = bindings.avatar;
    // Human evaluation needs both pose outputs; if one is missing, the avatar is treated as one
    // without a human.
    const bool humanoid = avatar != nullptr && HasHuman(*avatar) && output.m_BaseHumanPose != nullptr &&
                          output.m_FinalHumanPose != nullptr;
    const bool rootMotion = avatar != nullptr && !humanoid && HasRootMotionBone(*avatar);
    MotionOutput* motion = (humanoid || rootMotion) ? output.m_MotionOutput : nullptr;
    if (motion != nullptr)
        MotionOutputReset(*motion);
    if (humanoid)
        workspace.m_FeetSpeeds = float4(0, 0, 0, 0);
    ValueArray& outputValues = *output.m_DynamicValues;
    // Without a controller the motion and the feet speeds have been reset, but the output values
    // stay as they were.
    if (controller == nullptr || memory->m_StateMachineMemory == nullptr)
        return;
    LayerContext context{bindings,           input,        output,     avatarMemory, workspace,
                         *controllerWorkspace, clipMemories, rootMotion, humanoid};
    const AnimationSet& set = *bindings.animationSet;
    for (uint32_t l = 0; l < controller->m_LayerCount; ++l)
    {
        const LayerConstant& layer = *controller->m_LayerArray[l];
        if (layer.m_StateMachineIndex >= controller->m_StateMachineCount)
            continue;
        // The base layer always plays in full, whatever its stored weight. For the others the
        // stored weight is multiplied by the one the state machine keeps for their motion set: 0.5
        // and 0.8 give 0.4, and a set it doesn't have gives 0.
        float weight = 1.0f;
        if (l != 0)
        {
            const StateMachineMemory& smMemory = *memory->m_StateMachineMemory[layer.m_StateMachineIndex];
            const float autoWeight = layer.m_StateMachineMotionSetIndex < smMemory.m_MotionSetCount
                                         ? smMemory.m_MotionSetAutoWeightArray[layer.m_StateMachineMotionSetIndex]
                                         : 0.0f;
            weight = memory->m_LayerWeights[l] * autoWeight;
        }
        uint32_t filled = 0;
        const bool outputHolds = EvaluateLayer(context, l, l == 0 ? &outputValues : nullptr, filled);
        // Comes before either way of blending, so that values masked out of the layer stay out of
        // the result.
        if (set.m_LayerMasks != nullptr && set.m_LayerMasks[l] != nullptr)
            IntersectValueMask(*controllerWorkspace->m_LayerMask, *set.m_LayerMasks[l]);
        if (outputHolds)
        {
            // The output holds the whole leaf, including values the layer's mask excludes.
            // Flipping the mask marks those as remaining: a layer mask of 1, 1, 0 leaves 0, 0, 1,
            // and the third value is replaced by its default at the end.
            CopyValueMask(*controllerWorkspace->m_RemainingMask, *controllerWorkspace->m_LayerMask);
            FlipValueMask(*controllerWorkspace->m_RemainingMask);
        }
        else
            BlendLayerValues(*bindings.defaultValues, *controllerWorkspace->m_LayerValues,
                             *controllerWorkspace->m_LayerMask, weight, layer.m_LayerBlendingMode, outputValues,
                             *controllerWorkspace->m_RemainingMask);
        const bool additive = layer.m_LayerBlendingMode == 1;
        if (motion != nullptr && controllerWorkspace->m_LayerMotion != nullptr)
        {
            // An empty base layer has no motion worth blending, as EvaluateLayer may have returned
            // before writing m_LayerMotion.
            if (l == 0 && filled == 0)
                MotionOutputReset(*motion);
            else
                BlendLayerMotion(*controllerWorkspace->m_LayerMotion, l, weight, additive, *motion,
                                 rootMotion && bindings.rootMotionFlags != nullptr && bindings.rootMotionFlags[l] != 0,
                                 humanoid, layer.m_BodyMask);
        }
        if (humanoid && controllerWorkspace->m_LayerPose != nullptr)
        {
            // As with the motion, an empty base layer clears both poses, giving later layers a
            // defined pose to blend onto.
            if (l == 0 && filled == 0)
            {
                human::HumanPoseClear(*output.m_BaseHumanPose);
                human::HumanPoseClear(*output.m_FinalHumanPose);
            }
            else
                BlendLayerHumanPose(*avatar->m_Human, *controllerWorkspace->m_LayerPose, layer.m_BodyMask, l, weight,
                                    additive, *output.m_BaseHumanPose, *output.m_FinalHumanPose);
        }
    }
    // Values that no layer supplied get their defaults. This must wait until after the last layer,
    // as each one may still take entries off the mask.
    CopyValuesMasked(*bindings.defaultValues, outputValues, *controllerWorkspace->m_RemainingMask);
    // The map pairs output values with the controller's own values, which EvaluateStateMachines
    // takes as input. It is applied only now, when the defaults are in and every output value is
    // final.
    if (controller->m_Values.Get() != nullptr && memory->m_Values != nullptr && set.m_ParameterMap != nullptr)
        CopyValuesByTargetMap(*bindings.valueConstant, outputValues, *controller->m_Values, *memory->m_Values,
                              set.m_ParameterMap);
    // Comes last, since it works on the motion blended from all layers and on feet speeds gathered
    // from their leaves.
    if (humanoid && motion != nullptr)
        ApplyFeetPivot(*avatar, input, output, avatarMemory, workspace);
}
} // namespace animation
} // namespace movanta

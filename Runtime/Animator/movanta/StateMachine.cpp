/*
 * Advances a state machine by one time step and reports which clips play, with what weights, for
 * the current state and, during a transition, the next one. Each call evaluates the current state
 * first, then looks for a requested or conditional transition, then evaluates the next state and
 * moves the blend forward. Memory carries state indices, clocks and transition progress from call
 * to call; the workspace holds scratch for the blend trees, and the output is refilled each time.
 * The goto request is both input and a channel by which a newly started transition hands its start
 * time to the next state's evaluation. The remaining functions build and release these structures.
 */
#include "Runtime/Animator/movanta/StateMachine.h"

#include <algorithm>
#include <cmath>

namespace movanta
{
namespace statemachine
{
namespace
{
using animation::BlendTreeConstant;
using animation::BlendTreeOutput;

// The value of a parameter by its ID: its entry in the constant, or null.
const ValueConstant* FindParameter(const ValueArrayConstant* constant, uint32_t id)
{
    const int index = FindValueConstantIndex(constant, id);
    return index >= 0 ? &constant->m_ValueArray[index] : nullptr;
}

// False means the value could not be read, which makes the condition fail; the value itself comes
// back through the reference.
bool ReadBool(const ValueArray& values, const ValueConstant& parameter, bool& value)
{
    if (parameter.m_Index >= values.m_BoolCount)
        return false;
    value = values.m_BoolValues[parameter.m_Index];
    return true;
}

bool ReadInt(const ValueArray& values, const ValueConstant& parameter, float& value)
{
    if (parameter.m_Index >= values.m_IntCount)
        return false;
    // Converted to float so that integers and floats go through the same threshold comparisons.
    value = float(values.m_IntValues[parameter.m_Index]);
    return true;
}

bool ReadNumber(const ValueArray& values, const ValueConstant& parameter, float& value)
{
    if (parameter.m_Type == kInt32Type)
        return ReadInt(values, parameter, value);
    if (parameter.m_Type == kFloatType && parameter.m_Index < values.m_FloatCount)
    {
        value = values.m_FloatValues[parameter.m_Index];
        return true;
    }
    return false;
}

// Tells whether the step from previousTime to time crossed the exit time, and by how much it went
// past. The interval excludes its start and includes its end, so a crossing that lands exactly on
// a step boundary is reported by one step and not by the next as well. Times are in normalised
// units, where 1 is one pass through the state.
bool PassesExitTime(float exitTime, float time, float previousTime, float& overshoot)
{
    // An exit time above 1 names a moment after several passes, so the unwrapped times are
    // compared and it can fire once. Up to 1 it is matched on the fractional times and can fire
    // again on later loops.
    if (exitTime > 1)
    {
        if (previousTime < exitTime && exitTime <= time)
        {
            overshoot = time - exitTime;
            return true;
        }
        return false;
    }
    const float p = std::fmod(previousTime, 1.0f);
    const float t = std::fmod(time, 1.0f);
    float a = p, b = t;
    // The step went over a loop boundary. The start is also expressed relative to the new loop and
    // the end relative to the old one, so each test sees an ordered interval. For previous 0.9 and
    // time 1.1, p = 0.9, t = 0.1, a = -0.1 and b = 1.1. An exit time of 0.05 then passes the first
    // test with overshoot 0.05, and 0.95 passes the second with overshoot 0.15.
    if (p > t)
    {
        a = p - 1;
        b = t + 1;
    }
    if (a < exitTime && exitTime <= t)
    {
        overshoot = t - exitTime;
        return true;
    }
    if (p < exitTime && exitTime <= b)
    {
        overshoot = b - exitTime;
        return true;
    }
    return false;
}

// The leaves and weighted duration of every motion set of the state.
float EvaluateStateMotionSets(const StateConstant& state, const StateMachineInput& input, StateOutput& side,
                              StateMachineWorkspace& workspace, const animation::AnimationSet* set,
                              uint32_t motionSetCount)
{
    float weightedDuration = 0;
    // The output's count, the state's and the workspace's all limit the loop;
    // input.m_MotionSetWeights needs an entry for each set visited.
    const uint32_t sets = std::min(motionSetCount, state.m_MotionSetCount);
    for (uint32_t i = 0; i < sets && i < workspace.m_MotionSetCount; ++i)
    {
        const BlendTreeConstant* tree = GetStateBlendTree(state, i);
        if (tree == nullptr)
            continue;
        MotionSetWorkspace& work = workspace.m_MotionSets[i];
        work.m_Input->m_Values = input.m_Values;
        work.m_Input->m_ValuesConstant = workspace.m_ValuesConstant;
        const LeafInfoConstant& leafInfo = state.m_LeafInfoArray[i];
        animation::EvaluateBlendTree(*tree, *work.m_Input, *work.m_Output, *work.m_Workspace, set,
                                     leafInfo.m_IndexOffset);
        const BlendTreeOutput& treeOutput = *work.m_Output;
        MotionSetLeafList& list = side.m_MotionSets[i];
        // Both lists are walked forward together, so a clip used by several leaves maps to a
        // different position each time: with IDs {7, 9, 7}, two leaves of clip 7 get positions 0
        // and 2. This depends on the tree giving its leaves in the order of the ID array.
        uint32_t searchFrom = 0;
        for (uint32_t l = 0; l < treeOutput.m_MaxLeaves; ++l)
        {
            const animation::BlendTreeLeaf& leaf = treeOutput.m_Leaves[l];
            // This ID marks the end of the used leaves, not a gap.
            if (leaf.m_ClipID == 0xFFFFFFFFu)
                break;
            uint32_t position = searchFrom;
            while (position < leafInfo.m_Count && leafInfo.m_IDArray[position] != leaf.m_ClipID)
                ++position;
            // A leaf that is not found, or has no room left in the list, is dropped. The search
            // position stays put, so later leaves can still match.
            if (position >= leafInfo.m_Count || list.m_Count >= list.m_Capacity)
                continue;
            searchFrom = position + 1;
            const uint32_t k = list.m_Count++;
            list.m_ClipIndex[k] = int32_t(leafInfo.m_IndexOffset + position);
            list.m_Weight[k] = leaf.m_Weight;
            // Two reversals cancel: a reversed leaf in a state of negative speed plays forward.
            // Mirroring combines in the same way below.
            list.m_Reverse[k] = !leaf.m_Reverse ? state.m_Speed < 0 : state.m_Speed >= 0;
            list.m_Mirror[k] = state.m_Mirror != leaf.m_Mirror;
            list.m_CycleOffset[k] = leaf.m_CycleOffset + state.m_CycleOffset;
        }
        // Later motion sets cover earlier ones, so a set's duration counts by its own weight times
        // what every later set with a tree leaves over. With weights 1 and 0.25 and durations 2
        // and 4, the result is 2 * 0.75 + 4 * 0.25 = 2.5. A set without a tree takes nothing away
        // from those before it.
        float contribution = input.m_MotionSetWeights[i] * treeOutput.m_Duration;
        for (uint32_t m = i + 1; m < sets; ++m)
            if (GetStateBlendTree(state, m) != nullptr)
                contribution *= 1 - input.m_MotionSetWeights[m];
        weightedDuration += contribution;
    }
    return weightedDuration;
}

// Fills one side with the state's leaves and advances its time; the
// state's duration in seconds.
float EvaluateState(const StateConstant& state, StateOutput& side, bool current, const StateMachineInput& input,
                    StateMachineMemory& memory, StateMachineWorkspace& workspace,
                    const animation::AnimationSet* set, uint32_t motionSetCount)
{
    // Leaves are appended during evaluation, so the counts have to start from zero.
    for (uint32_t i = 0; i < motionSetCount; ++i)
        side.m_MotionSets[i].m_Count = 0;
    side.m_FeetIK = state.m_IKOnFeet;
    const float weighted = EvaluateStateMotionSets(state, input, side, workspace, set, motionSetCount);
    // A state without motion has duration 0 whatever its speed, never 0 / 0.
    const float duration = weighted == 0 ? 0 : weighted / std::fabs(state.m_Speed);
    // A state of duration 0 advances as if it lasted one second. At speed 0 with motion the
    // duration is infinite, the step becomes 0 and the clock stands still.
    const float advanceDuration = duration == 0 ? 1 : duration;
    const float dt = input.m_DeltaTime;
    float previous = current ? memory.m_CurrentStatePreviousTime : memory.m_NextStatePreviousTime;
    float time = previous + dt / advanceDuration;
    GotoStateRequest* request = input.m_GotoStateRequest;
    // A request with state ID 0 repositions whichever state is evaluated next instead of naming a
    // destination. The start overshoot is in seconds and is scaled to this state's own duration:
    // offset 0.25 with 0.2 s of overshoot in a 4 s state gives 0.25 + 0.05 = 0.3.
    if (memory.m_ActiveGotoState && request != nullptr && request->m_StateID == 0)
    {
        time = request->m_NormalizedTime + request->m_StartOvershoot / advanceDuration;
        // Setting the previous time one step back keeps the pair describing a normal step rather
        // than a jump from the old clock.
        previous = time - dt / advanceDuration;
        // Cleared so that the jump is applied once and the other side, evaluated later in the same
        // call, does not take it too.
        memory.m_ActiveGotoState = false;
        request->m_StartOvershoot = 0;
    }
    side.m_Time = time;
    side.m_PreviousTime = previous;
    if (current)
    {
        memory.m_CurrentStatePreviousTime = time;
        memory.m_CurrentStateDuration = duration;
    }
    else
    {
        memory.m_NextStatePreviousTime = time;
        memory.m_NextStateDuration = duration;
    }
    return duration;
}

bool HasLeaves(const StateOutput& side, uint32_t motionSet)
{
    return side.m_MotionSets[motionSet].m_Count > 0;
}

// Stores the addresses of the elements, not copies, so the elements have to live as long as the
// array is used.
template <class T>
OffsetPtr<T>* NewPointerArray(T* const* elements, uint32_t count, memory::Allocator& allocator)
{
    OffsetPtr<T>* array = memory::NewBlobArray<OffsetPtr<T>>(allocator, count);
    for (uint32_t i = 0; i < count; ++i)
        array[i].Set(elements[i]);
    return array;
}

// The five arrays run in parallel: entry k of each describes the same leaf, and the shared
// capacity is the limit that evaluation checks before appending.
void CreateLeafList(MotionSetLeafList& list, uint32_t capacity, memory::Allocator& allocator)
{
    list.m_Count = 0;
    list.m_Capacity = capacity;
    list.m_ClipIndex = memory::NewBlobArray<int32_t>(allocator, capacity);
    list.m_Weight = memory::NewBlobArray<float>(allocator, capacity);
    list.m_Reverse = memory::NewBlobArray<uint8_t>(allocator, capacity);
    list.m_Mirror = memory::NewBlobArray<uint8_t>(allocator, capacity);
    list.m_CycleOffset = memory::NewBlobArray<float>(allocator, capacity);
}

// The arrays of each list go before the block that holds their pointers.
void DestroyLeafLists(MotionSetLeafList* lists, uint32_t count, memory::Allocator& allocator)
{
    if (lists == nullptr)
        return;
    for (uint32_t i = 0; i < count; ++i)
    {
        allocator.Deallocate(lists[i].m_ClipIndex);
        allocator.Deallocate(lists[i].m_Weight);
        allocator.Deallocate(lists[i].m_Reverse);
        allocator.Deallocate(lists[i].m_Mirror);
        allocator.Deallocate(lists[i].m_CycleOffset);
    }
    allocator.Deallocate(lists);
}
} // namespace

// Matches either the path ID or the name ID. The first state in array order that matches by either
// one wins, so an earlier name match beats a later path match.
int32_t FindStateIndex(const StateMachineConstant& constant, uint32_t id)
{
    for (uint32_t i = 0; i < constant.m_StateConstantCount; ++i)
    {
        const StateConstant& state = *constant.m_StateConstantArray[i];
        if (state.m_PathID == id || state.m_NameID == id)
            return int32_t(i);
    }
    return -1;
}

// Transition IDs share one number space: below kAnyStateTransitionBase they index the state's own
// transitions, from there up to kGotoTransitionID the any-state ones. A goto has no constant
// behind it and yields null, as does an index out of range.
const TransitionConstant* GetTransition(const StateMachineConstant& constant, const StateConstant& state,
                                        uint32_t transitionId)
{
    if (transitionId < kAnyStateTransitionBase)
        return transitionId < state.m_TransitionConstantCount ? state.m_TransitionConstantArray[transitionId].Get()
                                                              : nullptr;
    if (transitionId < kGotoTransitionID)
    {
        const uint32_t index = transitionId - kAnyStateTransitionBase;
        return index < constant.m_AnyStateTransitionConstantCount
                   ? constant.m_AnyStateTransitionConstantArray[index].Get()
                   : nullptr;
    }
    return nullptr;
}

const animation::BlendTreeConstant* GetStateBlendTree(const StateConstant& state, uint32_t motionSet)
{
    if (motionSet >= state.m_MotionSetCount)
        return nullptr;
    // The index array has an entry per motion set, while the tree array holds just the trees that
    // exist; a negative index stands for a set without motion.
    const int32_t index = state.m_BlendTreeConstantIndexArray[motionSet];
    if (index < 0 || uint32_t(index) >= state.m_BlendTreeCount)
        return nullptr;
    return state.m_BlendTreeConstantArray[index].Get();
}

// All conditions must pass, and the first that fails ends the check. The overshoot is set by
// exit-time conditions alone, in normalised time of the source state, and has meaning when the
// result is true. With several exit times, the last one checked supplies it.
bool EvaluateTransitionConditions(const TransitionConstant& transition, const ValueArrayConstant* constant,
                                  const ValueArray* values, float time, float previousTime, float& overshoot)
{
    overshoot = 0;
    // A transition without conditions never starts by itself.
    if (transition.m_ConditionConstantCount == 0)
        return false;
    for (uint32_t c = 0; c < transition.m_ConditionConstantCount; ++c)
    {
        const ConditionConstant& condition = *transition.m_ConditionConstantArray[c];
        const uint32_t mode = condition.m_ConditionMode;
        if (mode == 5)
        {
            if (!PassesExitTime(condition.m_ExitTime, time, previousTime, overshoot))
                return false;
            continue;
        }
        // Every mode other than the exit time reads a parameter, so without values such a
        // transition cannot pass; unknown modes fail as well.
        if (mode == 0 || mode > 7 || values == nullptr)
            return false;
        const ValueConstant* parameter = FindParameter(constant, condition.m_EventID);
        if (parameter == nullptr)
            return false;
        bool passed = false;
        bool flag = false;
        float number = 0;
        switch (mode)
        {
        case 1:
            passed = ReadBool(*values, *parameter, flag) && flag;
            break;
        case 2:
            passed = ReadBool(*values, *parameter, flag) && !flag;
            break;
        case 3:
            passed = ReadNumber(*values, *parameter, number) && number > condition.m_EventThreshold;
            break;
        case 4:
            passed = ReadNumber(*values, *parameter, number) && number < condition.m_EventThreshold;
            break;
        case 6:
            passed = ReadInt(*values, *parameter, number) && number == condition.m_EventThreshold;
            break;
        case 7:
            passed = ReadInt(*values, *parameter, number) && number != condition.m_EventThreshold;
            break;
        }
        if (!passed)
            return false;
    }
    return true;
}

void EvaluateStateMachine(const StateMachineConstant& constant, const StateMachineInput& input,
                          StateMachineOutput& output, StateMachineMemory& memory, StateMachineWorkspace& workspace,
                          const animation::AnimationSet* set)
{
    // The leaf lists of both sides are expected to hold this many motion sets.
    const uint32_t motionSetCount = output.m_MotionSetCount;
    output.m_BlendFactor = 0;
    for (uint32_t i = 0; i < motionSetCount; ++i)
    {
        // Both sides are emptied up front, so that without a transition the next side shows no
        // leaves from an earlier call.
        output.m_Current.m_MotionSets[i].m_Count = 0;
        output.m_Next.m_MotionSets[i].m_Count = 0;
    }
    if (constant.m_StateConstantCount == 0)
    {
        for (uint32_t i = 0; i < memory.m_MotionSetCount; ++i)
            memory.m_MotionSetAutoWeightArray[i] = 0;
        return;
    }
    // A stored index outside the constant, such as a default state that does not exist, falls back
    // to state 0.
    if (memory.m_CurrentStateIndex >= constant.m_StateConstantCount)
        memory.m_CurrentStateIndex = 0;
    const bool wasInTransition = memory.m_InTransition;
    // Evaluated before any transition is considered, since exit times are tested against the times
    // this writes and the overshoot is scaled by the duration it stores.
    const StateConstant* current = constant.m_StateConstantArray[memory.m_CurrentStateIndex].Get();
    const float currentDuration =
        EvaluateState(*current, output.m_Current, true, input, memory, workspace, set, motionSetCount);
    // Full weight where the current state has motion, none elsewhere. The transition part below
    // changes only the sets that one of the two sides lacks.
    for (uint32_t i = 0; i < memory.m_MotionSetCount && i < motionSetCount; ++i)
        memory.m_MotionSetAutoWeightArray[i] = HasLeaves(output.m_Current, i) ? 1.0f : 0.0f;

    GotoStateRequest* request = input.m_GotoStateRequest;
    float overshoot = 0;
    bool startedGoto = false;
    // A request with ID 0 was already used up by the current state's evaluation, so what is still
    // active here names a destination. If that state is not found, the flag stays set and the
    // conditional transitions below are still tried.
    if (memory.m_ActiveGotoState && request != nullptr)
    {
        const int32_t found = FindStateIndex(constant, request->m_StateID);
        if (found >= 0)
        {
            memory.m_ActiveGotoState = false;
            memory.m_InInterruptedTransition = memory.m_InTransition;
            memory.m_InTransition = true;
            memory.m_NextStateIndex = uint32_t(found);
            memory.m_TransitionId = kGotoTransitionID;
            // These come from the request and not from a transition constant; a nonzero transition
            // time starts the blend partway through.
            memory.m_TransitionDuration = request->m_TransitionDuration;
            memory.m_TransitionOffset = request->m_NormalizedTime;
            memory.m_TransitionTime = request->m_TransitionTime;
            memory.m_NextStatePreviousTime = request->m_TransitionTime + request->m_NormalizedTime;
            startedGoto = true;
        }
    }

    // A goto transition runs to its end unless another goto replaces it; conditions cannot
    // interrupt it.
    if (!startedGoto && !(memory.m_InTransition && memory.m_TransitionId == kGotoTransitionID))
    {
        const TransitionConstant* running =
            memory.m_InTransition ? GetTransition(constant, *current, memory.m_TransitionId) : nullptr;
        // An atomic transition likewise blocks every conditional one until it finishes.
        const bool atomic = running != nullptr && running->m_Atomic;
        if (!atomic)
        {
            const uint32_t t = memory.m_TransitionId;
            const uint32_t anyCount = constant.m_AnyStateTransitionConstantCount;
            const uint32_t stateCount = current->m_TransitionConstantCount;
            // While a transition runs, only those ahead of it in priority may interrupt it:
            // any-state transitions come before the state's own, and lower indices before higher
            // ones. If the state's transition 2 is running, all any-state ones and its own 0 and 1
            // are tried. If any-state transition 1 is running, only any-state 0 is.
            uint32_t anyLimit = anyCount, stateLimit = stateCount;
            if (memory.m_InTransition)
            {
                if (t < kAnyStateTransitionBase)
                    stateLimit = std::min(stateCount, t);
                else
                {
                    anyLimit = std::min(anyCount, t - kAnyStateTransitionBase);
                    stateLimit = 0;
                }
            }
            // Starts the first transition in the list that passes and has a valid destination. One
            // that is ruled out does not end the search, so a later entry can still start.
            auto tryPass = [&](OffsetPtr<OffsetPtr<TransitionConstant>>& array, uint32_t limit, uint32_t base) {
                for (uint32_t k = 0; k < limit; ++k)
                {
                    const TransitionConstant& transition = *array[k];
                    // Local to each attempt, so the overshoot of a rejected transition does not
                    // reach the blend.
                    float passedOvershoot = 0;
                    if (!EvaluateTransitionConditions(transition, workspace.m_ValuesConstant, input.m_Values,
                                                      output.m_Current.m_Time, output.m_Current.m_PreviousTime,
                                                      passedOvershoot))
                        continue;
                    if (!transition.m_CanTransitionToSelf &&
                        transition.m_DestinationState == memory.m_CurrentStateIndex)
                        continue;
                    if (transition.m_DestinationState >= constant.m_StateConstantCount)
                        continue;
                    memory.m_InTransition = true;
                    memory.m_NextStateIndex = transition.m_DestinationState;
                    // Adding the base gives the form that GetTransition takes apart again.
                    memory.m_TransitionId = k + base;
                    memory.m_TransitionDuration = transition.m_TransitionDuration;
                    memory.m_TransitionOffset = transition.m_TransitionOffset;
                    memory.m_TransitionTime = 0;
                    memory.m_InInterruptedTransition = wasInTransition;
                    // Hands the start position to the next state's evaluation further down: ID 0
                    // makes EvaluateState begin at the transition offset. The overshoot is turned
                    // into seconds here because the two states may differ in length: 0.1 of a 2 s
                    // state is 0.2 s.
                    memory.m_ActiveGotoState = true;
                    if (request != nullptr)
                    {
                        request->m_StateID = 0;
                        request->m_NormalizedTime = transition.m_TransitionOffset;
                        request->m_StartOvershoot = passedOvershoot * memory.m_CurrentStateDuration;
                    }
                    overshoot = passedOvershoot;
                    return true;
                }
                return false;
            };
            // The state's own transitions get their turn only when no any-state transition
            // started.
            if (!tryPass(const_cast<StateMachineConstant&>(constant).m_AnyStateTransitionConstantArray, anyLimit,
                         kAnyStateTransitionBase))
                tryPass(const_cast<StateConstant*>(current)->m_TransitionConstantArray, stateLimit, 0);
        }
    }

    if (!memory.m_InTransition)
        return;

    // A transition of duration 0 takes the full step and completes in this same call.
    float increment = 1;
    if (memory.m_TransitionDuration != 0)
    {
        const float d = currentDuration != 0 ? currentDuration : 1;
        // The transition duration is a fraction of the current state's length. With a 0.02 s step,
        // a 2 s state, duration 0.25 and no overshoot, the blend moves by 0.01 / 0.25 = 0.04.
        increment = (input.m_DeltaTime / d - overshoot) / memory.m_TransitionDuration;
    }
    memory.m_TransitionTime += increment;
    // The stored transition time may pass 1; the clamp applies to the reported factor alone.
    output.m_BlendFactor = std::clamp(memory.m_TransitionTime, 0.0f, 1.0f);
    if (memory.m_NextStateIndex >= constant.m_StateConstantCount)
        memory.m_NextStateIndex = 0;
    const StateConstant& next = *constant.m_StateConstantArray[memory.m_NextStateIndex];
    EvaluateState(next, output.m_Next, false, input, memory, workspace, set, motionSetCount);

    // A motion set that only one side fills has nothing to blend with, so its own weight fades in
    // or out instead. Where both sides have leaves it stays at 1, and where neither has, at 0.
    for (uint32_t i = 0; i < memory.m_MotionSetCount && i < motionSetCount; ++i)
    {
        const bool currentHas = HasLeaves(output.m_Current, i);
        const bool nextHas = HasLeaves(output.m_Next, i);
        if (nextHas && !currentHas)
            memory.m_MotionSetAutoWeightArray[i] = output.m_BlendFactor;
        else if (currentHas && !nextHas)
            memory.m_MotionSetAutoWeightArray[i] = 1 - output.m_BlendFactor;
    }

    // The finished transition has to be looked up before its ID is cleared below, and in the list
    // of the state being left.
    if (memory.m_TransitionTime >= 1)
    {
        const TransitionConstant* transition = GetTransition(constant, *current, memory.m_TransitionId);
        // Triggers that allowed the transition are reset on completion, not at its start. Plain
        // booleans keep their value, and a goto has no conditions to reset.
        if (transition != nullptr && input.m_Values != nullptr)
        {
            for (uint32_t c = 0; c < transition->m_ConditionConstantCount; ++c)
            {
                const ConditionConstant& condition = *transition->m_ConditionConstantArray[c];
                if (condition.m_ConditionMode != 1)
                    continue;
                const ValueConstant* parameter = FindParameter(workspace.m_ValuesConstant, condition.m_EventID);
                if (parameter != nullptr && parameter->m_Type == kTriggerType &&
                    parameter->m_Index < input.m_Values->m_BoolCount)
                    input.m_Values->m_BoolValues[parameter->m_Index] = false;
            }
        }
        memory.m_InTransition = false;
        memory.m_InInterruptedTransition = false;
        memory.m_TransitionTime = 0;
        memory.m_TransitionId = 0;
        memory.m_TransitionDuration = 0;
        memory.m_TransitionOffset = 0;
        // The next state becomes current together with its clock and duration, so its playback
        // carries on without a jump in the following call.
        memory.m_CurrentStateIndex = memory.m_NextStateIndex;
        memory.m_CurrentStatePreviousTime = memory.m_NextStatePreviousTime;
        memory.m_CurrentStateDuration = memory.m_NextStateDuration;
        // The output still holds both sides for this call; a factor of 1 gives the result wholly
        // to the next one.
        output.m_BlendFactor = 1;
    }
}

StateMachineMemory* CreateStateMachineMemory(const StateMachineConstant& constant, memory::Allocator& allocator)
{
    StateMachineMemory* memory = memory::NewBlob<StateMachineMemory>(allocator);
    memory->m_MotionSetCount = constant.m_MotionSetCount;
    memory->m_MotionSetAutoWeightArray = memory::NewBlobArray<float>(allocator, constant.m_MotionSetCount);
    // Copied without a range check, which the evaluation makes when it uses the index.
    memory->m_CurrentStateIndex = constant.m_DefaultState;
    return memory;
}

void DestroyStateMachineMemory(StateMachineMemory* memory, memory::Allocator& allocator)
{
    if (memory == nullptr)
        return;
    allocator.Deallocate(memory->m_MotionSetAutoWeightArray);
    allocator.Deallocate(memory);
}

StateMachineWorkspace* CreateStateMachineWorkspace(const StateMachineConstant& constant, uint32_t leafCapacity,
                                                   memory::Allocator& allocator)
{
    StateMachineWorkspace* workspace = memory::NewBlob<StateMachineWorkspace>(allocator);
    // One tree workspace per motion set serves all states, so it is sized for the largest tree of
    // any of them: trees of 3, 8 and 5 nodes give a capacity of 8.
    uint32_t nodeCapacity = 0;
    for (uint32_t s = 0; s < constant.m_StateConstantCount; ++s)
    {
        const StateConstant& state = *constant.m_StateConstantArray[s];
        for (uint32_t m = 0; m < state.m_MotionSetCount; ++m)
            if (const animation::BlendTreeConstant* tree = GetStateBlendTree(state, m))
                nodeCapacity = std::max(nodeCapacity, tree->m_NodeCount);
    }
    workspace->m_MotionSetCount = constant.m_MotionSetCount;
    workspace->m_MotionSets = memory::NewBlobArray<MotionSetWorkspace>(allocator, constant.m_MotionSetCount);
    for (uint32_t m = 0; m < constant.m_MotionSetCount; ++m)
    {
        // The values and their constant are not set here. Evaluation fills both into this input,
        // the constant from the workspace's m_ValuesConstant, which must be assigned beforehand.
        workspace->m_MotionSets[m].m_Input = animation::CreateBlendTreeInput(allocator);
        workspace->m_MotionSets[m].m_Output = animation::CreateBlendTreeOutput(leafCapacity, allocator);
        workspace->m_MotionSets[m].m_Workspace = animation::CreateBlendTreeWorkspace(nodeCapacity, allocator);
    }
    return workspace;
}

void DestroyStateMachineWorkspace(StateMachineWorkspace* workspace, memory::Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    // The count stored at creation drives the release, so it must not change in between.
    for (uint32_t m = 0; m < workspace->m_MotionSetCount; ++m)
    {
        animation::DestroyBlendTreeInput(workspace->m_MotionSets[m].m_Input, allocator);
        animation::DestroyBlendTreeOutput(workspace->m_MotionSets[m].m_Output, allocator);
        animation::DestroyBlendTreeWorkspace(workspace->m_MotionSets[m].m_Workspace, allocator);
    }
    allocator.Deallocate(workspace->m_MotionSets);
    allocator.Deallocate(workspace);
}

StateMachineOutput* CreateStateMachineOutput(const StateMachineConstant& constant, uint32_t leafCapacity,
                                             memory::Allocator& allocator)
{
    StateMachineOutput* output = memory::NewBlob<StateMachineOutput>(allocator);
    const uint32_t sets = constant.m_MotionSetCount;
    output->m_MotionSetCount = sets;
    output->m_Current.m_MotionSets = memory::NewBlobArray<MotionSetLeafList>(allocator, sets);
    output->m_Next.m_MotionSets = memory::NewBlobArray<MotionSetLeafList>(allocator, sets);
    // The current and next sides get separate lists because both are filled in the same call
    // during a transition. Leaves beyond leafCapacity are dropped when a state is evaluated.
    for (uint32_t m = 0; m < sets; ++m)
    {
        CreateLeafList(output->m_Current.m_MotionSets[m], leafCapacity, allocator);
        CreateLeafList(output->m_Next.m_MotionSets[m], leafCapacity, allocator);
    }
    return output;
}

void DestroyStateMachineOutput(StateMachineOutput* output, memory::Allocator& allocator)
{
    if (output == nullptr)
        return;
    DestroyLeafLists(output->m_Current.m_MotionSets, output->m_MotionSetCount, allocator);
    DestroyLeafLists(output->m_Next.m_MotionSets, output->m_MotionSetCount, allocator);
    allocator.Deallocate(output);
}

// Transitions and trees are referenced, not copied, and must outlive the state. An entry of
// blendTrees may be null for a motion set without motion.
StateConstant* CreateStateConstant(TransitionConstant* const* transitions, uint32_t transitionCount, float speed,
                                   bool ikOnFeet, bool mirror, float cycleOffset,
                                   animation::BlendTreeConstant* const* blendTrees, uint32_t blendTreeCount,
                                   uint32_t nameID, uint32_t pathID, uint32_t tagID, bool loop,
                                   memory::Allocator& allocator)
{
    StateConstant* state = memory::NewBlob<StateConstant>(allocator);
    state->m_TransitionConstantCount = transitionCount;
    state->m_TransitionConstantArray.Set(NewPointerArray(transitions, transitionCount, allocator));
    state->m_MotionSetCount = blendTreeCount;
    int32_t* indices = memory::NewBlobArray<int32_t>(allocator, blendTreeCount);
    LeafInfoConstant* leafInfos = memory::NewBlobArray<LeafInfoConstant>(allocator, blendTreeCount);
    uint32_t nonNull = 0;
    // The trees are packed without gaps while indices and leaf infos keep one entry per motion
    // set: {A, null, B} gives indices {0, -1, 1} and two trees.
    for (uint32_t i = 0; i < blendTreeCount; ++i)
    {
        if (blendTrees[i] == nullptr)
        {
            indices[i] = -1;
            continue;
        }
        indices[i] = int32_t(nonNull++);
        const uint32_t leafCount = animation::CountBlendTreeLeaves(*blendTrees[i]);
        uint32_t* ids = memory::NewBlobArray<uint32_t>(allocator, leafCount);
        // Evaluation later searches these IDs forward to turn each leaf into a clip index, so
        // their order matters as well as their values.
        if (leafCount != 0)
            animation::GetBlendTreeLeafIDs(*blendTrees[i], ids);
        leafInfos[i].m_Count = leafCount;
        leafInfos[i].m_IDArray.Set(ids);
        leafInfos[i].m_IndexOffset = 0;
    }
    state->m_BlendTreeConstantIndexArray.Set(indices);
    state->m_LeafInfoArray.Set(leafInfos);
    OffsetPtr<animation::BlendTreeConstant>* trees =
        memory::NewBlobArray<OffsetPtr<animation::BlendTreeConstant>>(allocator, nonNull);
    // Repeats the numbering of the loop above, so that k agrees with the indices already stored.
    for (uint32_t i = 0, k = 0; i < blendTreeCount; ++i)
        if (blendTrees[i] != nullptr)
            trees[k++].Set(blendTrees[i]);
    state->m_BlendTreeCount = nonNull;
    state->m_BlendTreeConstantArray.Set(trees);
    state->m_NameID = nameID;
    state->m_PathID = pathID;
    state->m_TagID = tagID;
    state->m_Speed = speed;
    state->m_CycleOffset = cycleOffset;
    state->m_IKOnFeet = ikOnFeet;
    state->m_Loop = loop;
    state->m_Mirror = mirror;
    return state;
}

// Evaluation dereferences states and transitions without a null test, so no entry of either array
// may be null. The position in states is the index that transitions and defaultState refer to.
StateMachineConstant* CreateStateMachineConstant(StateConstant* const* states, uint32_t stateCount,
                                                 uint32_t defaultState, TransitionConstant* const* anyTransitions,
                                                 uint32_t anyTransitionCount, uint32_t motionSetCount,
                                                 memory::Allocator& allocator)
{
    StateMachineConstant* machine = memory::NewBlob<StateMachineConstant>(allocator);
    machine->m_StateConstantCount = stateCount;
    machine->m_StateConstantArray.Set(NewPointerArray(states, stateCount, allocator));
    machine->m_AnyStateTransitionConstantCount = anyTransitionCount;
    machine->m_AnyStateTransitionConstantArray.Set(NewPointerArray(anyTransitions, anyTransitionCount, allocator));
    machine->m_DefaultState = defaultState;
    machine->m_MotionSetCount = motionSetCount;
    return machine;
}
} // namespace statemachine
} // namespace movanta

/*
 * Tests the pointers, counts and indices inside an animator controller's constant before it is
 * used, and works out how long its clip list has to be. CheckControllerConstant takes one Checker
 * through the state machines, down into their states, transitions and blend trees, then through
 * the layers and lastly the parameter values. The first failure ends the walk and travels back up
 * as false, with the field's name left in the caller's string. AcceptLoadedControllerConstant
 * wraps that walk and turns a failure into a log message.
 */
#include "Runtime/Animator/movanta/ControllerConstant.h"

#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtilities.h"

namespace movanta
{
namespace animation
{
namespace
{
// Carries the caller's output string through the nested checks, so each of them only has to return
// a bool. A check stops at its first failure and its caller does the same, so the string is
// written at most once per walk.
struct Checker
{
    // Not owned, and may be null, in which case the return value alone tells of a failure. It
    // stays untouched when the whole walk passes.
    std::string* field;

    // Returns false so that a check can record the field and leave in one statement. Besides an
    // index out of range, the name can stand for a null entry or for an array whose count does not
    // match.
    bool Fail(const char* name)
    {
        if (field != nullptr)
            *field = name;
        return false;
    }

    // Each neighbour list, when stored, names children of the node.
    bool CheckNeighbours(const Blend2dDataConstant& data, uint32_t children)
    {
        for (uint32_t i = 0; i < data.m_ChildNeighborListCount; ++i)
        {
            const MotionNeighborList& list = data.m_ChildNeighborListArray[i];
            for (uint32_t j = 0; j < list.m_Count; ++j)
            {
                // Entries are positions in the parent's child list, not node indices in the tree:
                // with 3 children only 0, 1 and 2 pass. An empty list passes.
                if (list.m_NeighborArray[j] >= children)
                    return Fail("m_ChildNeighborListArray");
            }
        }
        return true;
    }

    // The blend data an inner node's kind of blend reads, one entry per
    // child (per ordered pair of children for the pair arrays).
    bool CheckBlendData(const BlendTreeNodeConstant& node)
    {
        const uint32_t n = node.m_ChildCount;
        // A node without children has nothing to blend, so its blend data may be null. Kinds above
        // 3 are let through without a look at their data.
        if (n == 0 || node.m_BlendType > 3)
            return true;
        if (node.m_BlendType == 0)
        {
            if (node.m_Blend1dData.IsNull() || node.m_Blend1dData->m_ChildCount != n)
                return Fail("m_ChildThresholdArray");
            return true;
        }
        if (node.m_Blend2dData.IsNull() || node.m_Blend2dData->m_ChildPositionCount != n)
            return Fail("m_ChildPositionArray");
        // Kind 1 needs positions only. Kinds 2 and 3 go on to the pair arrays and neighbour lists,
        // and kind 2 alone needs magnitudes as well.
        if (node.m_BlendType == 1)
            return true;
        const Blend2dDataConstant& data = *node.m_Blend2dData;
        // Multiplied in 64 bits because n comes from the data: with n = 65536 a 32-bit product
        // would wrap to 0 and an empty pair array would match it.
        const uint64_t pairs = uint64_t(n) * n;
        if (node.m_BlendType == 2 && data.m_ChildMagnitudeCount != n)
            return Fail("m_ChildMagnitudeArray");
        if (data.m_ChildPairVectorCount != pairs)
            return Fail("m_ChildPairVectorArray");
        if (data.m_ChildPairAvgMagInvCount != pairs)
            return Fail("m_ChildPairAvgMagInvArray");
        if (data.m_ChildNeighborListCount != n)
            return Fail("m_ChildNeighborListArray");
        return CheckNeighbours(data, n);
    }

    bool CheckBlendTree(const BlendTreeConstant* tree)
    {
        if (tree == nullptr)
            return Fail("m_BlendTreeConstantArray");
        for (uint32_t i = 0; i < tree->m_NodeCount; ++i)
        {
            const BlendTreeNodeConstant* node = tree->m_NodeArray[i].Get();
            if (node == nullptr)
                return Fail("m_NodeArray");
            for (uint32_t c = 0; c < node->m_ChildCount; ++c)
            {
                const uint32_t child = node->m_ChildIndices[c];
                // Children must come later in the array than their parent, which rules out cycles
                // and lets a walk down the tree end. In a tree of 3 nodes, node 0 may name 1 and
                // 2, while node 1 naming 0 or itself fails.
                if (child <= i || child >= tree->m_NodeCount)
                    return Fail("m_ChildIndices");
            }
            if (!CheckBlendData(*node))
                return false;
        }
        return true;
    }

    bool CheckTransition(const statemachine::TransitionConstant* transition, uint32_t stateCount)
    {
        if (transition == nullptr)
            return Fail("m_TransitionConstantArray");
        // With a stateCount of 0 no destination can pass, so a machine without states must not
        // have any-state transitions either.
        if (transition->m_DestinationState >= stateCount)
            return Fail("m_DestinationState");
        for (uint32_t i = 0; i < transition->m_ConditionConstantCount; ++i)
        {
            if (transition->m_ConditionConstantArray[i].IsNull())
                return Fail("m_ConditionConstantArray");
        }
        return true;
    }

    bool CheckState(const statemachine::StateConstant* state, uint32_t stateCount)
    {
        if (state == nullptr)
            return Fail("m_StateConstantArray");
        for (uint32_t i = 0; i < state->m_TransitionConstantCount; ++i)
        {
            if (!CheckTransition(state->m_TransitionConstantArray[i].Get(), stateCount))
                return false;
        }
        for (uint32_t i = 0; i < state->m_MotionSetCount; ++i)
        {
            const int32_t tree = state->m_BlendTreeConstantIndexArray[i];
            // -1 marks a motion set that has no blend tree in this state. Other negative values
            // fail before the cast to unsigned is made.
            if (tree != -1 && (tree < 0 || uint32_t(tree) >= state->m_BlendTreeCount))
                return Fail("m_BlendTreeConstantIndexArray");
        }
        for (uint32_t i = 0; i < state->m_BlendTreeCount; ++i)
        {
            if (!CheckBlendTree(state->m_BlendTreeConstantArray[i].Get()))
                return false;
        }
        return true;
    }

    bool CheckStateMachine(const statemachine::StateMachineConstant* machine)
    {
        if (machine == nullptr)
            return Fail("m_StateMachineArray");
        const uint32_t states = machine->m_StateConstantCount;
        // A machine without states is accepted whatever its default state holds, since there is
        // nothing for it to index.
        if (states > 0 && machine->m_DefaultState >= states)
            return Fail("m_DefaultState");
        for (uint32_t i = 0; i < states; ++i)
        {
            if (!CheckState(machine->m_StateConstantArray[i].Get(), states))
                return false;
        }
        for (uint32_t i = 0; i < machine->m_AnyStateTransitionConstantCount; ++i)
        {
            if (!CheckTransition(machine->m_AnyStateTransitionConstantArray[i].Get(), states))
                return false;
        }
        return true;
    }

    bool CheckLayer(const LayerConstant* layer, const ControllerConstant& constant)
    {
        if (layer == nullptr)
            return Fail("m_LayerArray");
        // This value means the layer has no state machine, so its motion set index is not checked
        // either.
        if (layer->m_StateMachineIndex == 0xFFFFFFFFu)
            return true;
        if (layer->m_StateMachineIndex >= constant.m_StateMachineCount)
            return Fail("m_StateMachineIndex");
        // A layer reads its motion set of every state of its state machine.
        const statemachine::StateMachineConstant* machine =
            constant.m_StateMachineArray[layer->m_StateMachineIndex].Get();
        // The null tests here and below never trigger when called from CheckControllerConstant,
        // because CheckStateMachine has by then refused null machines and states. They keep the
        // method usable in another order.
        for (uint32_t i = 0; machine != nullptr && i < machine->m_StateConstantCount; ++i)
        {
            const statemachine::StateConstant* state = machine->m_StateConstantArray[i].Get();
            if (state != nullptr && layer->m_StateMachineMotionSetIndex >= state->m_MotionSetCount)
                return Fail("m_StateMachineMotionSetIndex");
        }
        return true;
    }

    bool CheckValues(const ControllerConstant& constant)
    {
        if (constant.m_Values.IsNull())
            return true;
        const ValueArrayConstant& values = *constant.m_Values;
        // May be null. The counts below then become 0, so a parameter of any kind listed in the
        // switch fails, whatever its index.
        const ValueArray* defaults = constant.m_DefaultValues.Get();
        for (uint32_t i = 0; i < values.m_Count; ++i)
        {
            const ValueConstant& value = values.m_ValueArray[i];
            uint32_t count = 0;
            switch (value.m_Type)
            {
            case kFloatType:
                count = defaults != nullptr ? defaults->m_FloatCount : 0;
                break;
            case kInt32Type:
                count = defaults != nullptr ? defaults->m_IntCount : 0;
                break;
            // Triggers have no array of their own and share the one for bools, so both kinds are
            // held to m_BoolCount. With 2 bools stored, a trigger with index 2 fails.
            case kBoolType:
            case kTriggerType:
                count = defaults != nullptr ? defaults->m_BoolCount : 0;
                break;
            case kPositionType:
                count = defaults != nullptr ? defaults->m_PositionCount : 0;
                break;
            case kQuaternionType:
                count = defaults != nullptr ? defaults->m_QuaternionCount : 0;
                break;
            case kScaleType:
                count = defaults != nullptr ? defaults->m_ScaleCount : 0;
                break;
            default:
                // Kinds without an array index nothing.
                continue;
            }
            if (value.m_Index >= count)
                return Fail("m_Values");
        }
        return true;
    }
};
} // namespace

bool CheckControllerConstant(const ControllerConstant& constant, std::string* field)
{
    Checker checker{field};
    // State machines go first because the layer check looks inside them. Swapping the loops would
    // let a layer pass over a null machine or state, and would change which field is named first.
    for (uint32_t i = 0; i < constant.m_StateMachineCount; ++i)
    {
        if (!checker.CheckStateMachine(constant.m_StateMachineArray[i].Get()))
            return false;
    }
    for (uint32_t i = 0; i < constant.m_LayerCount; ++i)
    {
        if (!checker.CheckLayer(constant.m_LayerArray[i].Get(), constant))
            return false;
    }
    return checker.CheckValues(constant);
}

bool AcceptLoadedControllerConstant(const ControllerConstant& constant, const char* controllerName)
{
    std::string field;
    // A passing constant returns here without logging. The string is built only to fill the
    // message below.
    if (CheckControllerConstant(constant, &field))
        return true;
    ErrorString(FormatString("The animator controller '%s' is damaged: an index in %s lies outside its array. "
                             "The controller is not used.",
                             controllerName, field.c_str()));
    return false;
}
} // namespace animation
} // namespace movanta

namespace movanta
{
namespace animation
{
uint32_t CountReferencedClips(const ControllerConstant& constant)
{
    // Kept one above the largest index found so far, not as a tally: clip indices 0, 4 and 4 give
    // 5. A constant that uses no clips gives 0.
    uint32_t count = 0;
    for (uint32_t m = 0; m < constant.m_StateMachineCount; ++m)
    {
        // Null machines, states, trees and nodes are skipped through the loop conditions, so the
        // result does not depend on the constant having been checked before.
        const statemachine::StateMachineConstant* machine = constant.m_StateMachineArray[m].Get();
        for (uint32_t s = 0; machine != nullptr && s < machine->m_StateConstantCount; ++s)
        {
            const statemachine::StateConstant* state = machine->m_StateConstantArray[s].Get();
            for (uint32_t t = 0; state != nullptr && t < state->m_BlendTreeCount; ++t)
            {
                const BlendTreeConstant* tree = state->m_BlendTreeConstantArray[t].Get();
                for (uint32_t n = 0; tree != nullptr && n < tree->m_NodeCount; ++n)
                {
                    const BlendTreeNodeConstant* node = tree->m_NodeArray[n].Get();
                    // Leaving out 0xFFFFFFFF also keeps the addition below from wrapping to 0.
                    // Inner nodes are tested in the same way as leaves.
                    if (node != nullptr && node->m_ClipIndex != 0xFFFFFFFFu && node->m_ClipIndex >= count)
                        count = node->m_ClipIndex + 1;
                }
            }
        }
    }
    return count;
}
} // namespace animation
} // namespace movanta

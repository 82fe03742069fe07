/*
 * Declares the records and entry points of a state machine step, keeping what must persist apart
 * from what can be rebuilt. EvaluateStateMachine reads the constant and the input, carries
 * StateMachineMemory from one step to the next by reference, works in the workspace and leaves its
 * result in StateMachineOutput. Memory, workspace and output come from Create functions that take
 * the constant, so a set made for one constant must not be used with another. The records hold raw
 * pointers and have no destructors, so copying one shares its arrays and freeing them is left to
 * the matching Destroy function.
 */
#pragma once

// The per-frame step of one state machine: the current state's time, the
// transitions that may leave it, goto requests from the animator, and the
// leaves (clips, weights, flags) of the current and next state that the
// layer evaluation plays. Pure computation on records made once per bind.

#include <cstdint>

#include "Runtime/Animator/movanta/BlendTree.h"

namespace movanta
{
namespace statemachine
{
enum
{
    // A base rather than a single ID: the gap up to kGotoTransitionID leaves room for 10000 values
    // before they would run into the goto ID.
    kAnyStateTransitionBase = 20000,
    kGotoTransitionID = 30000
};

// Written by the animator's goto-state; a state ID of 0 asks the current
// state to restart at the normalized time.
struct GotoStateRequest
{
    // A default-constructed request already reads as a restart of the current state at time 0, so
    // the ID alone cannot express that nothing was asked.
    uint32_t m_StateID = 0;
    float m_NormalizedTime = 0;
    float m_TransitionDuration = 0;
    float m_TransitionTime = 0;
    float m_StartOvershoot = 0;
};

// The part that survives between steps. States are held here by index, while a goto request names
// its state by ID; FindStateIndex leads from the ID to the index.
struct StateMachineMemory
{
    uint32_t m_MotionSetCount = 0;
    float* m_MotionSetAutoWeightArray = nullptr;
    uint32_t m_CurrentStateIndex = 0;
    uint32_t m_NextStateIndex = 0;
    uint32_t m_TransitionId = 0;
    float m_CurrentStatePreviousTime = 0;
    float m_NextStatePreviousTime = 0;
    float m_CurrentStateDuration = 0;
    float m_NextStateDuration = 0;
    float m_ExitStateDuration = 0;
    float m_TransitionTime = 0;
    float m_TransitionDuration = 0;
    float m_TransitionOffset = 0;
    bool m_InInterruptedTransition = false;
    bool m_InTransition = false;
    bool m_ActiveGotoState = false;
};

struct StateMachineInput
{
    float m_DeltaTime = 0;
    ValueArray* m_Values = nullptr;
    const float* m_MotionSetWeights = nullptr;
    // Like m_Values this points to non-const data, so a step can change the request even though
    // the input record itself is passed as const.
    GotoStateRequest* m_GotoStateRequest = nullptr;
};

struct MotionSetWorkspace
{
    animation::BlendTreeInput* m_Input = nullptr;
    animation::BlendTreeOutput* m_Output = nullptr;
    animation::BlendTreeWorkspace* m_Workspace = nullptr;
};

struct StateMachineWorkspace
{
    uint32_t m_MotionSetCount = 0;
    MotionSetWorkspace* m_MotionSets = nullptr;
    const ValueArrayConstant* m_ValuesConstant = nullptr;
};

// Parallel arrays: the entries at one position in each array describe the same leaf, so they must
// be written and moved together. m_Count must stay within m_Capacity.
struct MotionSetLeafList
{
    uint32_t m_Count = 0;
    uint32_t m_Capacity = 0;
    int32_t* m_ClipIndex = nullptr;
    float* m_Weight = nullptr;
    uint8_t* m_Reverse = nullptr;
    uint8_t* m_Mirror = nullptr;
    float* m_CycleOffset = nullptr;
};

struct StateOutput
{
    MotionSetLeafList* m_MotionSets = nullptr;
    float m_Time = 0;
    float m_PreviousTime = 0;
    bool m_FeetIK = false;
};

struct StateMachineOutput
{
    float m_BlendFactor = 0;
    StateOutput m_Current;
    StateOutput m_Next;
    uint32_t m_MotionSetCount = 0;
};

// The result is signed while the indices in StateMachineMemory are unsigned, so a negative result
// stored there unchecked would become a huge index.
int32_t FindStateIndex(const StateMachineConstant& constant, uint32_t id);
const TransitionConstant* GetTransition(const StateMachineConstant& constant, const StateConstant& state,
                                        uint32_t transitionId);
const animation::BlendTreeConstant* GetStateBlendTree(const StateConstant& state, uint32_t motionSet);

void EvaluateStateMachine(const StateMachineConstant& constant, const StateMachineInput& input,
                          StateMachineOutput& output, StateMachineMemory& memory, StateMachineWorkspace& workspace,
                          const animation::AnimationSet* set);
// passed, with the overshoot an exit-time condition measured.
bool EvaluateTransitionConditions(const TransitionConstant& transition, const ValueArrayConstant* constant,
                                  const ValueArray* values, float time, float previousTime, float& overshoot);

StateMachineMemory* CreateStateMachineMemory(const StateMachineConstant& constant, memory::Allocator& allocator);
// Pass the same allocator that the Create call was given; the record does not remember it.
void DestroyStateMachineMemory(StateMachineMemory* memory, memory::Allocator& allocator);
StateMachineWorkspace* CreateStateMachineWorkspace(const StateMachineConstant& constant, uint32_t leafCapacity,
                                                   memory::Allocator& allocator);
void DestroyStateMachineWorkspace(StateMachineWorkspace* workspace, memory::Allocator& allocator);
StateMachineOutput* CreateStateMachineOutput(const StateMachineConstant& constant, uint32_t leafCapacity,
                                             memory::Allocator& allocator);
void DestroyStateMachineOutput(StateMachineOutput* output, memory::Allocator& allocator);

// In-memory constants; they live as long as the allocator's memory.
StateConstant* CreateStateConstant(TransitionConstant* const* transitions, uint32_t transitionCount, float speed,
                                   bool ikOnFeet, bool mirror, float cycleOffset,
                                   animation::BlendTreeConstant* const* blendTrees, uint32_t blendTreeCount,
                                   uint32_t nameID, uint32_t pathID, uint32_t tagID, bool loop,
                                   memory::Allocator& allocator);
// Transitions that belong to no single state are passed here, apart from those a StateConstant
// carries, which is why GetTransition takes both the machine and the state.
StateMachineConstant* CreateStateMachineConstant(StateConstant* const* states, uint32_t stateCount,
                                                 uint32_t defaultState, TransitionConstant* const* anyTransitions,
                                                 uint32_t anyTransitionCount, uint32_t motionSetCount,
                                                 memory::Allocator& allocator);
} // namespace statemachine
} // namespace movanta

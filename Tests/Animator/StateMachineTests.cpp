/*
 * Steps a single state machine by hand and checks which state is current, how far it has run, and
 * how transitions start, finish and give way to others. A harness builds the machine, its clips
 * and its parameters, then feeds it one delta time per step. State times are normalised: seconds
 * divided by the length of the state's clip. Memory carries the current state, the running
 * transition and a pending request from step to step, so the order of steps and parameter changes
 * matters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Animator/movanta/StateMachine.h"
#include "Tests/Animator/AnimatorRuntimeSupport.h"

using namespace AnimatorRuntimeTests;

namespace
{
// Steps one state machine whose clips (one per leaf, in leaf order) last
// the given seconds.
struct Machine
{
    memory::ChainedAllocator allocator;
    // Build fills in these pointers, so it must run before Step or Goto.
    StateMachineConstant* constant = nullptr;
    ValueArrayConstant* parameters = nullptr;
    ValueArray* values = nullptr;
    AnimationSet set;
    std::vector<ClipMuscleConstant*> clips;
    StateMachineMemory* memory = nullptr;
    StateMachineWorkspace* workspace = nullptr;
    StateMachineOutput* output = nullptr;
    GotoStateRequest request;
    float weights[1] = {1};

    void Build(std::vector<StateConstant*> states, std::vector<TransitionConstant*> any,
               std::vector<float> clipLengths, std::vector<uint32_t> parameterKinds = {})
    {
        constant = CreateStateMachineConstant(states.data(), uint32_t(states.size()), 0, any.data(),
                                              uint32_t(any.size()), 1, allocator);
        // Leaf numbering as a one-layer controller gives it.
        uint32_t offset = 0;
        // Each state's leaves follow those of the states before it: two states with one leaf each
        // get offsets 0 and 1.
        for (StateConstant* state : states)
        {
            state->m_LeafInfoArray[0].m_IndexOffset = offset;
            offset += state->m_LeafInfoArray[0].m_Count;
        }
        for (float length : clipLengths)
            clips.push_back(NewMuscleClip(allocator, 0, length, true));
        set.m_ClipCount = uint32_t(clips.size());
        set.m_Clips = memory::NewBlobArray<AnimationSetClip>(allocator, clips.size());
        for (size_t i = 0; i < clips.size(); ++i)
            set.m_Clips[i].m_Clip = clips[i];
        // Room for two leaves, the same number that the workspace and the output are given below.
        set.m_LeafCapacity = 2;
        parameters = NewParameters(allocator, parameterKinds);
        values = MakeValueArray(*parameters, allocator);
        memory = CreateStateMachineMemory(*constant, allocator);
        workspace = CreateStateMachineWorkspace(*constant, 2, allocator);
        // Conditions name parameters by ID, such as 1000 for the first one, so the workspace needs
        // the constant that describes them.
        workspace->m_ValuesConstant = parameters;
        output = CreateStateMachineOutput(*constant, 2, allocator);
    }

    void Step(float dt)
    {
        // The input is new for each step; the memory, values and request keep what earlier steps
        // left in them.
        StateMachineInput input;
        input.m_DeltaTime = dt;
        input.m_Values = values;
        input.m_MotionSetWeights = weights;
        input.m_GotoStateRequest = &request;
        EvaluateStateMachine(*constant, input, *output, *memory, *workspace, &set);
    }

    void Goto(uint32_t id, float normalizedTime, float duration = 0)
    {
        // The flag makes the next Step look at the request. The request is reset before it is
        // filled, so no field of an earlier one remains.
        memory->m_ActiveGotoState = true;
        request = GotoStateRequest();
        request.m_StateID = id;
        request.m_NormalizedTime = normalizedTime;
        request.m_TransitionDuration = duration;
    }
};
} // namespace

TEST(StateMachine, GotoRequestsJumpRestartOrWait)
{
    Machine m;
    m.Build({NewState(m.allocator, 11, 1, 1), NewState(m.allocator, 22, 2, 1)}, {}, {2.0f, 4.0f});
    // Half a second of a two-second clip is a normalised time of 0.25.
    m.Step(0.5f);
    EXPECT_FLOAT_EQ(0.25f, m.output->m_Current.m_Time);

    // Duration 0 at 0.5 completes in the same step at 0.5 + dt / D.
    m.Goto(22, 0.5f);
    m.Step(0.4f);
    EXPECT_EQ(1u, m.memory->m_CurrentStateIndex);
    EXPECT_FALSE(m.memory->m_InTransition);
    EXPECT_EQ(1.0f, m.output->m_BlendFactor);
    EXPECT_FLOAT_EQ(0.5f + 0.4f / 4.0f, m.memory->m_CurrentStatePreviousTime);

    // An unknown ID stays pending while the step goes on.
    m.Goto(999, 0.0f);
    m.Step(0.4f);
    // The request stays pending, and the current state still advances by 0.4 / 4, from 0.6 to 0.7.
    EXPECT_TRUE(m.memory->m_ActiveGotoState);
    EXPECT_EQ(1u, m.memory->m_CurrentStateIndex);
    EXPECT_FLOAT_EQ(0.7f, m.memory->m_CurrentStatePreviousTime);

    // ID 0 restarts the current state at the requested time.
    m.Goto(0, 0.25f);
    m.Step(0.4f);
    // This time the request is consumed. The output shows the requested 0.25, without the 0.1 that
    // a step of 0.4 seconds would otherwise add.
    EXPECT_FALSE(m.memory->m_ActiveGotoState);
    EXPECT_EQ(1u, m.memory->m_CurrentStateIndex);
    EXPECT_FLOAT_EQ(0.25f, m.output->m_Current.m_Time);
}

TEST(StateMachine, ExitTimesPassOnTheStepThatCrossesThem)
{
    // An exit time below 1 counts in every loop: 0.05 is crossed at 1.05 and 0.75 at 1.75. An exit
    // time of 2 counts once, at 2, and not again at 3. The overshoot is the time past the
    // crossing, as in 1.1 - 0.95 = 0.15.
    const struct
    {
        float exitTime;
        float previous, time;
        bool passes;
        float overshoot;
    } cases[] = {{0.95f, 0.9f, 1.1f, true, 0.15f}, {0.05f, 0.9f, 1.1f, true, 0.05f},
                 {0.75f, 0.9f, 1.1f, false, 0},     {0.75f, 1.7f, 1.8f, true, 0.05f},
                 {2.0f, 1.9f, 2.1f, true, 0.1f},    {2.0f, 2.9f, 3.1f, false, 0}};
    memory::ChainedAllocator allocator;
    for (const auto& c : cases)
    {
        TransitionConstant* transition =
            NewTransition(allocator, 1, 0, {NewCondition(allocator, 5, 0, 0, c.exitTime)});
        float overshoot = -1;
        // An exit-time condition reads no parameters, so the parameter arguments can be null.
        EXPECT_EQ(c.passes, EvaluateTransitionConditions(*transition, nullptr, nullptr, c.time, c.previous, overshoot))
            << c.exitTime << " " << c.previous;
        if (c.passes)
        {
            EXPECT_NEAR(c.overshoot, overshoot, 1e-5f) << c.exitTime;
        }
    }
    // No conditions never pass.
    float overshoot = 0;
    EXPECT_FALSE(EvaluateTransitionConditions(*NewTransition(allocator, 1, 0, {}), nullptr, nullptr, 1, 0, overshoot));
}

TEST(StateMachine, TriggersResetWhenTheTransitionCompletes)
{
    Machine m;
    ConditionConstant* ifTrigger = NewCondition(m.allocator, 1, 1000, 0, 0);
    StateConstant* idle = NewState(m.allocator, 11, 1, 1, {NewTransition(m.allocator, 1, 0.5f, {ifTrigger})});
    m.Build({idle, NewState(m.allocator, 22, 2, 1)}, {}, {1.0f, 1.0f}, {kTriggerType});
    m.values->m_BoolValues[0] = true;
    m.Step(0.25f);
    EXPECT_TRUE(m.memory->m_InTransition);
    EXPECT_TRUE(m.values->m_BoolValues[0]) << "kept while the transition runs";
    // A quarter of a second into a transition of 0.5 the blend is halfway.
    EXPECT_FLOAT_EQ(0.5f, m.output->m_BlendFactor);
    m.Step(0.25f);
    EXPECT_FALSE(m.memory->m_InTransition);
    // The second step reaches the full 0.5, and this completion clears the trigger, whose value is
    // stored among the bools.
    EXPECT_FALSE(m.values->m_BoolValues[0]);
    EXPECT_EQ(1u, m.memory->m_CurrentStateIndex);
}

TEST(StateMachine, InterruptionFollowsAtomicityAndTransitionOrder)
{
    // State 0 holds transitions 0-3 on bool parameters 0-3; transition 3
    // starts first (only its bool is set), then the others are tried.
    const struct
    {
        bool atomic;
        int interrupter; // bool set on the second step: 0-2 state, 4 any-state
        bool interrupted;
    } cases[] = {{false, 2, true}, {false, 0, true}, {false, 4, true}, {true, 2, false}, {true, 4, false}};
    // Atomic transitions refuse both kinds of interrupter. The others give way to an earlier
    // transition of the same state and to the any-state one.
    for (const auto& c : cases)
    {
        Machine m;
        std::vector<TransitionConstant*> transitions;
        // Transition 3 leads to state 1 and the others to state 2. Each has a duration of 1.0, so
        // transition 3 is still running at the second step of 0.1.
        for (uint32_t k = 0; k < 4; ++k)
            transitions.push_back(NewTransition(m.allocator, k == 3 ? 1 : 2, 1.0f,
                                                {NewCondition(m.allocator, 1, 1000 + k, 0, 0)}, c.atomic));
        TransitionConstant* any =
            NewTransition(m.allocator, 3, 1.0f, {NewCondition(m.allocator, 1, 1004, 0, 0)}, c.atomic);
        m.Build({NewState(m.allocator, 10, 1, 1, transitions), NewState(m.allocator, 11, 2, 1),
                 NewState(m.allocator, 12, 3, 1), NewState(m.allocator, 13, 4, 1)},
                {any}, {1, 1, 1, 1}, {kBoolType, kBoolType, kBoolType, kBoolType, kBoolType});
        m.values->m_BoolValues[3] = true;
        m.Step(0.1f);
        ASSERT_EQ(3u, m.memory->m_TransitionId);
        // Clearing bool 3 leaves the interrupter's condition as the only one that holds in the
        // second step.
        m.values->m_BoolValues[3] = false;
        m.values->m_BoolValues[c.interrupter] = true;
        m.Step(0.1f);
        // The any-state transition is reported as 20000, and a state's own transition as its index
        // in that state. A refused interruption leaves 3 in place.
        const uint32_t expected = c.interrupted ? (c.interrupter == 4 ? 20000u : uint32_t(c.interrupter)) : 3u;
        EXPECT_EQ(expected, m.memory->m_TransitionId) << c.atomic << " " << c.interrupter;
        EXPECT_EQ(c.interrupted, m.memory->m_InInterruptedTransition);
    }
}

TEST(StateMachine, SelfTransitionsNeedPermissionAndDurationZeroCompletesAtOnce)
{
    for (bool toSelf : {false, true})
    {
        Machine m;
        TransitionConstant* self =
            NewTransition(m.allocator, 0, 0, {NewCondition(m.allocator, 5, 0, 0, 0.5f)}, true, toSelf);
        m.Build({NewState(m.allocator, 10, 1, 1, {self})}, {}, {1});
        // The two steps go from 0.4 to 0.6 and so pass the exit time of 0.5 by 0.1.
        m.Step(0.4f);
        m.Step(0.2f);
        // A transition of duration 0 starts and ends within one step, so a taken one shows as a
        // blend of 1 with no transition running afterwards.
        EXPECT_EQ(toSelf ? 1.0f : 0.0f, m.output->m_BlendFactor) << toSelf;
        EXPECT_FALSE(m.memory->m_InTransition);
        // Taken, the state restarts from the overshoot past the exit time.
        EXPECT_FLOAT_EQ(toSelf ? 0.1f : 0.6f, m.memory->m_CurrentStatePreviousTime) << toSelf;
    }
}

TEST(StateMachine, NegativeSpeedReversesLeavesAndStatesWithoutMotionAdvanceAsForOneSecond)
{
    Machine m;
    m.Build({NewState(m.allocator, 10, 1, -1), NewState(m.allocator, 11, 0, 0)}, {}, {2.0f});
    m.Step(0.5f);
    // Negative speed marks the leaf as reversed; the state's duration stays 2 and its time still
    // rises, to 0.5 / 2 = 0.25.
    const MotionSetLeafList& leaves = m.output->m_Current.m_MotionSets[0];
    ASSERT_EQ(1u, leaves.m_Count);
    EXPECT_EQ(1, leaves.m_Reverse[0]);
    EXPECT_FLOAT_EQ(2.0f, m.memory->m_CurrentStateDuration);
    EXPECT_FLOAT_EQ(0.25f, m.output->m_Current.m_Time);

    m.Goto(11, 0);
    // With a duration of 0 there is no length to divide by, so seconds count directly: two steps
    // of 0.5 bring the time to 1.
    m.Step(0.5f);
    EXPECT_EQ(1u, m.memory->m_CurrentStateIndex);
    EXPECT_EQ(0.0f, m.memory->m_CurrentStateDuration);
    m.Step(0.5f);
    EXPECT_FLOAT_EQ(1.0f, m.memory->m_CurrentStatePreviousTime);
    EXPECT_FALSE(std::isnan(m.memory->m_CurrentStatePreviousTime));
}

TEST(StateMachine, AMachineWithoutStatesLeavesItsOutputEmpty)
{
    Machine m;
    m.Build({}, {}, {});
    // A weight left over from before must be cleared even though there is no state to evaluate.
    m.memory->m_MotionSetAutoWeightArray[0] = 0.5f;
    m.Step(0.1f);
    EXPECT_EQ(0.0f, m.memory->m_MotionSetAutoWeightArray[0]);
    EXPECT_EQ(0u, m.output->m_Current.m_MotionSets[0].m_Count);
}

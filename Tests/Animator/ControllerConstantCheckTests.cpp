/*
 * Damages a valid controller one field at a time and checks that the refusal names that field.
 * CheckControllerConstant reports the field through a string. AcceptLoadedControllerConstant is
 * tested on a controller that was written to a stream and read back, with its refusal observed
 * through the captured log.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Tests/Animator/MovantaTestSupport.h"
#include "Tests/Support/EngineLogCapture.h"

using namespace MovantaTests;

TEST(ControllerConstantCheck, EachIndexOutsideItsArrayNamesItsField)
{
    struct Case
    {
        const char* field;
        // A plain function pointer would not do, because some entries capture the helpers below.
        std::function<void(ControllerConstant&, memory::Allocator&)> damage;
    };
    // The explicit reference return matters: a deduced type would return a copy, and the damage
    // would miss the controller.
    auto state0 = [](ControllerConstant& c) -> StateConstant& {
        return *c.m_StateMachineArray[0]->m_StateConstantArray[0];
    };
    auto root = [state0](ControllerConstant& c) -> BlendTreeNodeConstant& {
        return *state0(c).m_BlendTreeConstantArray[0]->m_NodeArray[0];
    };
    // Child index 3 is too large, while 0 names an existing node, the root itself, so a walk down
    // the tree would never end. With m_BlendType 1 the node is checked for positions, although its
    // m_Blend1dData holds thresholds.
    const Case cases[] = {
        {"m_StateMachineIndex", [](ControllerConstant& c, memory::Allocator&) { c.m_LayerArray[0]->m_StateMachineIndex = 1; }},
        {"m_StateMachineMotionSetIndex",
         [](ControllerConstant& c, memory::Allocator&) { c.m_LayerArray[0]->m_StateMachineMotionSetIndex = 1; }},
        {"m_DefaultState", [](ControllerConstant& c, memory::Allocator&) { c.m_StateMachineArray[0]->m_DefaultState = 2; }},
        {"m_DestinationState",
         [state0](ControllerConstant& c, memory::Allocator&) {
             state0(c).m_TransitionConstantArray[0]->m_DestinationState = 2;
         }},
        {"m_BlendTreeConstantIndexArray",
         [state0](ControllerConstant& c, memory::Allocator&) { state0(c).m_BlendTreeConstantIndexArray[0] = 1; }},
        {"m_ChildIndices", [root](ControllerConstant& c, memory::Allocator&) { root(c).m_ChildIndices[0] = 0; }},
        {"m_ChildIndices", [root](ControllerConstant& c, memory::Allocator&) { root(c).m_ChildIndices[1] = 3; }},
        {"m_ChildThresholdArray",
         [root](ControllerConstant& c, memory::Allocator&) { root(c).m_Blend1dData->m_ChildCount = 1; }},
        {"m_ChildPositionArray", [root](ControllerConstant& c, memory::Allocator&) { root(c).m_BlendType = 1; }},
        {"m_Values", [](ControllerConstant& c, memory::Allocator&) { c.m_Values->m_ValueArray[0].m_Index = 1; }},
    };
    for (const Case& c : cases)
    {
        memory::ChainedAllocator allocator;
        ControllerConstant* controller = MakeController(allocator);
        std::string field;
        // A fresh controller passes first, so the refusal below can come only from the one change.
        ASSERT_TRUE(CheckControllerConstant(*controller, &field));
        c.damage(*controller, allocator);
        EXPECT_FALSE(CheckControllerConstant(*controller, &field)) << c.field;
        EXPECT_EQ(field, c.field);
    }
}

TEST(ControllerConstantCheck, ADamagedConstantReadFromAStreamIsRefusedWithItsField)
{
    memory::ChainedAllocator allocator;
    ControllerConstant* controller = MakeController(allocator);
    controller->m_StateMachineArray[0]->m_StateConstantArray[0]->m_TransitionConstantArray[0]->m_DestinationState = 9;
    const dynamic_array<unsigned char> bytes = WriteStream(*controller, &allocator);

    // A second allocator keeps the copy's memory apart from the original's.
    memory::ChainedAllocator readAllocator;
    ControllerConstant* copy = ReadStream<ControllerConstant>(bytes, readAllocator);
    EngineLogCapture capture;
    EXPECT_FALSE(AcceptLoadedControllerConstant(*copy, "Buttons"));
    // With one entry in total, both searches below hit the same message.
    ASSERT_EQ(capture.EntryCount(), 1);
    EXPECT_EQ(capture.Count("'Buttons'"), 1);
    EXPECT_EQ(capture.Count("m_DestinationState"), 1);
}

/*
 * Runs the managed event and slider cases against the engine's shared GUI state and input queue.
 * The fixture empties the queue and rebuilds the GUI state around each of its tests, so one of
 * them can disable the GUI, queue an event or replace the current event without affecting the
 * next. The tests arrange that state natively and then let managed methods judge what a script
 * sees of it. The slider test stands outside the fixture and does its own resets.
 */
#include <gtest/gtest.h>

#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Player/InputEvent.h"
#include "Tests/ManagedBindings/RunManaged.h"
#include "Tests/Support/CapturedLog.h"

namespace
{
// A fresh GUI state: enabled, no hot control, the mouse outside every clip.
void ResetGUIState()
{
    CleanupGUIState();
    InitializeGUIState();
    GetGUIPermanentState().m_HotControl = 0;
}

class ManagedEvents : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The queue is created once and then reused: TearDown empties it but doesn't destroy it.
        if (GetInputEventQueue() == nullptr)
            CreateInputEventQueue();
        ClearInputEvents(*GetInputEventQueue());
        ResetGUIState();
    }
    void TearDown() override
    {
        ClearInputEvents(*GetInputEventQueue());
        ResetGUIState();
    }
};

TEST_F(ManagedEvents, RecordsFieldsAndCopies)
{
    EXPECT_EQ(RunManaged("EventTests", "ANewEventHoldsAnIgnoreRecord"), "");
    EXPECT_EQ(RunManaged("EventTests", "FieldsRoundTrip"), "");
    EXPECT_EQ(RunManaged("EventTests", "ACopyKeepsItsOwnRecord"), "");
    EXPECT_EQ(RunManaged("EventTests", "RectOffsetsStartAtZero"), "");
}

TEST_F(ManagedEvents, TheTypeFollowsTheGUIState)
{
    EXPECT_EQ(RunManaged("EventTests", "TheTypeIsFilteredByTheGUIState"), "");
    // Switched off only after the first case, which needs the GUI still enabled.
    GetCurrentGUIState().m_OnGUIState.m_Enabled = 0;
    EXPECT_EQ(RunManaged("EventTests", "TheTypeOfADisabledGUI"), "");
}

TEST_F(ManagedEvents, PopEventTakesTheQueuedEventsInOrder)
{
    // Has to run before the event below is queued, while the queue is still empty.
    EXPECT_EQ(RunManaged("EventTests", "PopEventOnAnEmptyQueueLeavesTheEventAlone"), "");
    InputEvent event;
    event.type = InputEvent::kKeyDown;
    event.keyCode = 13;
    event.SetCommandName("Submit");
    QueueInputEvent(*GetInputEventQueue(), event);
    EXPECT_EQ(RunManaged("EventTests", "PopEventTakesTheOldestQueuedEvent"), "");
}

TEST_F(ManagedEvents, RecordAddressesFromScriptsAreRefused)
{
    InputEvent engineEvent;
    GetCurrentGUIState().SetEventPointer(&engineEvent);
    CapturedLog log;
    EXPECT_EQ(RunManaged("EventTests", "AnAddressFromAScriptIsRefused"), "");
    EXPECT_EQ(log.Count("Event: 0x12345678 is not an input event of the engine"), 2);
    EXPECT_EQ(GetCurrentGUIState().m_CurrentEvent, &engineEvent) << "the GUI's event is not replaced";
    // engineEvent lives on this stack frame, so the GUI state must point back at its own record
    // before the test returns.
    GetCurrentGUIState().SetEventPointer(GetCurrentGUIState().GetOwnedEventRecord());
}
} // namespace

namespace
{
TEST(ManagedSlider, PressesDragsAndPageRepeats)
{
    // Pointer events reach the controls only while the mouse is inside the
    // clip area: an OnGUI scope's base clip holds every point.
    ResetGUIState();
    // Taken after the reset, which tears the GUI state down and builds it again.
    GUIState& state = GetCurrentGUIState();
    state.m_ClipState.BeginOnGUI(state.GetCurrentEvent());
    EXPECT_EQ(RunManaged("SliderTests", "APressOnTheTroughPagesAndRepeatsWhileHeld"), "");
    EXPECT_EQ(RunManaged("SliderTests", "DraggingTheThumbMapsToTheValueRange"), "");
    EXPECT_EQ(RunManaged("SliderTests", "AThinThumbIsHitWithinTwelvePixels"), "");
    EXPECT_EQ(RunManaged("SliderTests", "EmptyReversedAndStylelessSliders"), "");
    EXPECT_EQ(RunManaged("SliderTests", "AStylesPaddingIsItsOwn"), "");
    ResetGUIState();
}
} // namespace

/*
 * Checks how a GUIState gives out control IDs, ties names to controls and decides which event type
 * a control gets to see. IDs come from the counter in the permanent state and are recorded in the
 * owner's idList, which carries over between the passes of a test so that later passes can find
 * them again. Begin and End enclose one scope, and Pass runs a whole scope to turn a list of hints
 * into IDs. The last test works on the clip state and the event alone, without such a scope.
 */
#include <gtest/gtest.h>

#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Player/InputEvent.h"

namespace
{
// One OnGUI scope over a fresh state whose IDs come from their own counter.
class GUIStateTest : public ::testing::Test
{
protected:
    // The state uses this fixture's own permanent state, so the ID counter starts at 1 in each
    // test and literal IDs can be expected.
    GUIStateTest() { state.m_PermanentState = &permanent; }

    // The event type is in place before either scope opens. The clip scope encloses the state's
    // scope, so End closes them in the reverse order.
    void Begin(uint32_t type)
    {
        state.GetCurrentEvent().type = type;
        state.m_ClipState.BeginOnGUI(state.GetCurrentEvent());
        state.BeginOnGUI(owner);
    }
    void End()
    {
        state.EndOnGUI();
        state.m_ClipState.EndOnGUI(state.GetCurrentEvent());
    }
    std::vector<int> Pass(uint32_t type, const std::vector<int>& hints)
    {
        Begin(type);
        std::vector<int> ids;
        for (int hint : hints)
            ids.push_back(state.GetControlID(hint, kFocusKeyboard));
        End();
        return ids;
    }

    GUIPermanentState permanent;
    GUIState state;
    GUIOwnerState owner;
};

TEST_F(GUIStateTest, ControlIDsStayStableWhileControlsComeInTheSameHintOrder)
{
    EXPECT_EQ(permanent.m_NextControlID, 1);
    EXPECT_EQ(state.GetControlID(3, kFocusNative), 1) << "outside a scope: straight from the counter";
    // The call above took ID 1. The counter is put back so that the first pass starts at 1 again.
    permanent.m_NextControlID = 1;

    const std::vector<int> layout = Pass(InputEvent::kLayout, {10, 20, 30});
    EXPECT_EQ(layout, (std::vector<int>{1, 2, 3})) << "the first ID is 1";
    EXPECT_EQ(Pass(InputEvent::kRepaint, {10, 20, 30}), layout) << "layout and repaint agree";

    // A new hint in front: it and every later control get new IDs...
    EXPECT_EQ(Pass(InputEvent::kLayout, {5, 10, 20, 30}), (std::vector<int>{4, 5, 6, 7}));
    // ...which the next passes find again.
    EXPECT_EQ(Pass(InputEvent::kRepaint, {5, 10, 20, 30}), (std::vector<int>{4, 5, 6, 7}));
    // The counter stood at 4 after the first three controls, which gave 4 to 7, and IDs 1 to 3 are
    // not handed out again. A layout pass finds recorded IDs just as a repaint does.
    EXPECT_EQ(Pass(InputEvent::kLayout, {5, 10, 20, 30}), (std::vector<int>{4, 5, 6, 7}));

    const size_t recorded = owner.idList.size();
    // Hint 5 is already recorded and 99 is new, yet both get -1: during a used event nothing is
    // looked up or added.
    EXPECT_EQ(Pass(InputEvent::kUsed, {5, 99}), (std::vector<int>{-1, -1}));
    EXPECT_EQ(owner.idList.size(), recorded) << "a used event records nothing";
}

TEST_F(GUIStateTest, ARectangleIsKeptOnlyForKeyboardControlsOutsideLayout)
{
    Begin(InputEvent::kLayout);
    state.GetControlIDWithRect(1, kFocusKeyboard, Rectf(1, 2, 3, 4));
    End();
    // The entry exists after layout, but its rectangle still holds the -1 values that mean none is
    // recorded.
    EXPECT_EQ(owner.idList[0].rect, Rectf(-1, -1, -1, -1));
    Begin(InputEvent::kRepaint);
    // Hint 1 finds the entry made in the layout pass and fills in its rectangle. Hint 2 adds an
    // entry, but its focus type is not the keyboard one, so its rectangle stays unset.
    state.GetControlIDWithRect(1, kFocusKeyboard, Rectf(1, 2, 3, 4));
    state.GetControlIDWithRect(2, kFocusNative, Rectf(5, 6, 7, 8));
    End();
    EXPECT_EQ(owner.idList[0].rect, Rectf(1, 2, 3, 4));
    EXPECT_EQ(owner.idList[1].rect, Rectf(-1, -1, -1, -1));
}

TEST_F(GUIStateTest, APendingNameSkipsPassiveControlsAndEndsWithTheScope)
{
    Begin(InputEvent::kRepaint);
    state.m_OnGUIState.SetNextControlName("field");
    const int passive = state.GetControlID(1, kFocusPassive);
    const int named = state.GetControlID(2, kFocusNative);
    // No control follows in this scope, so End discards the name. The map then holds "field"
    // alone, and a later scope cannot pick up the leftover.
    state.m_OnGUIState.SetNextControlName("dropped");
    End();
    // The map is held by pointer and is dereferenced right below, so the test stops here if it is
    // null.
    ASSERT_NE(state.m_NamedControls, nullptr);
    EXPECT_EQ(state.m_NamedControls->size(), 1u);
    EXPECT_EQ((*state.m_NamedControls)["field"].controlID, named);
    EXPECT_EQ((*state.m_NamedControls)["field"].windowID, -1);
    EXPECT_NE(passive, named);
    EXPECT_EQ(state.m_OnGUIState.m_NextControlName, nullptr);

    // Two names for one ID: the first in name order is reported.
    state.RegisterNamedControl("zeta", 9, -1);
    state.RegisterNamedControl("alpha", 9, -1);
    state.m_KeyboardControl = 9;
    EXPECT_EQ(state.GetNameOfFocusedControl(), "alpha");
    state.FocusControl("field");
    EXPECT_EQ(state.m_KeyboardControl, named);
    // An unknown name clears the focus instead of leaving it on "field". Control 0 then has no
    // name to report.
    state.FocusControl("missing");
    EXPECT_EQ(state.m_KeyboardControl, 0);
    EXPECT_EQ(state.GetNameOfFocusedControl(), "");
}

TEST_F(GUIStateTest, EventTypesAreFilteredByEnabledHotControlAndClip)
{
    // mouseInside: inside the current clip; hot 3, keyboard control 4.
    struct Case
    {
        // Each row gives the state, the type stored in the event and the type the control should
        // see; 11 is what it sees when the event is withheld. A hot control changes the outcome:
        // type 15 becomes 11 for a disabled GUI without one, but passes unchanged with one.
        bool enabled;
        bool mouseInside;
        int hot;
        int control;
        int stored;
        int seen;
    } cases[] = {
        // Without a hot control every control sees GetEventType.
        {false, true, 0, 5, 0, 11},  {false, true, 0, 5, 7, 7},   {false, true, 0, 5, 8, 8},
        {false, true, 0, 5, 12, 12}, {false, true, 0, 5, 15, 11}, {true, true, 0, 5, 0, 0},
        {true, false, 0, 5, 0, 11},  {true, false, 0, 5, 1, 11},  {true, false, 0, 5, 9, 11},
        {true, false, 0, 5, 10, 11}, {true, false, 0, 5, 3, 3},   {true, false, 0, 5, 4, 4},
        // With a hot control.
        {true, false, 3, 3, 0, 0},   {true, false, 3, 5, 0, 11},  {true, false, 3, 4, 0, 11},
        {true, true, 3, 5, 3, 3},    {true, false, 3, 4, 4, 4},   {true, false, 3, 3, 5, 5},
        {true, false, 3, 5, 6, 11},  {false, true, 3, 3, 1, 11},  {false, true, 3, 4, 4, 11},
        {false, false, 3, 5, 9, 9},  {false, false, 3, 5, 15, 15},
    };
    for (const Case& c : cases)
    {
        permanent.m_HotControl = c.hot;
        state.m_KeyboardControl = 4;
        state.m_OnGUIState.m_Enabled = c.enabled ? 1 : 0;
        InputEvent& event = state.GetCurrentEvent();
        // The clip is set up with the same event type for each row, and the row's own type goes in
        // afterwards. Only the filtering can then differ between types.
        event.type = InputEvent::kMouseDown;
        // The pushed clip is 100 by 100, so (5, 5) lies inside it and (500, 5) outside.
        event.mousePosition[0] = c.mouseInside ? 5.0f : 500.0f;
        event.mousePosition[1] = 5;
        event.delta[0] = event.delta[1] = 0;
        state.m_ClipState.BeginOnGUI(event);
        state.m_ClipState.Push(event, Rectf(0, 0, 100, 100), Vector2f(0, 0), Vector2f(0, 0), false);
        event.type = uint32_t(c.stored);
        EXPECT_EQ(state.GetEventTypeForControl(event, c.control), c.seen)
            << "enabled " << c.enabled << " inside " << c.mouseInside << " hot " << c.hot << " control "
            << c.control << " type " << c.stored;
        // Without a hot control the control's ID must make no difference, so the general query has
        // to give the same answer.
        if (c.hot == 0)
        {
            EXPECT_EQ(state.GetEventType(event), c.seen);
        }
        // Closes the clip scope with the pushed rectangle still on it, so no matching pop is
        // needed before the next row.
        state.m_ClipState.EndThroughException();
    }
}
} // namespace

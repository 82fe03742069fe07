/*
 * Checks which event type is reported for a stored one, where 11 means the event is hidden. The
 * two tests split on whether a hot control is set: without one, enabled and passThrough decide
 * alone; with one, the asking control's id counts too.
 */
#include "Runtime/IMGUI/GUIState.h"

#include <gtest/gtest.h>

// Event types: 0 mouse down, 1 up, 2 move, 3 drag, 4 key down, 5 key up,
// 6 scroll wheel, 7 repaint, 8 layout, 9 and 10 drag and drop, 11 ignore, 12 used.
TEST(GUIState, EventTypesAreFilteredByEnabledAndPassThrough)
{
    // A disabled state hides input even with passThrough, but leaves 7, 8 and 12 as they are. An
    // enabled one without passThrough hides 0, 1, 9 and 10 and lets 2, 3 and 4 through.
    struct Case
    {
        bool enabled;
        bool passThrough;
        int stored;
        int seen;
    } cases[] = {
        {false, false, 0, 11}, {false, false, 4, 11}, {false, true, 3, 11},  {false, false, 7, 7},
        {false, false, 8, 8},  {false, false, 12, 12}, {true, false, 0, 11}, {true, false, 1, 11},
        {true, false, 9, 11},  {true, false, 10, 11}, {true, false, 2, 2},   {true, false, 3, 3},
        {true, false, 4, 4},   {true, true, 0, 0},    {true, true, 10, 10},
    };
    for (const Case& c : cases)
    {
        GUIState state;
        state.enabled = c.enabled;
        state.passThrough = c.passThrough;
        EXPECT_EQ(state.GetEventType(c.stored), c.seen) << c.enabled << c.passThrough << " type " << c.stored;
        EXPECT_EQ(state.GetEventTypeForControl(c.stored, 5), c.seen) << "no hot control: the same rule";
    }
}

TEST(GUIState, AHotControlKeepsPointerAndKeyEventsToItself)
{
    // Key events reach the hot control and the keyboard control, mouse down only the hot one;
    // passThrough lets control 5 see a drag and a key down. Disabled hides even the hot control's
    // mouse up. Type 9 is kept here, though it is hidden without a hot control.
    struct Case
    {
        bool enabled;
        bool passThrough;
        int control;
        int stored;
        int seen;
    } cases[] = {
        // The hot control is 3, the keyboard control 4.
        {true, false, 3, 0, 0},   {true, false, 5, 0, 11},  {true, false, 4, 0, 11}, {true, true, 5, 3, 3},
        {true, false, 3, 4, 4},   {true, false, 4, 5, 5},   {true, false, 5, 6, 11}, {true, true, 5, 4, 4},
        {false, false, 3, 1, 11}, {false, false, 4, 4, 11}, {true, false, 5, 7, 7},  {false, false, 5, 9, 9},
    };
    for (const Case& c : cases)
    {
        GUIState state;
        state.enabled = c.enabled;
        state.passThrough = c.passThrough;
        state.hotControl = 3;
        state.keyboardControl = 4;
        EXPECT_EQ(state.GetEventTypeForControl(c.stored, c.control), c.seen)
            << c.enabled << c.passThrough << " control " << c.control << " type " << c.stored;
    }
}

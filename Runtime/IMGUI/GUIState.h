#pragma once

// The immediate-mode GUI's state as the event bindings read it: the event
// being handled, whether the GUI is enabled, whether events pass to every
// control, and the controls that own the mouse (hot) and the keyboard. The
// GUI's controls run over this one state; a control ID of 0 means none.

struct InputEvent;

struct GUIState
{
    InputEvent* currentEvent = nullptr;
    bool enabled = true;
    bool passThrough = false;
    int hotControl = 0;
    int keyboardControl = 0;
    // Set by a control whose value changed during the event.
    bool changed = false;
    // Scroll bars page when their trough is pressed.
    bool usePageScrollbars = true;

    // The stored type as the GUI lets a control see it: filtered events read
    // as 11 (ignore).
    int GetEventType(int storedType) const;
    int GetEventTypeForControl(int storedType, int controlID) const;
};

GUIState& GetCurrentGUIState();

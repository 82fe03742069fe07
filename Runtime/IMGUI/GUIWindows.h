#pragma once

// The GUI windows' steps as the GUI manager and the GUI state run them. The
// windows (GUIWindowList.h), which sit above this library, install their
// steps with SetGUIWindowSteps at start-up; until then the null ones find no
// window (so no window list is ever made), never see a modal window and do
// nothing around the behaviours' GUI.

class GUIState;
class GUIWindowList;
struct GUIOwnerState;

class GUIWindowSteps
{
public:
    virtual ~GUIWindowSteps() {}
    // Gives the current event to the window it concerns, before the
    // behaviours' GUI.
    virtual void BeginWindows(GUIState& state, bool pushClip, bool ignoreModal) {}
    // Lays out, or paints, the windows after the behaviours' GUI.
    virtual void EndWindows(GUIState& state, bool ignoreModal) {}
    virtual void RepaintModalWindow(GUIState& state) {}
    virtual bool HasModalWindow(const GUIWindowList& windows) const { return false; }
    // The owner state of the focused window, or null.
    virtual GUIOwnerState* FindFocusedWindowOwnerState(GUIState& state) { return nullptr; }
    // -1 unfocuses.
    virtual void FocusWindow(GUIState& state, int windowID) {}
    // The ID of the window whose function runs, -1 outside windows.
    virtual int GetCurrentWindowID(const GUIState& state) const { return -1; }
    virtual void ReleaseScriptReferences(GUIWindowList& windows) {}
    // Destroys the list with every window in it.
    virtual void DestroyWindowList(GUIWindowList* windows) {}
};

// The installed steps, or the null ones; null puts the null ones back. The
// caller keeps ownership.
GUIWindowSteps& GetGUIWindowSteps();
void SetGUIWindowSteps(GUIWindowSteps* steps);

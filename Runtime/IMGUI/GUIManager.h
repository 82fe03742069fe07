#pragma once

// The immediate-mode GUI's manager as the engine's start-up, shutdown and
// player loop use it. The GUI is not built yet: no behaviour draws a GUI, so
// dispatching and repainting reach nobody and no event is ever used.
class GUIManager
{
public:
    // Sends the frame's queued input events to the behaviours with an
    // immediate-mode GUI.
    void DispatchInputEvents() {}
    // Dispatches a repaint event to the behaviours with an immediate-mode GUI.
    void Repaint() {}
    // Whether the GUI used the last input event.
    bool GetEventUsed() const { return false; }
    // The font used where a GUI style names none, from the built-in resource
    // of that name; false when it is not available.
    bool LoadDefaultFont(const char* resourceName) { return false; }
};

// Null before CreateGUIManager and after DestroyGUIManager.
GUIManager* GetGUIManager();
void CreateGUIManager();
void DestroyGUIManager();

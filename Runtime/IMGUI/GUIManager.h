#pragma once

// The immediate-mode GUI's manager as the engine's start-up, shutdown and
// player loop use it. The GUI is not built yet: the manager in use is the
// null one; no behaviour draws a GUI, so dispatching and repainting reach
// nobody, no event is ever used and there is no default font. The GUI module
// installs its manager with SetGUIManager.
class GUIManager
{
public:
    virtual ~GUIManager() {}
    // Sends the frame's queued input events to the behaviours with an
    // immediate-mode GUI.
    virtual void DispatchInputEvents() {}
    // Dispatches a repaint event to the behaviours with an immediate-mode GUI.
    virtual void Repaint() {}
    // Whether the GUI used the last input event.
    virtual bool GetEventUsed() const { return false; }
    // The font used where a GUI style names none, from the built-in resource
    // of that name; false when it is not available.
    virtual bool LoadDefaultFont(const char* resourceName) { return false; }
};

// The installed manager, or the null one; null puts the null one back. The
// caller keeps ownership.
GUIManager& GetGUIManager();
void SetGUIManager(GUIManager* manager);

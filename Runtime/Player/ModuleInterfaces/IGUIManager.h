#pragma once

// The immediate-mode GUI as the player loop and the render loop reach it.
// The GUI manager (GUIManager.h) installs itself here when it is created at
// engine initialisation and removes itself at shutdown; until then the null
// one reaches no behaviour and never uses the mouse.
class IGUIManager
{
public:
    virtual ~IGUIManager() {}
    // Sends the frame's queued input events to the behaviours with an OnGUI.
    virtual void SendQueuedEvents() {}
    // Sends the frame's one repaint, after the cameras.
    virtual void Repaint() {}
    // Whether the GUI used the mouse since the last repaint; the player loop
    // hands it to the managed mouse-event sender.
    virtual bool GetMouseUsed() const { return false; }
    // Graphics start-up: the built-in font becomes the one GUI styles without
    // a font of their own use.
    virtual void SetDefaultFont() {}
};

// The installed manager, or the null one; null puts the null one back. The
// caller keeps ownership.
IGUIManager& GetIGUIManager();
void SetIGUIManager(IGUIManager* manager);

#pragma once

// The native spine of the immediate-mode GUI: the list of behaviours with an
// OnGUI and the dispatch that, for every input event of the frame and once
// per rendered frame for the repaint, runs their GUI code in a fixed order —
// a layout pass first, then the event, front to back for input and back to
// front for painting, with the GUI windows at their depth. Around each event
// it loads and saves the keyboard focus, tracks whether the GUI used the
// mouse and moves the focus on Tab. Main thread only.

#include <cstdint>

#include "Runtime/Core/dynamic_array.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Player/ModuleInterfaces/IGUIManager.h"
#include "Runtime/Objects/ListNode.h"
#include "Runtime/Player/InputEvent.h"

// A GUI target is reached only through these, so the manager never holds a
// pointer to a behaviour that may be destroyed by the GUI code it runs: a
// target that went away answers false and null.
// Runs the target's GUI for the current event; true when the event is used
// afterwards.
typedef bool CallOnGUIThunk(void* target, bool layout, int skinMode);
typedef GUIOwnerState* GetGUIOwnerStateThunk(void* target);
typedef bool GetUseGUILayoutThunk(void* target);

struct GUIDispatchEntry
{
    void* target;
    CallOnGUIThunk* callOnGUI;
    GetGUIOwnerStateThunk* getGUIOwnerState;
};

// One behaviour with an OnGUI, as it joins the manager's list.
struct GUIBehaviour
{
    GUIDispatchEntry entry;
    GetUseGUILayoutThunk* getUseGUILayout;
};
typedef ListNode<GUIBehaviour> GUIBehaviourListNode;

struct OrderedGUIObject
{
    // The GUI depth the target's layout call left in the GUI state.
    int32_t depth;
    GUIDispatchEntry entry;
};

// The entry of the pending user-authorization dialog; false when no request
// is pending. The scripting host installs the query of the authorization
// manager; without one there is never a dialog.
typedef bool AuthorizationDialogQuery(GUIDispatchEntry& out);
void SetAuthorizationDialogQuery(AuthorizationDialogQuery* query);

class GUIManager : public IGUIManager
{
public:
    GUIManager();
    ~GUIManager() override;

    void AddGUIScript(GUIBehaviourListNode& node);
    void SendQueuedEvents() override;
    void Repaint() override;
    bool GetMouseUsed() const override { return m_MouseUsed; }
    void SetDefaultFont() override;
    void DoGUIEvent(InputEvent& event, bool frontToBack);
    void UpdateInputEventTime(const InputEvent& event);
    float GetLastInputEventTime() const { return m_LastInputEventTime; }
    void SetDidGUIWindowsEatLastEvent(bool eaten) { m_DidGUIWindowsEatLastEvent = eaten; }

    List<GUIBehaviour> m_GUIBehaviours;
    bool m_MouseUsed;
    bool m_DidGUIWindowsEatLastEvent;
    dynamic_array<OrderedGUIObject> m_OrderedGUIObjects;
    float m_LastInputEventTime;
    InputEvent m_LastEvent;
    KeyboardFocusState m_KeyboardState;

private:
    // Reused by every event, so dispatching allocates only when the list of
    // GUI behaviours grows.
    dynamic_array<GUIDispatchEntry> m_DispatchEntries;
    dynamic_array<GUIOwnerState*> m_CycleOwners;
};

// Creates the manager and the GUI state and installs the manager for the
// player loop; the clean-up undoes it.
void InitializeGUIManager();
void CleanupGUIManager();
GUIManager& GetGUIManager();
GUIManager* GetGUIManagerPtr();

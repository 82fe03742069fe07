#pragma once

// The one global record that all immediate-mode GUI code works on: the
// current event, the colours and flags scripts set through GUI, the keyboard
// and hot control, the clip stack, the windows and the bookkeeping that
// gives every control a stable integer ID from one pass to the next. Main
// thread only.

#include <cstdint>
#include <map>
#include <string>

#include "Runtime/Core/LabeledAllocator.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/dynamic_array.h"
#include "Runtime/IMGUI/GUIClip.h"

struct InputEvent;
struct UTF16String;
class GUIState;
class GUIWindowList;

// Focus types, fixed by the managed API.
enum FocusType
{
    kFocusNative = 0,   // not focusable, but takes a pending name
    kFocusKeyboard = 1, // focusable and named
    kFocusPassive = 2,  // neither
};

struct ControlIDEntry
{
    int32_t hint;
    int32_t controlID;
    bool keyboardFocusable;
    Rectf rect;
};

// The control IDs and Tab marks of one behaviour's (or window's) GUI.
struct GUIOwnerState
{
    GUIOwnerState();
    // The marks of a new pass; the ID list stays.
    void Reset();
    // The ID of the next control with this hint; -1 while the event is used.
    int GetControlID(GUIState& state, int hint, int focusType);
    int GetControlIDWithRect(GUIState& state, int hint, int focusType, const Rectf& rect);

    // 1 before the keyboard control is met in this pass, 2 right after it, 3
    // once the next focusable ID is known.
    int32_t cyclePhase;
    int32_t firstKeyboardControl;
    int32_t lastKeyboardControl;
    int32_t previousKeyboardControl;
    int32_t nextKeyboardControl;
    bool hasKeyboardControl;
    dynamic_array<ControlIDEntry> idList;
    int32_t scanPosition;

private:
    int GetNextID(GUIState& state, int hint, bool focusable);
    // The entry the last lookup matched or appended.
    int32_t m_LastEntry;
};

struct NamedControl
{
    int32_t controlID;
    int32_t windowID;
};
// Name order is byte order.
typedef std::map<std::string, NamedControl, std::less<std::string>,
                 LabeledStlAllocator<std::pair<const std::string, NamedControl>, kMemSTLId>>
    NamedControlList;

// What lives past one OnGUI scope: the counter of IDs, the hot control and
// whether controls show hover.
struct GUIPermanentState
{
    int32_t m_NextControlID = 1;
    int32_t m_HotControl = 0;
    bool m_AllowHover = true;
};
GUIPermanentState& GetGUIPermanentState();

struct GUIScopeState
{
    ColorRGBAf m_Color{1, 1, 1, 1};
    ColorRGBAf m_BackgroundColor{1, 1, 1, 1};
    ColorRGBAf m_ContentColor{1, 1, 1, 1};
    int32_t m_Enabled = 1;
    int32_t m_Changed = 0;
    int32_t m_Depth = 0;
    int32_t m_ShowKeyboardControl = 1;
    char* m_NextControlName = nullptr;
    UTF16String* m_MouseTooltip = nullptr;
    UTF16String* m_KeyTooltip = nullptr;

    // Each replaces its tooltip with a copy of the text.
    void SetMouseTooltip(const UTF16String& text);
    void SetKeyTooltip(const UTF16String& text);
    // Replaces the pending name with a copy; null clears it.
    void SetNextControlName(const char* name);
    // Frees the pending name and both tooltips.
    void ClearStrings();
};

class GUIState
{
public:
    GUIState();
    ~GUIState();
    GUIState(const GUIState&) = delete;
    GUIState& operator=(const GUIState&) = delete;

    // Makes the managed master event current, then copies the event into the
    // current record.
    void SetEvent(const InputEvent& event);
    void SetEventPointer(InputEvent* record) { m_CurrentEvent = record; }
    InputEvent& GetCurrentEvent() { return *m_CurrentEvent; }
    InputEvent* GetOwnedEventRecord() { return m_OwnedEvent; }

    // Returns the new scope depth.
    int BeginOnGUI(GUIOwnerState& owner);
    void EndOnGUI();

    int GetControlID(int hint, int focusType);
    int GetControlIDWithRect(int hint, int focusType, const Rectf& rect);
    void CycleKeyboardFocus(GUIOwnerState* const* owners, int count, bool forward);

    void RegisterNamedControl(const char* name, int controlID, int windowID);
    std::string GetNameOfFocusedControl() const;
    void FocusControl(const char* name);

    // The type GUI code, or one control, sees for the stored type.
    int GetEventType(const InputEvent& event) const;
    int GetEventTypeForControl(const InputEvent& event, int controlID) const;

    int32_t m_KeyboardControl;
    NamedControlList* m_NamedControls;
    GUIWindowList* m_Windows;
    GUIScopeState m_OnGUIState;
    GUIOwnerState* m_CurrentOwnerState;
    GUIClipState m_ClipState;
    int32_t m_MouseUsed;
    GUIPermanentState* m_PermanentState;
    InputEvent* m_CurrentEvent;
    int32_t m_OnGUIDepth;

private:
    int GetControlIDImpl(int hint, int focusType, const Rectf* rect);

    // The record the state starts with; the master event's record replaces
    // it as current once managed code runs.
    InputEvent* m_OwnedEvent;
};

void InitializeGUIState();
void CleanupGUIState();
// The global state; null outside InitializeGUIState .. CleanupGUIState.
GUIState& GetCurrentGUIState();
GUIState* GetCurrentGUIStatePtr();

// The scripting host installs the call of the managed
// Event.Internal_MakeMasterEventCurrent; without it the current record stays.
typedef void MakeMasterEventCurrentFunction();
void SetMakeMasterEventCurrentFunction(MakeMasterEventCurrentFunction* function);

// The first owner with has-keyboard-control starts the search; 0 when no
// owner has a focusable control.
int CycleKeyboardFocus(GUIOwnerState* const* owners, int count, bool forward);

// Between events the GUI manager keeps the keyboard focus here; during an
// event it lives in the GUI state.
struct KeyboardFocusState
{
    KeyboardFocusState() = default;
    ~KeyboardFocusState();
    KeyboardFocusState(const KeyboardFocusState&) = delete;
    KeyboardFocusState& operator=(const KeyboardFocusState&) = delete;

    void LoadIntoGUIState(GUIState& state);
    void SaveFromGUIState(GUIState& state);
    void EndEvent();

    int32_t m_KeyboardControl = 0;
    int32_t m_ShowKeyboardControl = 1;
    GUIWindowList* m_Windows = nullptr;
    NamedControlList* m_NamedControls = nullptr;
};

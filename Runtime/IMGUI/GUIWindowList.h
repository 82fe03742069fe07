#pragma once

// Immediate-mode GUI windows: floating panels scripts declare every frame
// with an ID, a rectangle and a window function. One record per window
// lives from frame to frame (rectangle, depth, focus); the windows take each
// event before the behaviours' GUI, paint back to front after it, vanish
// when a layout pass does not declare them, and one of them may be modal.
// The window function is managed code, reached through GUIWindowScripting.
// Main thread only.

#include <cstdint>

#include <mono/metadata/object-forward.h>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/dynamic_array.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/UTF16String.h"

class GUIStyle;
class GUIWindowList;
struct GUIContentNative;

struct GUIWindow
{
    explicit GUIWindow(int id);
    ~GUIWindow();
    GUIWindow(const GUIWindow&) = delete;
    GUIWindow& operator=(const GUIWindow&) = delete;

    // Paints or runs the window for the current event.
    void OnGUI(GUIState& state);
    void ReleaseScriptReferences();

    int32_t m_ID;
    GUIOwnerState m_OwnerState;
    Rectf m_Position;
    // -1 for a new or clicked window; after every sort, its position.
    int32_t m_Depth;
    UTF16String m_Title;
    UTF16String m_Tooltip;
    int32_t m_Image;
    bool m_Used;
    bool m_Moved;
    bool m_ForceRect;
    // Script references, 0 for none; released after each event.
    uint32_t m_Function;
    uint32_t m_Skin;
    uint32_t m_Style;
    ColorRGBAf m_Color;
    ColorRGBAf m_BackgroundColor;
    ColorRGBAf m_ContentColor;
    Matrix4x4f m_Matrix;
    bool m_Enabled;
};

class GUIWindowList
{
public:
    GUIWindowList();
    ~GUIWindowList();
    GUIWindowList(const GUIWindowList&) = delete;
    GUIWindowList& operator=(const GUIWindowList&) = delete;

    // The vector first, then the modal window.
    GUIWindow* FindWindowWithID(int id);
    GUIWindow* FindFocusedWindow() { return FindWindowWithID(m_FocusedWindow); }
    GUIWindow* FindWindowUnderMouse(GUIState& state);
    // Ascending depth, then every depth becomes its position (0 = front).
    void SortByDepth();
    void ReleaseScriptReferences();

    // Front first after sorting.
    dynamic_array<GUIWindow*> m_WindowList;
    int32_t m_FocusedWindow;
    bool m_LayoutNeedsReordering;
    GUIWindow* m_CurrentWindow;
    // Not in the vector.
    GUIWindow* m_ModalWindow;
};

// What the windows need of the scripting host: references that keep script
// objects alive across one event, the style behind a reference, and the call
// of a window's function. The host's is installed by default; tests put in
// their own.
class GUIWindowScripting
{
public:
    virtual ~GUIWindowScripting() {}
    // 0 for null.
    virtual uint32_t Retain(MonoObject* object);
    virtual void Release(uint32_t reference);
    // The native style of a live style reference, else null.
    virtual GUIStyle* GetStyle(uint32_t style);
    // Calls GUI.CallWindowDelegate; an exception goes to
    // GUIUtility.EndGUIFromException and is logged when that does not
    // handle it.
    virtual void CallWindowFunction(GUIState& state, GUIWindow& window);
};
GUIWindowScripting& GetGUIWindowScripting();
// Null puts the host's back; the caller keeps ownership.
void SetGUIWindowScripting(GUIWindowScripting* scripting);

// The script objects DoWindow keeps for the window.
struct GUIWindowScriptObjects
{
    MonoObject* function = nullptr;
    MonoObject* style = nullptr;
    MonoObject* skin = nullptr;
};

// The rectangle to use this frame.
Rectf DoWindow(GUIState& state, int id, const Rectf& clientRect, const GUIWindowScriptObjects& objects,
               const GUIContentNative& content, bool forceRect, bool isModal);
void BeginWindows(GUIState& state, bool pushClip, bool ignoreModal);
void EndWindows(GUIState& state, bool ignoreModal);
void RepaintModalWindow(GUIState& state);
void DragWindow(GUIState& state, const Rectf& dragRect);
void MoveWindow(GUIState& state, int id, const Rectf& rect);
// (0, 0, 0, 0) for an unknown ID.
Rectf GetWindowRect(GUIState& state, int id);
void BringWindowToFront(GUIState& state, int id);
void BringWindowToBack(GUIState& state, int id);
// -1 unfocuses; not while another window is modal.
void FocusWindow(GUIState& state, int id);
bool HasModalWindow(GUIState& state);

// Installs the windows as the GUI manager's window steps.
void InstallGUIWindows();

/*
 * Keeps the IMGUI windows that scripts declare and decides when their functions run. DoWindow
 * merely records a window; BeginWindows passes an input event to a single window, while EndWindows
 * runs the windows for layout and repaint. The list is ordered by depth with the front window at
 * index 0, and the modal window is held apart from it. Windows unused in a layout pass are deleted
 * there. Script objects are held through handles that are released once an event other than layout
 * is finished, so a window must be declared again to keep running.
 */
#include "Runtime/IMGUI/GUIWindowList.h"

#include <algorithm>

#include <mono/metadata/object.h>

#include <mono/metadata/class.h>
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Objects/ScriptingUtility.h"
#include "Runtime/Player/InputEvent.h"

namespace
{
const char* const kWindowsFile = "Runtime/IMGUI/GUIWindows";

// The one drag in progress: where the mouse grabbed the window and its size.
Vector2f gGrabOffset(0, 0);
Vector2f gGrabSize(0, 0);

GUIWindowScripting gHostWindowScripting;
// Null selects the host implementation above.
GUIWindowScripting* gWindowScripting = nullptr;

void WindowError(const char* message, const char* file, int line)
{
    LogMessage(message, 0, file, line, kLogModeError, 0, 0);
}

bool WindowContains(const Rectf& rect, Vector2f point)
{
    // The right and bottom edges are outside, so of two touching windows just one takes the point.
    return rect.x <= point.x && point.x < rect.x + rect.width && rect.y <= point.y && point.y < rect.y + rect.height;
}

Vector2f MousePosition(const InputEvent& event)
{
    return Vector2f(event.mousePosition[0], event.mousePosition[1]);
}

// The matrix applied without the perspective division.
Vector2f ApplyAffine(const Matrix4x4f& m, Vector2f p)
{
    // Elements 12 and 13 hold the translation. A scale of 2 with a translation of (10, 5) takes
    // (3, 4) to (16, 13).
    return Vector2f(m[0] * p.x + m[4] * p.y + m[12], m[1] * p.x + m[5] * p.y + m[13]);
}

// What the window steps put back: the matrix, the colours and the enabled flag.
struct SavedGUIState
{
    // Taken before any window runs, because GUIWindow::OnGUI overwrites these values with the
    // window's own and does not put them back itself.
    explicit SavedGUIState(GUIState& state)
        : matrix(state.m_ClipState.GetMatrix()), color(state.m_OnGUIState.m_Color),
          backgroundColor(state.m_OnGUIState.m_BackgroundColor), contentColor(state.m_OnGUIState.m_ContentColor),
          enabled(state.m_OnGUIState.m_Enabled)
    {
    }
    void Restore(GUIState& state) const
    {
        state.m_ClipState.SetMatrix(state.GetCurrentEvent(), matrix);
        state.m_OnGUIState.m_Color = color;
        state.m_OnGUIState.m_BackgroundColor = backgroundColor;
        state.m_OnGUIState.m_ContentColor = contentColor;
        state.m_OnGUIState.m_Enabled = enabled;
    }

    Matrix4x4f matrix;
    ColorRGBAf color;
    ColorRGBAf backgroundColor;
    ColorRGBAf contentColor;
    int32_t enabled;
};

bool IsPointerMove(int type)
{
    return type == InputEvent::kMouseUp || type == InputEvent::kMouseMove || type == InputEvent::kMouseDrag;
}

// Lets code that knows just the GUIWindowSteps interface reach the functions below. The leading ::
// matters: without it the member of the same name would be found first and would call itself.
class GUIWindowStepsImpl : public GUIWindowSteps
{
public:
    void BeginWindows(GUIState& state, bool pushClip, bool ignoreModal) override
    {
        ::BeginWindows(state, pushClip, ignoreModal);
    }
    void EndWindows(GUIState& state, bool ignoreModal) override { ::EndWindows(state, ignoreModal); }
    void RepaintModalWindow(GUIState& state) override { ::RepaintModalWindow(state); }
    bool HasModalWindow(const GUIWindowList& windows) const override { return windows.m_ModalWindow != nullptr; }
    GUIOwnerState* FindFocusedWindowOwnerState(GUIState& state) override
    {
        GUIWindow* focused = state.m_Windows != nullptr ? state.m_Windows->FindFocusedWindow() : nullptr;
        return focused != nullptr ? &focused->m_OwnerState : nullptr;
    }
    void FocusWindow(GUIState& state, int windowID) override { ::FocusWindow(state, windowID); }
    int GetCurrentWindowID(const GUIState& state) const override
    {
        const GUIWindow* current = state.m_Windows != nullptr ? state.m_Windows->m_CurrentWindow : nullptr;
        // -1 stands for being outside a window function.
        return current != nullptr ? current->m_ID : -1;
    }
    void ReleaseScriptReferences(GUIWindowList& windows) override { windows.ReleaseScriptReferences(); }
    // The list's destructor deletes the windows in it as well.
    void DestroyWindowList(GUIWindowList* windows) override { ARDYN_DELETE(windows, kMemDefault); }
};
GUIWindowStepsImpl gWindowSteps;
} // namespace

GUIWindowScripting& GetGUIWindowScripting()
{
    return gWindowScripting != nullptr ? *gWindowScripting : gHostWindowScripting;
}

void SetGUIWindowScripting(GUIWindowScripting* scripting)
{
    // The pointer is kept as it is, so the object must live as long as it is installed. Null goes
    // back to the host.
    gWindowScripting = scripting;
}

// Returns a garbage collector handle, or 0 for no object. A nonzero handle must go back through
// Release exactly once.
uint32_t GUIWindowScripting::Retain(MonoObject* object)
{
    return object != nullptr ? CreateScriptingGCHandle(object) : 0;
}

void GUIWindowScripting::Release(uint32_t reference)
{
    if (reference != 0)
        FreeScriptingGCHandle(reference);
}

// Reads the native style out of the script object's m_Ptr field. The result is null for a zero
// handle, a collected object or a class without that field, so callers must check it.
GUIStyle* GUIWindowScripting::GetStyle(uint32_t style)
{
    MonoObject* object = style != 0 ? GetScriptingGCHandleTarget(style) : nullptr;
    if (object == nullptr)
        return nullptr;
    MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(object), "m_Ptr");
    GUIStyle* native = nullptr;
    if (field != nullptr)
        mono_field_get_value(object, field, &native);
    return native;
}

// Calls the scripting side's window delegate helper. Arguments are added one after another, so
// their order and types have to match that method's parameters.
void GUIWindowScripting::CallWindowFunction(GUIState& state, GUIWindow& window)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    ScriptingMethod* method =
        manager != nullptr ? manager->GetCommonClasses().GetMethod(kCommonCallWindowDelegate) : nullptr;
    if (method == nullptr)
        return;
    ScriptingInvocation invocation(method);
    // A zero handle is passed on as a null object.
    invocation.Arguments().AddObject(window.m_Function != 0 ? GetScriptingGCHandleTarget(window.m_Function) : nullptr);
    invocation.Arguments().AddInt(window.m_ID);
    invocation.Arguments().AddObject(window.m_Skin != 0 ? GetScriptingGCHandleTarget(window.m_Skin) : nullptr);
    invocation.Arguments().AddInt(window.m_ForceRect ? 1 : 0);
    // Only the size is passed, since OnGUI has already pushed a clip at the window's position.
    invocation.Arguments().AddFloat(window.m_Position.width);
    invocation.Arguments().AddFloat(window.m_Position.height);
    invocation.Arguments().AddObject(window.m_Style != 0 ? GetScriptingGCHandleTarget(window.m_Style) : nullptr);
    MonoException* exception = nullptr;
    invocation.Invoke(&exception);
    if (exception == nullptr)
        return;
    // The scripting side gets to look at the exception first. If it returns true, the exception
    // has been dealt with there and is not logged; null or false leads to the log entry.
    void* arguments[1] = {exception};
    MonoObject* handled = CallStaticScriptingMethod("GUIUtility", "EndGUIFromException", arguments);
    if (handled != nullptr && *static_cast<uint8_t*>(mono_object_unbox(handled)) != 0)
        return;
    LogScriptingExceptionWithContextID(reinterpret_cast<MonoObject*>(exception), 0);
}

// Depth -1 is below the 0 and up that SortByDepth hands out, so a new window comes to the front at
// the next sort.
GUIWindow::GUIWindow(int id)
    : m_ID(id), m_Position(0, 0, 0, 0), m_Depth(-1), m_Image(0), m_Used(false), m_Moved(false), m_ForceRect(false),
      m_Function(0), m_Skin(0), m_Style(0), m_Color(1, 1, 1, 1), m_BackgroundColor(1, 1, 1, 1),
      m_ContentColor(1, 1, 1, 1), m_Enabled(true)
{
    m_Matrix.SetIdentity();
}

GUIWindow::~GUIWindow()
{
    ReleaseScriptReferences();
}

void GUIWindow::ReleaseScriptReferences()
{
    GUIWindowScripting& scripting = GetGUIWindowScripting();
    scripting.Release(m_Function);
    scripting.Release(m_Skin);
    scripting.Release(m_Style);
    // Zeroing the handles makes a second call harmless, and a zero m_Function tells BeginWindows
    // not to run this window.
    m_Function = m_Skin = m_Style = 0;
}

// Brings back the colours, enabled flag and matrix that DoWindow recorded, paints the frame, then
// runs the window function inside its own clip and owner state. It relies on state.m_Windows being
// set and on the caller to restore the GUI state afterwards.
void GUIWindow::OnGUI(GUIState& state)
{
    GUIWindowList& list = *state.m_Windows;
    InputEvent& event = state.GetCurrentEvent();
    state.m_OnGUIState.m_Color = m_Color;
    state.m_OnGUIState.m_BackgroundColor = m_BackgroundColor;
    state.m_OnGUIState.m_ContentColor = m_ContentColor;
    state.m_OnGUIState.m_Enabled = m_Enabled ? 1 : 0;
    state.m_ClipState.SetMatrix(event, m_Matrix);
    // DragWindow finds its window through this pointer, which is why it works just while the
    // window function runs.
    list.m_CurrentWindow = this;

    const bool repaint = event.type == InputEvent::kRepaint;
    const bool inside = WindowContains(m_Position, MousePosition(event));
    if (repaint && inside)
        state.m_MouseUsed = 1;
    const bool focused = list.m_FocusedWindow == m_ID;
    const int32_t showKeyboardControl = state.m_OnGUIState.m_ShowKeyboardControl;
    // Controls in an unfocused window must not show keyboard focus. The earlier value is put back
    // at the end.
    if (!focused)
        state.m_OnGUIState.m_ShowKeyboardControl = 0;
    if (repaint)
    {
        if (GUIStyle* style = GetGUIWindowScripting().GetStyle(m_Style))
        {
            GUIContentNative title;
            title.m_Text.Borrow(m_Title.text, m_Title.length);
            title.m_Tooltip.Borrow(m_Tooltip.text, m_Tooltip.length);
            title.m_Image = m_Image;
            // The focused window is drawn with the style's on states: focused is passed as the on
            // flag, while active and keyboard focus stay false.
            style->Draw(state, m_Position, title, inside, false, focused, false);
        }
    }
    // Pushed after the frame is drawn, so the frame uses the outer coordinates and the window
    // function those of the window.
    state.m_ClipState.Push(event, m_Position, Vector2f(0, 0), Vector2f(0, 0), false);
    // Remembered because the window function runs with the window's own owner state, and the
    // surrounding GUI needs its own back afterwards.
    GUIOwnerState* outerOwner = state.m_CurrentOwnerState;
    state.BeginOnGUI(m_OwnerState);
    state.m_OnGUIState.m_ShowKeyboardControl = focused ? 1 : 0;
    GetGUIWindowScripting().CallWindowFunction(state, *this);
    state.EndOnGUI();
    state.m_CurrentOwnerState = outerOwner;
    state.m_ClipState.Pop(state.GetCurrentEvent());
    // Must be cleared before returning, or a later DragWindow call outside a window would be
    // accepted.
    list.m_CurrentWindow = nullptr;
    state.m_OnGUIState.m_ShowKeyboardControl = showKeyboardControl;
}

// A focused ID of -1 means no window has the focus.
GUIWindowList::GUIWindowList()
    : m_WindowList(kMemDefault), m_FocusedWindow(-1), m_LayoutNeedsReordering(false), m_CurrentWindow(nullptr),
      m_ModalWindow(nullptr)
{
}

GUIWindowList::~GUIWindowList()
{
    for (GUIWindow* window : m_WindowList)
        ARDYN_DELETE(window, kMemDefault);
    // The modal window is not in the vector, so it needs its own delete and is not deleted twice.
    if (m_ModalWindow != nullptr)
        ARDYN_DELETE(m_ModalWindow, kMemDefault);
}

GUIWindow* GUIWindowList::FindWindowWithID(int id)
{
    for (GUIWindow* window : m_WindowList)
        if (window->m_ID == id)
            return window;
    if (m_ModalWindow != nullptr && m_ModalWindow->m_ID == id)
        return m_ModalWindow;
    return nullptr;
}

// The modal window is tested first but does not hide the others here; callers that must respect it
// check for it before calling. The list runs from front to back, so the first hit is the topmost
// window.
GUIWindow* GUIWindowList::FindWindowUnderMouse(GUIState& state)
{
    const InputEvent& event = state.GetCurrentEvent();
    if (m_ModalWindow != nullptr && WindowContains(m_ModalWindow->m_Position, MousePosition(event)))
        return m_ModalWindow;
    // Each window sees the mouse through its own matrix.
    const Vector2f absolute = state.m_ClipState.GetAbsoluteMousePosition();
    for (GUIWindow* window : m_WindowList)
    {
        Matrix4x4f inverse;
        // A matrix without an inverse, such as one with zero scale, leaves no way to map the mouse
        // into the window, so that window cannot be hit.
        if (!InvertMatrix4x4Full(window->m_Matrix, inverse))
            continue;
        if (WindowContains(window->m_Position, state.m_ClipState.ClipWithInverseMatrix(absolute, inverse)))
            return window;
    }
    return nullptr;
}

// Lower depths come first. Depths A 0, B 1 and C -1 give the order C, A, B, renumbered 0, 1, 2.
// The stable sort keeps windows of equal depth in the order they had.
void GUIWindowList::SortByDepth()
{
    std::stable_sort(m_WindowList.begin(), m_WindowList.end(),
                     [](const GUIWindow* a, const GUIWindow* b) { return a->m_Depth < b->m_Depth; });
    // Renumbering from 0 is what lets -1 mean in front of the rest the next time.
    for (size_t i = 0; i < m_WindowList.size(); ++i)
        m_WindowList[i]->m_Depth = int32_t(i);
    m_LayoutNeedsReordering = false;
}

// The windows stay in the list with their position and depth; they just cannot run until DoWindow
// takes new handles.
void GUIWindowList::ReleaseScriptReferences()
{
    for (GUIWindow* window : m_WindowList)
        window->ReleaseScriptReferences();
    if (m_ModalWindow != nullptr)
        m_ModalWindow->ReleaseScriptReferences();
}

// Finds or creates the window and stores what its function will need later; the function itself is
// not called here. Returns the window's actual position, which differs from clientRect after a
// drag.
Rectf DoWindow(GUIState& state, int id, const Rectf& clientRect, const GUIWindowScriptObjects& objects,
               const GUIContentNative& content, bool forceRect, bool isModal)
{
    if (state.m_Windows == nullptr)
        state.m_Windows = ARDYN_NEW(GUIWindowList, kMemDefault)();
    GUIWindowList& list = *state.m_Windows;
    GUIWindow* window = list.FindWindowWithID(id);
    if (window == nullptr)
    {
        // A second new modal window is refused before anything is allocated, and the caller gets
        // its own rectangle back.
        if (isModal && list.m_ModalWindow != nullptr)
        {
            WindowError("You cannot show two modal windows at once", kWindowsFile, 145);
            return clientRect;
        }
        window = ARDYN_NEW(GUIWindow, kMemDefault)(id);
        if (isModal)
            list.m_ModalWindow = window;
        else
        {
            list.m_WindowList.push_back(window);
            list.m_LayoutNeedsReordering = true;
        }
    }
    else if (isModal && window != list.m_ModalWindow)
    {
        // An ordinary window that turns modal leaves the vector, so that it has one owner. If
        // another window is already modal, this one stays ordinary and is still recorded below.
        if (list.m_ModalWindow == nullptr)
        {
            list.m_WindowList.erase(std::find(list.m_WindowList.begin(), list.m_WindowList.end(), window));
            list.m_ModalWindow = window;
            list.m_LayoutNeedsReordering = true;
        }
        else
            WindowError("Attempting to show modal windows at once; the newer windows will not be modal",
                        kWindowsFile, 183);
    }

    // A move by DragWindow or MoveWindow wins over the script's rectangle once. If the window was
    // dragged to x 50 while the script passes 20, 50 is returned; a script that passes 20 again
    // next time moves the window back.
    if (window->m_Moved)
        window->m_Moved = false;
    else
        window->m_Position = clientRect;
    window->m_Title.Assign(content.m_Text);
    window->m_Tooltip.Assign(content.m_Tooltip);
    window->m_Image = content.m_Image;
    // The old handles have to go before new ones are stored, or they would never be freed.
    window->ReleaseScriptReferences();
    GUIWindowScripting& scripting = GetGUIWindowScripting();
    window->m_Style = scripting.Retain(objects.style);
    window->m_Function = scripting.Retain(objects.function);
    window->m_Skin = scripting.Retain(objects.skin);
    // Saves the window from being deleted at the end of the layout pass.
    window->m_Used = true;
    // The GUI state as it is now is copied, because the window function runs later, when these
    // values may have changed.
    window->m_Enabled = state.m_OnGUIState.m_Enabled != 0;
    window->m_Color = state.m_OnGUIState.m_Color;
    window->m_BackgroundColor = state.m_OnGUIState.m_BackgroundColor;
    window->m_ContentColor = state.m_OnGUIState.m_ContentColor;
    window->m_Matrix = state.m_ClipState.GetMatrix();
    window->m_ForceRect = forceRect;
    return window->m_Position;
}

// Handles the event before the rest of the GUI sees it. One window at most runs here; layout and
// repaint just prepare what EndWindows does.
void BeginWindows(GUIState& state, bool pushClip, bool ignoreModal)
{
    GUIWindowList* list = state.m_Windows;
    if (list == nullptr)
        return;
    const SavedGUIState saved(state);
    InputEvent& event = state.GetCurrentEvent();
    if (pushClip)
        state.m_ClipState.BeginOnGUI(event);
    // Hit testing relies on the front window being first, so a pending sort must happen before a
    // target is looked for.
    if (list->m_LayoutNeedsReordering)
        list->SortByDepth();
    GUIWindow* modal = ignoreModal ? nullptr : list->m_ModalWindow;
    // Kept as a copy because a window function can change the event's type, and the checks after
    // it need the original one.
    const int type = int(event.type);
    const bool hot = state.m_PermanentState->m_HotControl != 0;
    GUIWindow* target = nullptr;
    bool runs = true;
    switch (type)
    {
    case InputEvent::kMouseDown:
        // Cleared first, so that a click outside the windows takes the focus away from them.
        list->m_FocusedWindow = -1;
        target = modal != nullptr ? modal : list->FindWindowUnderMouse(state);
        if (target != nullptr)
        {
            // Depth -1 followed by an immediate sort puts the clicked window at index 0. A modal
            // window is not in the list, so the sort leaves its place alone.
            target->m_Depth = -1;
            list->m_FocusedWindow = target->m_ID;
            list->SortByDepth();
        }
        break;
    case InputEvent::kMouseUp:
    case InputEvent::kMouseMove:
    case InputEvent::kMouseDrag:
        // While a control is hot the event goes to the focused window, even if the pointer has
        // left it; otherwise a fast drag would lose its window.
        if (modal != nullptr)
            target = modal;
        else
            target = hot ? list->FindWindowWithID(list->m_FocusedWindow) : list->FindWindowUnderMouse(state);
        break;
    case InputEvent::kScrollWheel:
    case InputEvent::kDragUpdated:
    case InputEvent::kDragPerform:
    case InputEvent::kDragExited:
        target = modal != nullptr ? modal : list->FindWindowUnderMouse(state);
        break;
    case InputEvent::kRepaint:
        // The GUI drawn between this call and EndWindows may show hover only where no window
        // covers the mouse, and not at all under a modal window.
        state.m_PermanentState->m_AllowHover = modal != nullptr ? false : list->FindWindowUnderMouse(state) == nullptr;
        runs = false;
        break;
    case InputEvent::kLayout:
        // First half of the clean-up: the flags are cleared here, DoWindow sets them again, and
        // EndWindows deletes the windows still unmarked.
        for (GUIWindow* window : list->m_WindowList)
            window->m_Used = false;
        if (!ignoreModal && list->m_ModalWindow != nullptr)
            list->m_ModalWindow->m_Used = false;
        runs = false;
        break;
    // Other events, such as keys, go to the modal window or else to the focused one.
    default: target = modal != nullptr ? modal : list->FindWindowWithID(list->m_FocusedWindow); break;
    }
    if (runs)
    {
        // The function handle is 0 after the references were released and the window was not
        // declared again.
        if (target != nullptr && target->m_Function != 0)
            target->OnGUI(state);
        // A modal window keeps the pointer from the behaviours' GUI.
        const bool hotNow = state.m_PermanentState->m_HotControl != 0;
        // Events the modal window did not use are turned into kIgnore. A pointer move or mouse up
        // is let through while a control is hot, so that control can finish its drag.
        if (modal != nullptr && event.type != InputEvent::kUsed &&
            (type == InputEvent::kMouseDown || type == InputEvent::kScrollWheel || (IsPointerMove(type) && !hotNow)))
            event.type = InputEvent::kIgnore;
    }
    saved.Restore(state);
    // Closes the BeginOnGUI above; both depend on the same flag, so they stay paired.
    if (pushClip)
        state.m_ClipState.EndOnGUI(state.GetCurrentEvent());
}

// Paints the windows on repaint, and on layout deletes the unused ones and lays out the rest.
// Other events just reach the restore and release steps at the end.
void EndWindows(GUIState& state, bool ignoreModal)
{
    GUIWindowList* list = state.m_Windows;
    if (list == nullptr)
        return;
    const SavedGUIState saved(state);
    InputEvent& event = state.GetCurrentEvent();
    const int type = int(event.type);
    GUIWindow* modal = ignoreModal ? nullptr : list->m_ModalWindow;
    GUIPermanentState& permanent = *state.m_PermanentState;
    if (type == InputEvent::kRepaint)
    {
        GUIWindow* hover = modal != nullptr ? modal : list->FindWindowUnderMouse(state);
        // Goes from the back to the front, so that the front window is painted last and covers the
        // others.
        for (size_t i = list->m_WindowList.size(); i-- > 0;)
        {
            GUIWindow* window = list->m_WindowList[i];
            // Set before each window runs, so just the topmost window under the mouse can light up
            // its controls. A modal window switches this off for the listed windows, even when
            // ignoreModal is set.
            permanent.m_AllowHover = window == hover && list->m_ModalWindow == nullptr;
            window->OnGUI(state);
        }
        permanent.m_AllowHover = modal == nullptr;
    }
    else if (type == InputEvent::kLayout)
    {
        bool focusedFound = false;
        // Going backwards lets a window be erased without shifting those still to be visited.
        for (size_t i = list->m_WindowList.size(); i-- > 0;)
        {
            GUIWindow* window = list->m_WindowList[i];
            if (!window->m_Used)
            {
                list->m_WindowList.erase(list->m_WindowList.begin() + std::ptrdiff_t(i));
                ARDYN_DELETE(window, kMemDefault);
                list->m_LayoutNeedsReordering = true;
            }
            else if (window->m_ID == list->m_FocusedWindow)
                focusedFound = true;
        }
        // The focused window was not among those kept in the list, so its ID is forgotten.
        if (!focusedFound)
            list->m_FocusedWindow = -1;
        if (!ignoreModal && list->m_ModalWindow != nullptr && !list->m_ModalWindow->m_Used)
        {
            ARDYN_DELETE(list->m_ModalWindow, kMemDefault);
            list->m_ModalWindow = nullptr;
        }
        if (list->m_LayoutNeedsReordering)
            list->SortByDepth();
        // The modal window is laid out before the others, which follow from front to back.
        if (!ignoreModal && list->m_ModalWindow != nullptr)
            list->m_ModalWindow->OnGUI(state);
        // Indexed: a window function may declare windows.
        for (size_t i = 0; i < list->m_WindowList.size(); ++i)
            list->m_WindowList[i]->OnGUI(state);
    }
    saved.Restore(state);
    // Layout keeps the handles, because BeginWindows runs a window in a later event only if its
    // function is still set. When a modal window is taken into account they are kept as well, and
    // RepaintModalWindow releases them once it has painted.
    if (type != InputEvent::kLayout && !(modal != nullptr))
        list->ReleaseScriptReferences();
}

// Paints the modal window in a call of its own, so it can come after the other GUI and lie on top
// of it.
void RepaintModalWindow(GUIState& state)
{
    GUIWindowList* list = state.m_Windows;
    if (list == nullptr)
        return;
    const int type = int(state.GetCurrentEvent().type);
    if (type == InputEvent::kRepaint && list->m_ModalWindow != nullptr)
    {
        const SavedGUIState saved(state);
        state.m_PermanentState->m_AllowHover = true;
        list->m_ModalWindow->OnGUI(state);
        saved.Restore(state);
    }
    // The release happens for events other than repaint too, and without a modal window, where it
    // may find the handles already at 0.
    if (type != InputEvent::kLayout)
        list->ReleaseScriptReferences();
}

// Called from within a window function to let the user move that window by dragRect, which is in
// the window's own coordinates.
void DragWindow(GUIState& state, const Rectf& dragRect)
{
    GUIWindow* window = state.m_Windows != nullptr ? state.m_Windows->m_CurrentWindow : nullptr;
    if (window == nullptr)
    {
        WindowError("Dragwindow can only be called within a window callback", "", 222);
        return;
    }
    InputEvent& event = state.GetCurrentEvent();
    // The control ID is taken for each event type, before the switch, so the ID sequence is the
    // same in every pass.
    const int id = state.GetControlID(0, kFocusPassive);
    GUIPermanentState& permanent = *state.m_PermanentState;
    // Measured on the screen and not in the window, because the window moves with the mouse and
    // its own coordinates would move too.
    const Vector2f absolute = state.m_ClipState.GetAbsoluteMousePosition();
    switch (state.GetEventTypeForControl(event, id))
    {
    case InputEvent::kMouseDown:
        if (WindowContains(dragRect, MousePosition(event)))
        {
            // Being hot makes BeginWindows keep sending the drag to the focused window when the
            // pointer runs ahead of it.
            permanent.m_HotControl = id;
            event.type = InputEvent::kUsed;
            const Vector2f origin =
                ApplyAffine(window->m_Matrix, Vector2f(window->m_Position.x, window->m_Position.y));
            // With an identity matrix, a window at (100, 50) grabbed at (110, 55) stores (10, 5).
            // When the mouse reaches (130, 60), the window goes to (120, 55).
            gGrabOffset = Vector2f(absolute.x - origin.x, absolute.y - origin.y);
            gGrabSize = Vector2f(window->m_Position.width, window->m_Position.height);
        }
        break;
    case InputEvent::kMouseDrag:
        if (permanent.m_HotControl == id)
        {
            Matrix4x4f inverse;
            // Without an inverse the position is taken as unscaled screen coordinates.
            if (!InvertMatrix4x4Full(window->m_Matrix, inverse))
                inverse.SetIdentity();
            const Vector2f origin = ApplyAffine(inverse, Vector2f(absolute.x - gGrabOffset.x, absolute.y - gGrabOffset.y));
            // The size is the one from the moment of the grab, so the window keeps it throughout
            // the drag.
            window->m_Position = Rectf(origin.x, origin.y, gGrabSize.x, gGrabSize.y);
            // Without this flag the next DoWindow would put the script's old rectangle back.
            window->m_Moved = true;
            event.type = InputEvent::kUsed;
        }
        break;
    case InputEvent::kMouseUp:
        // Just the control that started the drag ends it; a mouse up meant for another control is
        // left alone.
        if (permanent.m_HotControl == id)
        {
            permanent.m_HotControl = 0;
            event.type = InputEvent::kUsed;
        }
        break;
    default: break;
    }
}

void MoveWindow(GUIState& state, int id, const Rectf& rect)
{
    GUIWindow* window = state.m_Windows != nullptr ? state.m_Windows->FindWindowWithID(id) : nullptr;
    // An unchanged rectangle does not set the moved flag, so the script's next clientRect still
    // counts.
    if (window == nullptr || window->m_Position == rect)
        return;
    window->m_Position = rect;
    window->m_Moved = true;
}

Rectf GetWindowRect(GUIState& state, int id)
{
    GUIWindow* window = state.m_Windows != nullptr ? state.m_Windows->FindWindowWithID(id) : nullptr;
    // An unknown ID gives an empty rectangle at the origin, not an error.
    return window != nullptr ? window->m_Position : Rectf(0, 0, 0, 0);
}

namespace
{
// Windows of the vector only: the modal window has no place in the order.
GUIWindow* FindOrderedWindow(GUIWindowList& list, int id)
{
    for (GUIWindow* window : list.m_WindowList)
        if (window->m_ID == id)
            return window;
    return nullptr;
}
} // namespace

void BringWindowToFront(GUIState& state, int id)
{
    GUIWindowList* list = state.m_Windows;
    GUIWindow* window = list != nullptr ? FindOrderedWindow(*list, id) : nullptr;
    if (window == nullptr)
        return;
    // Starting at 0 makes the new depth -1 or lower. With depths 0, 1, 2 the window gets -1; a
    // second window raised before the next sort gets -2 and ends up in front of it.
    int smallest = 0;
    for (const GUIWindow* other : list->m_WindowList)
        smallest = std::min(smallest, int(other->m_Depth));
    window->m_Depth = smallest - 1;
    // The order changes at the next sort, not here, so a loop over the list that is running now is
    // not disturbed. The focus is not changed either.
    list->m_LayoutNeedsReordering = true;
}

void BringWindowToBack(GUIState& state, int id)
{
    GUIWindowList* list = state.m_Windows;
    GUIWindow* window = list != nullptr ? FindOrderedWindow(*list, id) : nullptr;
    if (window == nullptr)
        return;
    // The mirror of BringWindowToFront: with depths 0, 1, 2 the window gets 3 and sorts last.
    int largest = 0;
    for (const GUIWindow* other : list->m_WindowList)
        largest = std::max(largest, int(other->m_Depth));
    window->m_Depth = largest + 1;
    list->m_LayoutNeedsReordering = true;
}

void FocusWindow(GUIState& state, int id)
{
    GUIWindowList* list = state.m_Windows;
    if (list == nullptr)
        return;
    // While a modal window exists, the focus can go to no other window.
    if (list->m_ModalWindow != nullptr && list->m_ModalWindow->m_ID != id)
        return;
    // The ID is not checked against the list. If no listed window has it, the next layout pass in
    // EndWindows sets the focus back to -1.
    list->m_FocusedWindow = id;
}

bool HasModalWindow(GUIState& state)
{
    return state.m_Windows != nullptr && state.m_Windows->m_ModalWindow != nullptr;
}

void InstallGUIWindows()
{
    // Passes on the address of a static object, so there is nothing to free and installing twice
    // changes nothing.
    SetGUIWindowSteps(&gWindowSteps);
}

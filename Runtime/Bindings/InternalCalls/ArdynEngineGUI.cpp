/*
 * Connects the managed GUI class to the native GUI state, controls and windows. Colours, flags,
 * depth and tooltips are read and written directly in the scope state that Scope returns, while
 * controls, focus and windows go through native functions given the whole GUI state. Managed
 * content is converted to its native form on the way in, and results are converted back on the way
 * out. Changes act on whichever GUI state is current at the time of the call.
 */
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingMarshalling.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/IMGUI/GUIClipTexture.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIContentScripting.h"
#include "Runtime/IMGUI/GUIControls.h"
#include "Runtime/IMGUI/GUIDrawingMaterials.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUIWindowList.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Shaders/Material.h"

// The GUI state's colours, flags, tooltips and focus, the native controls
// and the windows, as the managed GUI reaches them. All run inside GUI code,
// where the GUI state exists.

namespace
{
// Looked up again on each call and returned by reference, so writes land in the current state. The
// reference should not be kept, since another state may become current.
GUIScopeState& Scope()
{
    return GetCurrentGUIState().m_OnGUIState;
}

// A tooltip that was never set reaches the script as null, which differs from one set to empty
// text.
MonoString* TooltipToScripting(const UTF16String* tooltip)
{
    return tooltip != nullptr ? tooltip->ToScriptingString() : nullptr;
}

// Shared by the modal and the ordinary window calls, which differ only in the last two flags.
// Returns the rectangle that DoWindow gives back.
Rectf DoWindowCall(int id, const Rectf* clientRect, MonoObject* function, MonoObject* content, MonoObject* style,
                   MonoObject* skin, bool forceRect, bool isModal)
{
    // The window function, style and skin stay managed objects and travel together; only the
    // content is turned into native form.
    GUIWindowScriptObjects objects;
    objects.function = function;
    objects.style = style;
    objects.skin = skin;
    return DoWindow(GetCurrentGUIState(), id, *clientRect, objects, GetNativeGUIContent(content), forceRect, isModal);
}
} // namespace

// Colours cross by address in both directions, so the getter fills a value the caller provides.
void GUI_INTERNAL_get_color(ColorRGBAf* value)
{
    *value = Scope().m_Color;
}

void GUI_INTERNAL_set_color(const ColorRGBAf* value)
{
    // Stored as given, with no clamping of the components.
    Scope().m_Color = *value;
}

void GUI_INTERNAL_get_backgroundColor(ColorRGBAf* value)
{
    *value = Scope().m_BackgroundColor;
}

// Separate from the general colour and the content colour; setting one leaves the other two alone.
void GUI_INTERNAL_set_backgroundColor(const ColorRGBAf* value)
{
    Scope().m_BackgroundColor = *value;
}

void GUI_INTERNAL_get_contentColor(ColorRGBAf* value)
{
    *value = Scope().m_ContentColor;
}

void GUI_INTERNAL_set_contentColor(const ColorRGBAf* value)
{
    Scope().m_ContentColor = *value;
}

ScriptingBool GUI_get_changed()
{
    // Any non-zero value reads as true, while the setter stores exactly 1 or 0.
    return BoolToScriptingBool(Scope().m_Changed != 0);
}

void GUI_set_changed(ScriptingBool changed)
{
    Scope().m_Changed = ScriptingBoolToBool(changed) ? 1 : 0;
}

ScriptingBool GUI_get_enabled()
{
    return BoolToScriptingBool(Scope().m_Enabled != 0);
}

void GUI_set_enabled(ScriptingBool enabled)
{
    // Sets the flag only; code that wants to disable a group of controls must put the former value
    // back itself.
    Scope().m_Enabled = ScriptingBoolToBool(enabled) ? 1 : 0;
}

// The mouse tooltip wins once set, even when empty.
MonoString* GUI_Internal_GetTooltip()
{
    // With a mouse tooltip of "" and a key tooltip of "Save", the result is "", because the choice
    // tests the pointer and not the text.
    GUIScopeState& scope = Scope();
    return TooltipToScripting(scope.m_MouseTooltip != nullptr ? scope.m_MouseTooltip : scope.m_KeyTooltip);
}

// Sets both tooltips to the same text, so an earlier key tooltip cannot show through afterwards.
void GUI_Internal_SetTooltip(MonoString* tooltip)
{
    const std::string text = ScriptingStringToStdString(tooltip);
    const UTF16String converted(text.c_str());
    Scope().SetMouseTooltip(converted);
    Scope().SetKeyTooltip(converted);
}

// Does not fall back to the key tooltip, so the result is null when no mouse tooltip is set, even
// if Internal_GetTooltip returns text.
MonoString* GUI_Internal_GetMouseTooltip()
{
    return TooltipToScripting(Scope().m_MouseTooltip);
}

int GUI_get_depth()
{
    return Scope().m_Depth;
}

void GUI_set_depth(int depth)
{
    // A plain store; nothing is reordered by this call.
    Scope().m_Depth = depth;
}

// The style arrives as a native pointer and is dereferenced without a test, so the managed side
// must pass a live one. The same holds for the button and toggle calls.
void GUI_INTERNAL_CALL_DoLabel(const Rectf* position, MonoObject* content, GUIStyle* style)
{
    DoLabel(GetCurrentGUIState(), *position, GetNativeGUIContent(content), *style);
}

void GUI_InitializeGUIClipTexture()
{
    InitializeGUIClipTexture();
}

MonoObject* GUI_get_blendMaterial()
{
    // Scripts get the managed wrapper of the GUI's own material, not a copy made here.
    return ObjectToScriptingObject(GetGUIBlendMaterial());
}

MonoObject* GUI_get_blitMaterial()
{
    return ObjectToScriptingObject(GetGUIBlitMaterial());
}

ScriptingBool GUI_INTERNAL_CALL_DoButton(const Rectf* position, MonoObject* content, GUIStyle* style)
{
    // The button is handled for the GUI state's current pass, and its yes or no goes straight back
    // to the script.
    return BoolToScriptingBool(DoButton(GetCurrentGUIState(), *position, GetNativeGUIContent(content), *style));
}

void GUI_SetNextControlName(MonoString* name)
{
    // The name is kept in the scope state, whereas the two focus calls below ask the GUI state as
    // a whole.
    Scope().SetNextControlName(ScriptingStringToStdString(name).c_str());
}

MonoString* GUI_GetNameOfFocusedControl()
{
    return StdStringToScriptingString(GetCurrentGUIState().GetNameOfFocusedControl());
}

void GUI_FocusControl(MonoString* name)
{
    // Focus is requested by name, so it relies on controls having been named through
    // SetNextControlName.
    GetCurrentGUIState().FocusControl(ScriptingStringToStdString(name).c_str());
}

ScriptingBool GUI_INTERNAL_CALL_DoToggle(const Rectf* position, int controlID, ScriptingBool value,
                                         MonoObject* content, GUIStyle* style)
{
    // The managed call puts the control ID before the value, but DoToggle takes it last, so the
    // arguments are reordered here.
    return BoolToScriptingBool(DoToggle(GetCurrentGUIState(), *position, ScriptingBoolToBool(value),
                                        GetNativeGUIContent(content), *style, controlID));
}

ScriptingBool GUI_get_usePageScrollbars()
{
    // A fixed answer; no skin or setting is consulted.
    return BoolToScriptingBool(true);
}

// The player has no editor window to repaint.
void GUI_InternalRepaintEditorWindow()
{
}

Rectf GUI_INTERNAL_CALL_DoModalWindow(int id, const Rectf* clientRect, MonoObject* function, MonoObject* content,
                                      MonoObject* style, MonoObject* skin)
{
    // A modal window always has its rectangle forced; the script gets no choice, unlike with
    // DoWindow below.
    return DoWindowCall(id, clientRect, function, content, style, skin, true, true);
}

Rectf GUI_INTERNAL_CALL_DoWindow(int id, const Rectf* clientRect, MonoObject* function, MonoObject* content,
                                 MonoObject* style, MonoObject* skin, ScriptingBool forceRect)
{
    // The script decides whether the rectangle is forced, and the window is never modal.
    return DoWindowCall(id, clientRect, function, content, style, skin, ScriptingBoolToBool(forceRect), false);
}

void GUI_INTERNAL_CALL_DragWindow(const Rectf* position)
{
    // The window is not named in the call, so which one is dragged depends on the GUI state.
    DragWindow(GetCurrentGUIState(), *position);
}

void GUI_BringWindowToFront(int windowID)
{
    BringWindowToFront(GetCurrentGUIState(), windowID);
}

void GUI_BringWindowToBack(int windowID)
{
    BringWindowToBack(GetCurrentGUIState(), windowID);
}

void GUI_FocusWindow(int windowID)
{
    FocusWindow(GetCurrentGUIState(), windowID);
}

void GUI_UnfocusWindow()
{
    // Uses the same path as focusing, with -1 standing for no window, so -1 is not an ID a script
    // can focus.
    FocusWindow(GetCurrentGUIState(), -1);
}

// Opens the window pass that Internal_EndWindows closes. Its flags are fixed here, so scripts
// cannot vary them.
void GUI_Internal_BeginWindows()
{
    BeginWindows(GetCurrentGUIState(), false, true);
}

// Closes the pass on the current GUI state, so the same state must be current as at the matching
// begin.
void GUI_Internal_EndWindows()
{
    EndWindows(GetCurrentGUIState(), true);
}

// Each string has to agree with the managed GUI method, including the INTERNAL_ prefixes, which
// are part of the managed names.
ARDYN_REGISTER_INTERNAL_CALL(GUI_INTERNAL_get_color, "ArdynEngine.GUI::INTERNAL_get_color")
ARDYN_REGISTER_INTERNAL_CALL(GUI_INTERNAL_set_color, "ArdynEngine.GUI::INTERNAL_set_color")
ARDYN_REGISTER_INTERNAL_CALL(GUI_INTERNAL_get_backgroundColor, "ArdynEngine.GUI::INTERNAL_get_backgroundColor")
ARDYN_REGISTER_INTERNAL_CALL(GUI_INTERNAL_set_backgroundColor, "ArdynEngine.GUI::INTERNAL_set_backgroundColor")
ARDYN_REGISTER_INTERNAL_CALL(GUI_INTERNAL_get_contentColor, "ArdynEngine.GUI::INTERNAL_get_contentColor")
ARDYN_REGISTER_INTERNAL_CALL(GUI_INTERNAL_set_contentColor, "ArdynEngine.GUI::INTERNAL_set_contentColor")
ARDYN_REGISTER_INTERNAL_CALL(GUI_get_changed, "ArdynEngine.GUI::get_changed")
ARDYN_REGISTER_INTERNAL_CALL(GUI_set_changed, "ArdynEngine.GUI::set_changed")
ARDYN_REGISTER_INTERNAL_CALL(GUI_get_enabled, "ArdynEngine.GUI::get_enabled")
ARDYN_REGISTER_INTERNAL_CALL(GUI_set_enabled, "ArdynEngine.GUI::set_enabled")
ARDYN_REGISTER_INTERNAL_CALL(GUI_Internal_GetTooltip, "ArdynEngine.GUI::Internal_GetTooltip")
ARDYN_REGISTER_INTERNAL_CALL(GUI_Internal_SetTooltip, "ArdynEngine.GUI::Internal_SetTooltip")
ARDYN_REGISTER_INTERNAL_CALL(GUI_Internal_GetMouseTooltip, "ArdynEngine.GUI::Internal_GetMouseTooltip")
ARDYN_REGISTER_INTERNAL_CALL(GUI_get_depth, "ArdynEngine.GUI::get_depth")
ARDYN_REGISTER_INTERNAL_CALL(GUI_set_depth, "ArdynEngine.GUI::set_depth")
ARDYN_REGISTER_INTERNAL_CALL(GUI_INTERNAL_CALL_DoLabel, "ArdynEngine.GUI::INTERNAL_CALL_DoLabel")
ARDYN_REGISTER_INTERNAL_CALL(GUI_InitializeGUIClipTexture, "ArdynEngine.GUI::InitializeGUIClipTexture")
ARDYN_REGISTER_INTERNAL_CALL(GUI_get_blendMaterial, "ArdynEngine.GUI::get_blendMaterial")
ARDYN_REGISTER_INTERNAL_CALL(GUI_get_blitMaterial, "ArdynEngine.GUI::get_blitMaterial")
ARDYN_REGISTER_INTERNAL_CALL(GUI_INTERNAL_CALL_DoButton, "ArdynEngine.GUI::INTERNAL_CALL_DoButton")
ARDYN_REGISTER_INTERNAL_CALL(GUI_SetNextControlName, "ArdynEngine.GUI::SetNextControlName")
ARDYN_REGISTER_INTERNAL_CALL(GUI_GetNameOfFocusedControl, "ArdynEngine.GUI::GetNameOfFocusedControl")
ARDYN_REGISTER_INTERNAL_CALL(GUI_FocusControl, "ArdynEngine.GUI::FocusControl")
ARDYN_REGISTER_INTERNAL_CALL(GUI_INTERNAL_CALL_DoToggle, "ArdynEngine.GUI::INTERNAL_CALL_DoToggle")
ARDYN_REGISTER_INTERNAL_CALL(GUI_get_usePageScrollbars, "ArdynEngine.GUI::get_usePageScrollbars")
ARDYN_REGISTER_INTERNAL_CALL(GUI_InternalRepaintEditorWindow, "ArdynEngine.GUI::InternalRepaintEditorWindow")
ARDYN_REGISTER_INTERNAL_CALL(GUI_INTERNAL_CALL_DoModalWindow, "ArdynEngine.GUI::INTERNAL_CALL_DoModalWindow")
ARDYN_REGISTER_INTERNAL_CALL(GUI_INTERNAL_CALL_DoWindow, "ArdynEngine.GUI::INTERNAL_CALL_DoWindow")
ARDYN_REGISTER_INTERNAL_CALL(GUI_INTERNAL_CALL_DragWindow, "ArdynEngine.GUI::INTERNAL_CALL_DragWindow")
ARDYN_REGISTER_INTERNAL_CALL(GUI_BringWindowToFront, "ArdynEngine.GUI::BringWindowToFront")
ARDYN_REGISTER_INTERNAL_CALL(GUI_BringWindowToBack, "ArdynEngine.GUI::BringWindowToBack")
ARDYN_REGISTER_INTERNAL_CALL(GUI_FocusWindow, "ArdynEngine.GUI::FocusWindow")
ARDYN_REGISTER_INTERNAL_CALL(GUI_UnfocusWindow, "ArdynEngine.GUI::UnfocusWindow")
ARDYN_REGISTER_INTERNAL_CALL(GUI_Internal_BeginWindows, "ArdynEngine.GUI::Internal_BeginWindows")
ARDYN_REGISTER_INTERNAL_CALL(GUI_Internal_EndWindows, "ArdynEngine.GUI::Internal_EndWindows")

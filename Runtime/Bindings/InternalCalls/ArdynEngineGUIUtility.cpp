/*
 * Gives managed GUI code access to native GUI state, which lives in several places. Control IDs,
 * depth, mouse use and keyboard focus belong to the current GUI state, while the hot control and
 * the permanent ID counter sit in the permanent state. Other calls go to the GUI manager, the
 * input manager, the copy buffer or the skins. Calls that use the pointer getters tolerate a
 * missing object; those that use the reference getter need a current GUI state.
 */
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingMarshalling.h"
#include "Runtime/Core/Files/Preferences.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/IMGUI/GUIDrawingMaterials.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIWindowList.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Player/InputManager.h"

// Control IDs, the hot and keyboard controls, the copy buffer and the
// built-in skin, as the managed GUI utility reaches them.

int GUIUtility_GetControlID(int hint, int focusType)
{
    return GetCurrentGUIState().GetControlID(hint, focusType);
}

// As GetControlID, but the control's rectangle goes along with the hint and the focus type.
int GUIUtility_INTERNAL_CALL_Internal_GetNextControlID2(int hint, int focusType, const Rectf* rect)
{
    return GetCurrentGUIState().GetControlIDWithRect(hint, focusType, *rect);
}

int GUIUtility_GetPermanentControlID()
{
    // Post-increment: with the counter at 5 the caller gets 5 and the next caller 6. The counter
    // is in the permanent state, so a new GUI state does not restart it.
    return GetGUIPermanentState().m_NextControlID++;
}

// The hot control outlives the GUI state.
int GUIUtility_Internal_GetHotControl()
{
    return GetGUIPermanentState().m_HotControl;
}

void GUIUtility_Internal_SetHotControl(int controlID)
{
    // Stored as given, with no check that a control with this ID exists.
    GetGUIPermanentState().m_HotControl = controlID;
}

// The player keeps no undo history.
void GUIUtility_UpdateUndoName()
{
}

int GUIUtility_get_keyboardControl()
{
    // The pointer getter lets scripts ask outside GUI code; with no current state the answer is 0.
    GUIState* state = GetCurrentGUIStatePtr();
    return state != nullptr ? state->m_KeyboardControl : 0;
}

void GUIUtility_set_keyboardControl(int controlID)
{
    // Without a current state the new value is dropped silently, so a later read still gives 0.
    if (GUIState* state = GetCurrentGUIStatePtr())
        state->m_KeyboardControl = controlID;
}

void GUIUtility_SetDidGUIWindowsEatLastEvent(ScriptingBool eaten)
{
    // The flag is kept by the manager and not by a GUI state; with no manager the call has no
    // effect.
    if (GUIManager* manager = GetGUIManagerPtr())
        manager->SetDidGUIWindowsEatLastEvent(ScriptingBoolToBool(eaten));
}

// The process's own copy buffer; nothing reaches a system clipboard.
MonoString* GUIUtility_get_systemCopyBuffer()
{
    return StdStringToScriptingString(GetCopyBuffer());
}

void GUIUtility_set_systemCopyBuffer(MonoString* text)
{
    // Replaces the whole buffer, which the getter above then returns.
    SetCopyBuffer(ScriptingStringToStdString(text));
}

// skinMode has no influence: each mode gets the same default skin.
MonoObject* GUIUtility_Internal_GetDefaultSkin(int skinMode)
{
    return ObjectToScriptingObject(GetDefaultSkin());
}

MonoObject* GUIUtility_Internal_GetBuiltinSkin(int index)
{
    // Unlike the default skin, this one is chosen by the index, which is passed on unchanged.
    return ObjectToScriptingObject(GetBuiltinSkin(index));
}

// Leaving the GUI code is the managed side's exception.
void GUIUtility_Internal_ExitGUI()
{
}

int GUIUtility_Internal_GetGUIDepth()
{
    return GetCurrentGUIState().m_OnGUIDepth;
}

ScriptingBool GUIUtility_get_mouseUsed()
{
    // The field is a number, so it is compared with 0 before the conversion to a managed bool.
    return BoolToScriptingBool(GetCurrentGUIState().m_MouseUsed != 0);
}

void GUIUtility_set_mouseUsed(ScriptingBool used)
{
    // Stores exactly 1 or 0, whatever nonzero value the managed bool arrived with.
    GetCurrentGUIState().m_MouseUsed = ScriptingBoolToBool(used) ? 1 : 0;
}

ScriptingBool GUIUtility_get_hasModalWindow()
{
    // Asks about the windows of the current GUI state only.
    return BoolToScriptingBool(HasModalWindow(GetCurrentGUIState()));
}

ScriptingBool GUIUtility_get_textFieldInput()
{
    InputManager* input = GetInputManagerPtr();
    // Reports false when there is no input manager; the null test must stay on the left of &&.
    return BoolToScriptingBool(input != nullptr && input->GetTextFieldInput());
}

void GUIUtility_set_textFieldInput(ScriptingBool textFieldInput)
{
    // The flag lives in the input manager, so it does not depend on a GUI state being current.
    if (InputManager* input = GetInputManagerPtr())
        input->SetTextFieldInput(ScriptingBoolToBool(textFieldInput));
}

// Functions with an empty body are registered too, so that managed calls to them still find a
// target.
ARDYN_REGISTER_INTERNAL_CALL(GUIUtility_GetControlID, "ArdynEngine.GUIUtility::GetControlID")
ARDYN_REGISTER_INTERNAL_CALL(GUIUtility_INTERNAL_CALL_Internal_GetNextControlID2,
                             "ArdynEngine.GUIUtility::INTERNAL_CALL_Internal_GetNextControlID2")
ARDYN_REGISTER_INTERNAL_CALL(GUIUtility_GetPermanentControlID, "ArdynEngine.GUIUtility::GetPermanentControlID")
ARDYN_REGISTER_INTERNAL_CALL(GUIUtility_Internal_GetHotControl, "ArdynEngine.GUIUtility::Internal_GetHotControl")
ARDYN_REGISTER_INTERNAL_CALL(GUIUtility_Internal_SetHotControl, "ArdynEngine.GUIUtility::Internal_SetHotControl")
ARDYN_REGISTER_INTERNAL_CALL(GUIUtility_UpdateUndoName, "ArdynEngine.GUIUtility::UpdateUndoName")
ARDYN_REGISTER_INTERNAL_CALL(GUIUtility_get_keyboardControl, "ArdynEngine.GUIUtility::get_keyboardControl")
ARDYN_REGISTER_INTERNAL_CALL(GUIUtility_set_keyboardControl, "ArdynEngine.GUIUtility::set_keyboardControl")
ARDYN_REGISTER_INTERNAL_CALL(GUIUtility_SetDidGUIWindowsEatLastEvent,
                             "ArdynEngine.GUIUtility::SetDidGUIWindowsEatLastEvent")
ARDYN_REGISTER_INTERNAL_CALL(GUIUtility_get_systemCopyBuffer, "ArdynEngine.GUIUtility::get_systemCopyBuffer")
ARDYN_REGISTER_INTERNAL_CALL(GUIUtility_set_systemCopyBuffer, "ArdynEngine.GUIUtility::set_systemCopyBuffer")
ARDYN_REGISTER_INTERNAL_CALL(GUIUtility_Internal_GetDefaultSkin, "ArdynEngine.GUIUtility::Internal_GetDefaultSkin")
ARDYN_REGISTER_INTERNAL_CALL(GUIUtility_Internal_GetBuiltinSkin, "ArdynEngine.GUIUtility::Internal_GetBuiltinSkin")
ARDYN_REGISTER_INTERNAL_CALL(GUIUtility_Internal_ExitGUI, "ArdynEngine.GUIUtility::Internal_ExitGUI")
ARDYN_REGISTER_INTERNAL_CALL(GUIUtility_Internal_GetGUIDepth, "ArdynEngine.GUIUtility::Internal_GetGUIDepth")
ARDYN_REGISTER_INTERNAL_CALL(GUIUtility_get_mouseUsed, "ArdynEngine.GUIUtility::get_mouseUsed")
ARDYN_REGISTER_INTERNAL_CALL(GUIUtility_set_mouseUsed, "ArdynEngine.GUIUtility::set_mouseUsed")
ARDYN_REGISTER_INTERNAL_CALL(GUIUtility_get_hasModalWindow, "ArdynEngine.GUIUtility::get_hasModalWindow")
ARDYN_REGISTER_INTERNAL_CALL(GUIUtility_get_textFieldInput, "ArdynEngine.GUIUtility::get_textFieldInput")
ARDYN_REGISTER_INTERNAL_CALL(GUIUtility_set_textFieldInput, "ArdynEngine.GUIUtility::set_textFieldInput")

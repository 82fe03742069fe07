#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingMarshalling.h"
#include "Runtime/IMGUI/GUIState.h"

// The GUI state's flags and controls, as the managed GUI reads and sets them.
// Before the GUI state exists (and after it is gone) reads answer none and
// writes are dropped, except the hot control, which outlives the state.

ScriptingBool GUI_get_changed()
{
    GUIState* state = GetCurrentGUIStatePtr();
    return BoolToScriptingBool(state != nullptr && state->m_OnGUIState.m_Changed != 0);
}

void GUI_set_changed(ScriptingBool changed)
{
    if (GUIState* state = GetCurrentGUIStatePtr())
        state->m_OnGUIState.m_Changed = ScriptingBoolToBool(changed) ? 1 : 0;
}

ScriptingBool GUI_get_usePageScrollbars()
{
    return BoolToScriptingBool(true);
}

// The player has no editor window to repaint.
void GUI_InternalRepaintEditorWindow()
{
}

int GUIUtility_get_hotControl()
{
    return GetGUIPermanentState().m_HotControl;
}

void GUIUtility_set_hotControl(int controlID)
{
    GetGUIPermanentState().m_HotControl = controlID;
}

int GUIUtility_get_keyboardControl()
{
    GUIState* state = GetCurrentGUIStatePtr();
    return state != nullptr ? state->m_KeyboardControl : 0;
}

void GUIUtility_set_keyboardControl(int controlID)
{
    if (GUIState* state = GetCurrentGUIStatePtr())
        state->m_KeyboardControl = controlID;
}

ARDYN_REGISTER_INTERNAL_CALL(GUI_get_changed, "ArdynEngine.GUI::get_changed")
ARDYN_REGISTER_INTERNAL_CALL(GUI_set_changed, "ArdynEngine.GUI::set_changed")
ARDYN_REGISTER_INTERNAL_CALL(GUI_get_usePageScrollbars, "ArdynEngine.GUI::get_usePageScrollbars")
ARDYN_REGISTER_INTERNAL_CALL(GUI_InternalRepaintEditorWindow, "ArdynEngine.GUI::InternalRepaintEditorWindow")
ARDYN_REGISTER_INTERNAL_CALL(GUIUtility_get_hotControl, "ArdynEngine.GUIUtility::get_hotControl")
ARDYN_REGISTER_INTERNAL_CALL(GUIUtility_set_hotControl, "ArdynEngine.GUIUtility::set_hotControl")
ARDYN_REGISTER_INTERNAL_CALL(GUIUtility_get_keyboardControl, "ArdynEngine.GUIUtility::get_keyboardControl")
ARDYN_REGISTER_INTERNAL_CALL(GUIUtility_set_keyboardControl, "ArdynEngine.GUIUtility::set_keyboardControl")

#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingMarshalling.h"
#include "Runtime/IMGUI/GUIState.h"

// The GUI state's flags and controls, as the managed GUI reads and sets them.

ScriptingBool GUI_get_changed()
{
    return BoolToScriptingBool(GetCurrentGUIState().changed);
}

void GUI_set_changed(ScriptingBool changed)
{
    GetCurrentGUIState().changed = ScriptingBoolToBool(changed);
}

ScriptingBool GUI_get_usePageScrollbars()
{
    return BoolToScriptingBool(GetCurrentGUIState().usePageScrollbars);
}

// The player has no editor window to repaint.
void GUI_InternalRepaintEditorWindow()
{
}

int GUIUtility_get_hotControl()
{
    return GetCurrentGUIState().hotControl;
}

void GUIUtility_set_hotControl(int controlID)
{
    GetCurrentGUIState().hotControl = controlID;
}

int GUIUtility_get_keyboardControl()
{
    return GetCurrentGUIState().keyboardControl;
}

void GUIUtility_set_keyboardControl(int controlID)
{
    GetCurrentGUIState().keyboardControl = controlID;
}

ARDYN_REGISTER_INTERNAL_CALL(GUI_get_changed, "ArdynEngine.GUI::get_changed")
ARDYN_REGISTER_INTERNAL_CALL(GUI_set_changed, "ArdynEngine.GUI::set_changed")
ARDYN_REGISTER_INTERNAL_CALL(GUI_get_usePageScrollbars, "ArdynEngine.GUI::get_usePageScrollbars")
ARDYN_REGISTER_INTERNAL_CALL(GUI_InternalRepaintEditorWindow, "ArdynEngine.GUI::InternalRepaintEditorWindow")
ARDYN_REGISTER_INTERNAL_CALL(GUIUtility_get_hotControl, "ArdynEngine.GUIUtility::get_hotControl")
ARDYN_REGISTER_INTERNAL_CALL(GUIUtility_set_hotControl, "ArdynEngine.GUIUtility::set_hotControl")
ARDYN_REGISTER_INTERNAL_CALL(GUIUtility_get_keyboardControl, "ArdynEngine.GUIUtility::get_keyboardControl")
ARDYN_REGISTER_INTERNAL_CALL(GUIUtility_set_keyboardControl, "ArdynEngine.GUIUtility::set_keyboardControl")

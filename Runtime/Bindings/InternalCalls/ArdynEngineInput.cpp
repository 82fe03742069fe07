/*
 * Answers script queries about keys, axes, mouse buttons, touches and text input, mostly by
 * forwarding them to the input manager. Numeric arguments are checked here first: a bad key code
 * or touch index raises an exception, while a bad mouse button simply reads as not pressed.
 * Results are converted on the way out, native booleans and strings becoming their script forms.
 * Nothing is remembered here between calls.
 */
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingExceptions.h"
#include "Runtime/Bindings/ScriptingMarshalling.h"
#include "Runtime/Player/DeviceGeneration.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/KeyCodes.h"
#include "Runtime/Player/ScriptTouchInput.h"

namespace
{
// Key codes 1..569 are keys; 0 is "no key" and reads as up.
bool CheckKeyCode(int key)
{
    // With 570 codes in the table, 0 and 569 pass while -1 and 570 raise.
    if (key < 0 || key >= kKeyCodeCount)
    {
        RaiseArdynException("Invalid KeyCode enum.");
        return false;
    }
    return true;
}

// Buttons whose key code would fall outside the key table are never down
// (and the sum is never formed, so it cannot overflow).
bool IsMouseButtonInTable(int button)
{
    return button >= 0 && button < kKeyCodeCount - kFirstMouseButtonKeyCode;
}
}

ScriptingBool Input_GetKeyInt(int key)
{
    // The exception is already raised at this point; the 0 merely fills the return value, and the
    // manager is not asked.
    if (!CheckKeyCode(key))
        return 0;
    return BoolToScriptingBool(GetInputManager().GetKey(key));
}

ScriptingBool Input_GetKeyUpInt(int key)
{
    if (!CheckKeyCode(key))
        return 0;
    return BoolToScriptingBool(GetInputManager().GetKeyUp(key));
}

// The greatest magnitude among the axes of that name; 0 when there is none.
float Input_GetAxis(MonoString* name)
{
    return GetInputManager().GetAxis(ScriptingStringToStdString(name));
}

ScriptingBool Input_GetMouseButton(int button)
{
    // The range test comes first and short-circuits, so the manager is not asked about a button
    // beyond the key table. Unlike a bad key code, such a button raises nothing.
    return BoolToScriptingBool(IsMouseButtonInTable(button) && GetInputManager().GetMouseButton(button));
}

ScriptingBool Input_GetMouseButtonDown(int button)
{
    return BoolToScriptingBool(IsMouseButtonInTable(button) && GetInputManager().GetMouseButtonDown(button));
}

ScriptingBool Input_GetMouseButtonUp(int button)
{
    return BoolToScriptingBool(IsMouseButtonInTable(button) && GetInputManager().GetMouseButtonUp(button));
}

// The manager's position has two components; scripts get a three-component vector whose z is
// always 0.
void Input_INTERNAL_get_mousePosition(Vector3f* value)
{
    const Vector2f& position = GetInputManager().GetMousePosition();
    *value = Vector3f(position.x, position.y, 0.0f);
}

MonoString* Input_get_inputString()
{
    return StdStringToScriptingString(GetInputManager().GetInputString());
}

void Input_INTERNAL_CALL_GetTouch(int index, ScriptTouch* value)
{
    // With two touches, indices 0 and 1 pass. For others the exception is raised and value is left
    // unwritten.
    if (index < 0 || index >= GetScriptTouchCount())
    {
        RaiseArdynException("Index out of bounds.");
        return;
    }
    // The index was in range here, so a failure is reported with a different message from that of
    // a bad index.
    if (!GetScriptTouch(index, *value))
        RaiseArdynException("Internal error.");
}

int Input_get_touchCount()
{
    return GetScriptTouchCount();
}

ScriptingBool Input_get_multiTouchEnabled()
{
    return BoolToScriptingBool(IsScriptMultiTouchEnabled());
}

MonoString* Input_get_compositionString()
{
    return StdStringToScriptingString(GetInputManager().GetCompositionString());
}

void Input_INTERNAL_set_compositionCursorPos(const Vector2f* value)
{
    GetInputManager().SetCompositionCursorPos(*value);
}

// Registered under the iPhone class, unlike the other calls here, which belong to Input.
int iPhone_get_generation()
{
    return GetDeviceGeneration();
}

ARDYN_REGISTER_INTERNAL_CALL(Input_GetKeyInt, "ArdynEngine.Input::GetKeyInt")
ARDYN_REGISTER_INTERNAL_CALL(Input_GetKeyUpInt, "ArdynEngine.Input::GetKeyUpInt")
ARDYN_REGISTER_INTERNAL_CALL(Input_GetAxis, "ArdynEngine.Input::GetAxis")
ARDYN_REGISTER_INTERNAL_CALL(Input_GetMouseButton, "ArdynEngine.Input::GetMouseButton")
ARDYN_REGISTER_INTERNAL_CALL(Input_GetMouseButtonDown, "ArdynEngine.Input::GetMouseButtonDown")
ARDYN_REGISTER_INTERNAL_CALL(Input_GetMouseButtonUp, "ArdynEngine.Input::GetMouseButtonUp")
ARDYN_REGISTER_INTERNAL_CALL(Input_INTERNAL_get_mousePosition, "ArdynEngine.Input::INTERNAL_get_mousePosition")
ARDYN_REGISTER_INTERNAL_CALL(Input_get_inputString, "ArdynEngine.Input::get_inputString")
ARDYN_REGISTER_INTERNAL_CALL(Input_INTERNAL_CALL_GetTouch, "ArdynEngine.Input::INTERNAL_CALL_GetTouch")
ARDYN_REGISTER_INTERNAL_CALL(Input_get_touchCount, "ArdynEngine.Input::get_touchCount")
ARDYN_REGISTER_INTERNAL_CALL(Input_get_multiTouchEnabled, "ArdynEngine.Input::get_multiTouchEnabled")
ARDYN_REGISTER_INTERNAL_CALL(Input_get_compositionString, "ArdynEngine.Input::get_compositionString")
ARDYN_REGISTER_INTERNAL_CALL(Input_INTERNAL_set_compositionCursorPos, "ArdynEngine.Input::INTERNAL_set_compositionCursorPos")
ARDYN_REGISTER_INTERNAL_CALL(iPhone_get_generation, "ArdynEngine.iPhone::get_generation")

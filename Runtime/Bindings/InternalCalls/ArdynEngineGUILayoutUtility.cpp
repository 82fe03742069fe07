/*
 * Reads and moves GUI windows by ID for the managed layout code. Both calls look the window up in
 * whichever GUI state is current when they run.
 */
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIWindowList.h"

// The windows' rectangles as the managed layout reads and moves them.

Rectf GUILayoutUtility_Internal_GetWindowRect(int windowID)
{
    return GetWindowRect(GetCurrentGUIState(), windowID);
}

// rect has to point to a rectangle, since it is read before MoveWindow is entered.
void GUILayoutUtility_INTERNAL_CALL_Internal_MoveWindow(int windowID, const Rectf* rect)
{
    MoveWindow(GetCurrentGUIState(), windowID, *rect);
}

ARDYN_REGISTER_INTERNAL_CALL(GUILayoutUtility_Internal_GetWindowRect, "ArdynEngine.GUILayoutUtility::Internal_GetWindowRect")
ARDYN_REGISTER_INTERNAL_CALL(GUILayoutUtility_INTERNAL_CALL_Internal_MoveWindow,
                             "ArdynEngine.GUILayoutUtility::INTERNAL_CALL_Internal_MoveWindow")

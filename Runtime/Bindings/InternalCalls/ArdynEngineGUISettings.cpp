#include "Runtime/Bindings/InternalCallRegistry.h"

// Seconds per blink cycle of the text cursor on this platform.
float GUISettings_Internal_GetCursorFlashSpeed()
{
    return 2.0f;
}

ARDYN_REGISTER_INTERNAL_CALL(GUISettings_Internal_GetCursorFlashSpeed,
                             "ArdynEngine.GUISettings::Internal_GetCursorFlashSpeed")

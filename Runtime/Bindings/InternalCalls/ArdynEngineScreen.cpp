/*
 * Reports the screen's size and orientation to scripts; each getter asks the screen manager anew
 * and keeps no value here between calls.
 */
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Player/ScreenManager.h"

int Screen_get_width()
{
    return GetScreenManager().GetWidth();
}

int Screen_get_height()
{
    return GetScreenManager().GetHeight();
}

int Screen_get_orientation()
{
    return GetScreenManager().GetScreenOrientation();
}

ARDYN_REGISTER_INTERNAL_CALL(Screen_get_width, "ArdynEngine.Screen::get_width")
ARDYN_REGISTER_INTERNAL_CALL(Screen_get_height, "ArdynEngine.Screen::get_height")
ARDYN_REGISTER_INTERNAL_CALL(Screen_get_orientation, "ArdynEngine.Screen::get_orientation")

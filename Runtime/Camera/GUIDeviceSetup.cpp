/*
 * Keeps the installed set-up in one global pointer and returns a do-nothing object while it is
 * null.
 */
#include "Runtime/Camera/GUIDeviceSetup.h"

namespace
{
GUIDeviceSetup gNullGUIDeviceSetup;
GUIDeviceSetup* gGUIDeviceSetup = nullptr;
} // namespace

GUIDeviceSetup& GetGUIDeviceSetup()
{
    return gGUIDeviceSetup != nullptr ? *gGUIDeviceSetup : gNullGUIDeviceSetup;
}

void SetGUIDeviceSetup(GUIDeviceSetup* setup)
{
    gGUIDeviceSetup = setup;
}

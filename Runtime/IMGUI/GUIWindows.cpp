/*
 * Hands out the installed window steps, or do-nothing ones while the single global pointer is
 * null.
 */
#include "Runtime/IMGUI/GUIWindows.h"

namespace
{
GUIWindowSteps gNullGUIWindowSteps;
GUIWindowSteps* gGUIWindowSteps = nullptr;
} // namespace

GUIWindowSteps& GetGUIWindowSteps()
{
    return gGUIWindowSteps != nullptr ? *gGUIWindowSteps : gNullGUIWindowSteps;
}

void SetGUIWindowSteps(GUIWindowSteps* steps)
{
    gGUIWindowSteps = steps;
}

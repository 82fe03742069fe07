#include "Runtime/IMGUI/GUIState.h"

namespace
{
const int kIgnore = 11;
}

int GUIState::GetEventType(int t) const
{
    // A disabled GUI still repaints, lays out and sees used events.
    if (!enabled)
        return t == 7 || t == 8 || t == 12 ? t : kIgnore;
    // Pointer events reach controls only when they pass through.
    if (!passThrough && (t == 0 || t == 1 || t == 9 || t == 10))
        return kIgnore;
    return t;
}

int GUIState::GetEventTypeForControl(int t, int controlID) const
{
    if (hotControl == 0)
        return GetEventType(t);
    if (t >= 4 && t <= 6)
        return enabled && (passThrough || controlID == hotControl || controlID == keyboardControl) ? t : kIgnore;
    if (t >= 0 && t <= 3)
        return enabled && (passThrough || controlID == hotControl) ? t : kIgnore;
    return t;
}

GUIState& GetCurrentGUIState()
{
    static GUIState state;
    return state;
}

/*
 * Caches the screen's dots per inch in one float, worked out on demand and again after a reset.
 */
#include "Classes/Ardyn/ScreenMetrics.h"

#include "Classes/Ardyn/DeviceInfo.h"
#include "Classes/UI/ArdynView.h"
#include "Platform/Shell/ShellView.h"

namespace
{
// Any negative value means not worked out yet.
float gScreenDPI = -1.0f;
}

float ScreenDPI()
{
    if (gScreenDPI < 0.0f)
    {
        const ShellView* view = GetArdynView();
        const float scale = view != nullptr ? view->GetContentScale() : 1.0f;
        gScreenDPI = ScreenDPIForModel(GetHardwareModel(), ModelDeviceGeneration(), scale);
    }
    return gScreenDPI;
}

void ResetScreenDPI()
{
    gScreenDPI = -1.0f;
}

float GetStatusBarHeight()
{
    return 0.0f;
}

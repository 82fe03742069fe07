#include "Classes/Ardyn/ScreenMetrics.h"

#include "Classes/UI/ArdynView.h"
#include "Platform/Shell/ShellView.h"

namespace
{
float gScreenDPI = -1.0f;
}

float ScreenDPI()
{
    if (gScreenDPI < 0.0f)
    {
        float scale = 1.0f;
        if (const ShellView* view = GetArdynView())
            scale = view->GetContentScale();
        gScreenDPI = 160.0f * scale;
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

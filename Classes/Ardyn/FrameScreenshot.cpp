#include "Classes/Ardyn/FrameScreenshot.h"

#include "Runtime/Player/ScreenCapture.h"

namespace
{
uint64_t gFrame = 0;
std::string gPath;
} // namespace

void SetFrameScreenshot(uint64_t frame, const std::string& path)
{
    gFrame = frame;
    gPath = path;
}

void RequestFrameScreenshotIfDue(uint64_t frame)
{
    if (gFrame == 0 || frame != gFrame)
        return;
    // One picture of the frame itself, at the screen's resolution.
    RequestScreenshotAtPath(gPath, 0);
    gFrame = 0;
}

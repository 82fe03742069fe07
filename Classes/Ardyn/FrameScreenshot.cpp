#include "Classes/Ardyn/FrameScreenshot.h"

#include "Runtime/Player/ScreenCapture.h"

namespace
{
uint64_t gScreenshotFrame = 0;
std::string gPath;
} // namespace

void SetFrameScreenshot(uint64_t frame, const std::string& path)
{
    gScreenshotFrame = frame;
    gPath = path;
}

void RequestFrameScreenshotIfDue(uint64_t frame)
{
    if (gScreenshotFrame == 0 || frame != gScreenshotFrame)
        return;
    // One picture of the frame itself, at the screen's resolution.
    RequestScreenshotAtPath(gPath, 0);
    gScreenshotFrame = 0;
}

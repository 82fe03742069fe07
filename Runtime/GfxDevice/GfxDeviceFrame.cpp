/*
 * Keeps the current frame device as a borrowed pointer, with a static null device behind it.
 */
#include "Runtime/GfxDevice/GfxDeviceFrame.h"

namespace
{
GfxDeviceFrame gNullDeviceFrame;
GfxDeviceFrame* gDeviceFrame = nullptr;
} // namespace

GfxDeviceFrame& GetGfxDeviceFrame()
{
    return gDeviceFrame != nullptr ? *gDeviceFrame : gNullDeviceFrame;
}

void SetGfxDeviceFrame(GfxDeviceFrame* device)
{
    gDeviceFrame = device;
}

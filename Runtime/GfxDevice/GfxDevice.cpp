#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
GfxDevice gNullDevice;
GfxDevice* gDevice = nullptr;
} // namespace

GfxDevice& GetGfxDevice()
{
    return gDevice != nullptr ? *gDevice : gNullDevice;
}

void SetGfxDevice(GfxDevice* device)
{
    gDevice = device;
}

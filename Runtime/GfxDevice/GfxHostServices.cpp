/*
 * Keeps one process-wide copy of the host's callbacks and wraps the calls through it, so that an
 * entry left null gives zero, false or no action instead of a jump through a null pointer.
 */
#include "Runtime/GfxDevice/GfxHostServices.h"

namespace
{
GfxHostServices gServices;
}

void SetGfxHostServices(const GfxHostServices& services)
{
    gServices = services;
}

const GfxHostServices& GetGfxHostServices()
{
    return gServices;
}

int HostPhysicalMemoryMB()
{
    return gServices.getPhysicalMemoryMB != nullptr ? gServices.getPhysicalMemoryMB() : 0;
}

int HostDeviceGeneration()
{
    return gServices.getDeviceGeneration != nullptr ? gServices.getDeviceGeneration() : 0;
}

bool HostSystemVersionInRange(const char* low, const char* high)
{
    return gServices.isSystemVersionInRange != nullptr && gServices.isSystemVersionInRange(low, high);
}

void HostPresentFrame()
{
    if (gServices.presentFrame != nullptr)
        gServices.presentFrame();
}

/*
 * Each call checks its own function pointer in gServices, so a host may install some services and
 * leave others null; a new set replaces the old one as a whole.
 */
#include "Runtime/Camera/CameraDisplays.h"

namespace
{
CameraDisplayServices gServices;
}

void SetCameraDisplayServices(const CameraDisplayServices& services)
{
    gServices = services;
}

int GetCameraDisplayCount()
{
    return gServices.getDisplayCount != nullptr ? gServices.getDisplayCount() : 1;
}

bool GetCameraDisplaySurfaceSize(int display, int& width, int& height)
{
    return gServices.getDisplaySurfaceSize != nullptr && gServices.getDisplaySurfaceSize(display, width, height);
}

void SelectCameraDisplay(int display)
{
    if (gServices.selectDisplay != nullptr)
        gServices.selectDisplay(display);
}

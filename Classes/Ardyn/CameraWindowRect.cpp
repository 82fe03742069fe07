/*
 * Passes the size of the main display, the display count and the occlusion kit from the host to
 * the camera code.
 */
#include "Classes/Ardyn/CameraWindowRect.h"

#include "Classes/Ardyn/DisplayManager.h"
#include "Platform/OcclusionKit/OcclusionKit.h"
#include "Runtime/Camera/CameraDisplays.h"
#include "Runtime/Camera/CameraList.h"
#include "Runtime/Camera/OcclusionKitInterface.h"
#include "Runtime/Player/ScreenManager.h"

namespace
{
int DisplayCount()
{
    // Counts one display until the display manager exists.
    return DisplayManager::Exists() ? DisplayManager::Instance().displayCount() : 1;
}
} // namespace

void UpdateCameraWindowRect()
{
    CameraList* cameras = GetCameraListPtr();
    if (cameras == nullptr)
        return;
    int width = 0;
    int height = 0;
    DisplayConnection* main = DisplayManager::Exists() ? DisplayManager::Instance().mainDisplay() : nullptr;
    // A surface whose target size is still zero counts as absent, so the screen manager's size is
    // used instead. In that case only the window rect is set and the surface rect is left as it
    // was.
    if (main != nullptr && main->surface.targetW > 0 && main->surface.targetH > 0)
    {
        width = int(main->surface.targetW);
        height = int(main->surface.targetH);
        cameras->SetSurfaceRect(RectInt(0, 0, width, height));
    }
    else if (ScreenManager* screen = GetScreenManagerPtr())
    {
        width = screen->GetWidth();
        height = screen->GetHeight();
    }
    // An empty size is not passed on; the cameras keep the window rect they had.
    if (width > 0 && height > 0)
        cameras->SetWindowRect(Rectf(0, 0, float(width), float(height)));
}

void InstallOcclusionKit()
{
    SetOcclusionKit(&OcclusionKit::GetStandInKit());
}

void InstallCameraDisplayServices()
{
    CameraDisplayServices services;
    services.getDisplayCount = DisplayCount;
    SetCameraDisplayServices(services);
}

#pragma once

// What cameras ask of the host's displays. The host installs its answers at
// start-up; until then there is one display, no display has a surface of its
// own and selecting a display does nothing.
struct CameraDisplayServices
{
    // The number of displays the host's display manager reports.
    int (*getDisplayCount)() = nullptr;
    // The rendering surface size of a display other than the main one; false
    // when the host has no surface for it.
    bool (*getDisplaySurfaceSize)(int display, int& width, int& height) = nullptr;
    // Draw to this display from now on (0 the main one).
    void (*selectDisplay)(int display) = nullptr;
};

void SetCameraDisplayServices(const CameraDisplayServices& services);
int GetCameraDisplayCount();
bool GetCameraDisplaySurfaceSize(int display, int& width, int& height);
void SelectCameraDisplay(int display);

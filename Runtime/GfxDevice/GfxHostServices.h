#pragma once

class GfxDevice;

// What the graphics device needs of the host application. The host installs
// its implementations at start-up; until then every entry is the null one
// (no device can be created, memory and generation are unknown, presenting
// does nothing).
struct GfxHostServices
{
    // Makes the GL context current, runs the capability setup of the API the
    // host asked for and constructs the matching device; null on failure.
    GfxDevice* (*createDevice)() = nullptr;
    // Shows the finished frame (the host's presentation callback).
    void (*presentFrame)() = nullptr;
    // Physical memory in MB; 0 when unknown.
    int (*getPhysicalMemoryMB)() = nullptr;
    // The hardware generation code; 0 when unknown.
    int (*getDeviceGeneration)() = nullptr;
    // True when the system version is at least low and below high.
    bool (*isSystemVersionInRange)(const char* low, const char* high) = nullptr;
};

void SetGfxHostServices(const GfxHostServices& services);
const GfxHostServices& GetGfxHostServices();

// The calls through the installed services, with the null answers.
int HostPhysicalMemoryMB();
int HostDeviceGeneration();
bool HostSystemVersionInRange(const char* low, const char* high);
void HostPresentFrame();

/*
 * Connects a GL context to the engine's graphics services. InstallGLHost stores the context in
 * gContext and registers callbacks that reach it from there, so it must run before device creation
 * or presentation can do anything; ForgetGLHostContext cuts that link again.
 */
#include "Platform/GL/HostGfxDevice.h"

#include <unistd.h>

#include "Platform/GL/GLContextEGL.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES30/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/GfxHostServices.h"

namespace
{
GLContextEGL* gContext = nullptr;

void PresentThroughContext()
{
    if (gContext != nullptr)
        gContext->Present();
}
} // namespace

int GetPhysicalMemoryMB()
{
    static const int megabytes = []
    {
        const long pages = sysconf(_SC_PHYS_PAGES);
        const long pageSize = sysconf(_SC_PAGESIZE);
        if (pages <= 0 || pageSize <= 0)
            return 0;
        // Widened before multiplying so that a 32-bit long cannot overflow: 4194304 pages of 4096
        // bytes give 16384 MB.
        return int((long long)pages * pageSize / (1024 * 1024));
    }();
    return megabytes;
}

bool CreateHeadlessHostContext(GLContextEGL& context, int width, int height)
{
    return context.CreateHeadless(3, width, height) || context.CreateHeadless(2, width, height);
}

void InstallGLHost(GLContextEGL& context)
{
    gContext = &context;
    // Starting from the current services keeps the entries not set here.
    GfxHostServices services = GetGfxHostServices();
    services.createDevice = CreateHostGfxDevice;
    services.presentFrame = PresentThroughContext;
    services.getPhysicalMemoryMB = GetPhysicalMemoryMB;
    SetGfxHostServices(services);
}

void ForgetGLHostContext(const GLContextEGL& context)
{
    // Another context going away leaves the installed one in place.
    if (gContext == &context)
        gContext = nullptr;
}

GfxDevice* CreateHostGfxDevice()
{
    if (gContext == nullptr || !gContext->MakeCurrent())
        return nullptr;
    // Needs the context to be current, hence after MakeCurrent; the device is then built with the
    // screen framebuffer already bound.
    SetSystemFramebufferGLES(gContext->GetSystemFramebuffer());
    gGL.BindFramebuffer(GL_FRAMEBUFFER, gContext->GetSystemFramebuffer());
    GfxDevice* device = nullptr;
    switch (gContext->GetRequestedAPI())
    {
    case 3:
        device = CreateGfxDeviceGLES30();
        break;
    case 2:
        device = CreateGfxDeviceGLES20();
        break;
    default:
        return nullptr;
    }
    device->SetViewport(0, 0, gContext->GetWidth(), gContext->GetHeight());
    return device;
}

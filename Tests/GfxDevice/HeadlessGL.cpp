#include "Tests/GfxDevice/HeadlessGL.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>

#include "Runtime/Core/Files/ApplicationPaths.h"

#include "Platform/GL/HostGfxDevice.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/GLES30/DataBufferGLES30.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuCaps.h"

namespace
{
std::string gCaptured;

int Capture(int level, const char* format, va_list args)
{
    char buffer[4096];
    va_list copy;
    va_copy(copy, args);
    const int length = vsnprintf(buffer, sizeof(buffer), format, copy);
    va_end(copy);
    if (length > 0)
        gCaptured.append(buffer, std::min<size_t>(length, sizeof(buffer) - 1));
    return length;
}

std::atomic<int> gExpectedGLErrors{0};
// Contexts alive: the listener is installed once for all of them.
int gLiveContexts = 0;

// The device logs each error its driver reports; outside an ExpectedGLErrors
// guard that is a failure of the test that drew.
void FailOnGLError(LogType type, const char* format, va_list args)
{
    if (type != kLogTypeError || gExpectedGLErrors.load() > 0)
        return;
    char buffer[1024];
    va_list copy;
    va_copy(copy, args);
    vsnprintf(buffer, sizeof(buffer), format, copy);
    va_end(copy);
    if (std::strncmp(buffer, "GL error: ", 10) == 0)
        ADD_FAILURE() << buffer;
}
} // namespace

ExpectedGLErrors::ExpectedGLErrors()
{
    ++gExpectedGLErrors;
}

ExpectedGLErrors::~ExpectedGLErrors()
{
    --gExpectedGLErrors;
}

void BeginConsoleCapture()
{
    gCaptured.clear();
    SetConsoleRedirect(Capture);
}

std::string EndConsoleCapture()
{
    SetConsoleRedirect(nullptr);
    return gCaptured;
}

std::string TestCacheFolder()
{
    static const std::string folder = []
    {
        // A child process of a test may be handed its parent's folder.
        if (const char* given = std::getenv(kTestCacheFolderVariable))
            return std::string(given);
        const std::string mine = "/tmp/ardyn-gfx-tests-" + std::to_string(getpid());
        // A folder of this name is an earlier process's that had this number
        // and ended without its exit handlers (killed, crashed, a death
        // test's child): its binaries are not this process's to start from.
        std::error_code ignored;
        std::filesystem::remove_all(mine, ignored);
        std::atexit(
            []
            {
                std::error_code ignored;
                std::filesystem::remove_all("/tmp/ardyn-gfx-tests-" + std::to_string(getpid()), ignored);
            });
        return mine;
    }();
    return folder;
}

HeadlessGL::HeadlessGL(int api, int width, int height)
{
    // Program binaries go to a folder of this test process, not the user's.
    SetApplicationFoldersOverride("", "", TestCacheFolder());
    // Each device setup starts from the constructed capability record, and
    // from an empty buffer pool: the names of earlier contexts are dead.
    GetGpuCaps() = GpuCaps();
    GetDataBufferPoolGLES30().ForgetAll();
    if (gLiveContexts++ == 0)
        AddLogListener(FailOnGLError);
    if (!m_Context.CreateHeadless(api, width, height))
        return;
    InstallGLHost(m_Context);
    // The screen framebuffer is colour only; the scenes drawn straight into
    // it here test depth and stencil, so it gets the depth-stencil buffer the
    // host gives a screen whose frames need one.
    gGL.GenRenderbuffers(1, &m_DepthStencil);
    gGL.BindRenderbuffer(GL_RENDERBUFFER, m_DepthStencil);
    gGL.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width, height);
    gGL.BindFramebuffer(GL_FRAMEBUFFER, m_Context.GetSystemFramebuffer());
    gGL.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_DepthStencil);
    gGL.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_DepthStencil);
    gGL.BindRenderbuffer(GL_RENDERBUFFER, 0);
    BeginConsoleCapture();
    const bool created = CreateGfxDevice();
    m_Output = EndConsoleCapture();
    if (created)
        m_Device = &GetGfxDevice();
}

HeadlessGL::~HeadlessGL()
{
    if (m_Device != nullptr)
    {
        SetGfxDevice(nullptr);
        ARDYN_DELETE(m_Device, kMemGfxDevice);
    }
    if (m_DepthStencil != 0 && m_Context.IsCreated() && m_Context.MakeCurrent())
        gGL.DeleteRenderbuffers(1, &m_DepthStencil);
    m_Context.Destroy();
    if (--gLiveContexts == 0)
        RemoveLogListener(FailOnGLError);
    ClearApplicationFoldersOverride();
}

std::vector<uint8_t> ReadScreen(GfxDevice& device, int width, int height)
{
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    EXPECT_TRUE(device.ReadPixelsRGBA(0, 0, width, height, pixels.data()));
    return pixels;
}

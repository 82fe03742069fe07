/*
 * Builds and tears down the OpenGL ES 2.0 device and resets its records when the GL context is
 * replaced. CreateGfxDeviceGLES20 fills the capabilities and registers the program factory before
 * it constructs the device. The constructor then seeds the framebuffer cache with an entry for the
 * back buffer. That cache, the target sets and the back-buffer records are shared with the
 * render-target code, which binds from them later.
 */
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"

#include <algorithm>

#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GLES20/GLES2VBO.h"
#include "Runtime/GfxDevice/GpuCaps.h"

GfxDeviceGLES20::GfxDeviceGLES20() : GfxDeviceGLES(kGfxRendererOpenGLES20)
{
    PrintToConsole("Creating OpenGLES2.0 graphics device\n");
    OnCreate();
    InvalidateState();
    m_IsThreadable = true;
    m_UsesOpenGLTextureCoords = true;
    m_UsesHalfTexelOffset = false;

    // The placeholders stand in for a missing colour or depth surface; the
    // back-buffer records start as copies of them until the host hands over
    // its own.
    m_PlaceholderColor.colorSurface = true;
    m_PlaceholderColor.backBuffer = m_PlaceholderDepth.backBuffer = true;
    m_BackBufferColorRecord = m_PlaceholderColor;
    m_BackBufferDepthRecord = m_PlaceholderDepth;
    m_BackBufferTargets.colors[0] = &m_BackBufferColorRecord;
    m_BackBufferTargets.depth = &m_BackBufferDepthRecord;
    m_BackBufferTargets.colorCount = 1;
    m_BackBufferTargets.cubeFace = -1;
    m_CurrentTargets = m_AppliedTargets = m_BackBufferTargets;
    // Name 0 is provisional: CaptureHostFramebuffer or SetBackBufferSurfaces replaces it with the
    // host's framebuffer.
    m_Framebuffers[m_BackBufferTargets] = 0;
    SetBackBufferColorSurface(RenderSurfaceHandle(&m_BackBufferColorRecord));
    SetBackBufferDepthSurface(RenderSurfaceHandle(&m_BackBufferDepthRecord));
}

GfxDeviceGLES20::~GfxDeviceGLES20()
{
    // The host's framebuffers are its own to delete.
    for (auto& entry : m_Framebuffers)
        if (entry.second != 0 &&
            std::find(m_HostFramebuffers.begin(), m_HostFramebuffers.end(), entry.second) == m_HostFramebuffers.end())
            gGL.DeleteFramebuffers(1, &entry.second);
}

VBO* GfxDeviceGLES20::CreateVBO()
{
    GLES2VBO* vbo = ARDYN_NEW(GLES2VBO, kMemGfxDevice)(*this);
    RegisterVBO(vbo);
    return vbo;
}

void GfxDeviceGLES20::DeleteVBO(VBO* vbo)
{
    if (vbo == nullptr)
        return;
    // Unregistered before it is freed, so the device's list does not keep a dangling pointer.
    UnregisterVBO(vbo);
    ARDYN_DELETE(vbo, kMemGfxDevice);
}

int GfxDeviceGLES20::AdjustAlphaTest(int compare, float alphaRef) const
{
    // Some drivers drop every fragment for "greater than almost nothing".
    if (compare == kFuncGreater && alphaRef <= 0.01f && GetGpuCaps().tinyAlphaRefWorkaround)
        return kFuncDisabled;
    return compare;
}

void GfxDeviceGLES20::RecreateContextResources()
{
    BeginNewGLContextGLES();
    ForgetAllVBOBuffers();
    GetDynamicVBO().Recreate();
    RecreateAllVBOs();
    DeleteFixedFunctionPrograms();
    RunContextResourcesReload();
    // These names belonged to the old context. They are dropped without a delete call, which could
    // hit unrelated framebuffers that got the same names in the new context.
    m_Framebuffers.clear();
    m_Framebuffers[m_BackBufferTargets] = 0;
    // Makes the next target switch ask GL again which framebuffer the host has bound.
    m_FramebufferCaptured = false;
    m_CurrentTargets = m_AppliedTargets = m_BackBufferTargets;
    m_TargetsApplied = false;
    InvalidateState();
}

GfxDevice* CreateGfxDeviceGLES20()
{
    InitGpuCapsGLES20(GetGpuCaps());
    RegisterGlslProgramFactory();
    return ARDYN_NEW(GfxDeviceGLES20, kMemGfxDevice)();
}

#include "Runtime/GfxDevice/GLES30/GfxDeviceGLES30.h"

#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GpuCaps.h"

GfxDeviceGLES30::GfxDeviceGLES30() : GfxDeviceGLES(kGfxRendererOpenGLES30)
{
    PrintToConsole("Creating OpenGL ES 3.0 graphics device\n");
    OnCreate();
    InvalidateState();
    m_IsThreadable = true;
    m_UsesOpenGLTextureCoords = true;
    m_UsesHalfTexelOffset = false;
}

void GfxDeviceGLES30::DiscardDepthAtFrameEnd()
{
    BindDefaultFramebuffer();
    // The window's own framebuffer names its buffers, not attachments.
    const GLenum attachments[1] = {GetSystemFramebufferGLES() != 0 ? GLenum(GL_DEPTH_ATTACHMENT)
                                                                   : GLenum(GL_DEPTH)};
    gGL.InvalidateFramebuffer(GL_FRAMEBUFFER, 1, attachments);
}

GfxDevice* CreateGfxDeviceGLES30()
{
    InitGpuCapsGLES30(GetGpuCaps());
    return ARDYN_NEW(GfxDeviceGLES30, kMemGfxDevice)();
}

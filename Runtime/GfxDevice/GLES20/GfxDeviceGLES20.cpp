#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"

#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GpuCaps.h"

GfxDeviceGLES20::GfxDeviceGLES20() : GfxDeviceGLES(kGfxRendererOpenGLES20)
{
    PrintToConsole("Creating OpenGLES2.0 graphics device\n");
    OnCreate();
    InvalidateState();
    m_IsThreadable = true;
    m_UsesOpenGLTextureCoords = true;
    m_UsesHalfTexelOffset = false;
}

GfxDeviceGLES20::~GfxDeviceGLES20()
{
    ARDYN_DELETE(m_DynamicVBO, kMemGfxDevice);
}

DynamicVBO& GfxDeviceGLES20::GetDynamicVBO()
{
    if (m_DynamicVBO == nullptr)
        m_DynamicVBO = ARDYN_NEW(DynamicGLES2VBO, kMemGfxDevice)(*this);
    return *m_DynamicVBO;
}

void GfxDeviceGLES20::InvalidateState()
{
    GfxDeviceGLES::InvalidateState();
    ResetVertexAttributesGLES();
}

int GfxDeviceGLES20::AdjustAlphaTest(int compare, float alphaRef) const
{
    // Some drivers drop every fragment for "greater than almost nothing".
    if (compare == kFuncGreater && alphaRef <= 0.01f && GetGpuCaps().tinyAlphaRefWorkaround)
        return kFuncDisabled;
    return compare;
}

void GfxDeviceGLES20::DiscardDepthAtFrameEnd()
{
    if (!GetGpuCaps().hasDiscardFramebuffer)
        return;
    BindDefaultFramebuffer();
    // The window's own framebuffer names its buffers, not attachments.
    const bool own = GetSystemFramebufferGLES() != 0;
    const GLenum attachments[2] = {own ? GLenum(GL_DEPTH_ATTACHMENT) : GLenum(GL_DEPTH_EXT),
                                   own ? GLenum(GL_STENCIL_ATTACHMENT) : GLenum(GL_STENCIL_EXT)};
    gGL.DiscardFramebuffer(GL_FRAMEBUFFER, 2, attachments);
}

GfxDevice* CreateGfxDeviceGLES20()
{
    InitGpuCapsGLES20(GetGpuCaps());
    return ARDYN_NEW(GfxDeviceGLES20, kMemGfxDevice)();
}

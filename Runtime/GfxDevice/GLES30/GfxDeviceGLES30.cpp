/*
 * Sets up and tears down the ES 3.0 device with the buffer pool, constant buffers, framebuffers
 * and vertex buffers it works with. CreateGfxDeviceGLES30 prepares the capabilities and then
 * constructs the device; EndFrame closes a frame by discarding depth and advancing the pool. After
 * a context loss, RecreateContextResources drops the old names in a fixed order and rebuilds. The
 * skinning update calls pass through to a GPUSkinningInfo and skip a null one.
 */
#include "Runtime/GfxDevice/GLES30/GfxDeviceGLES30.h"

#include "Runtime/GfxDevice/GLES30/DataBufferGLES30.h"
#include "Runtime/GfxDevice/GLES30/DynamicGLES3VBO.h"
#include "Runtime/GfxDevice/GLES30/GLES3VBO.h"
#include "Runtime/GfxDevice/GLES30/TransformFeedbackSkinning.h"

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GpuCaps.h"

GfxDeviceGLES30::GfxDeviceGLES30() : GfxDeviceGLES(kGfxRendererOpenGLES30)
{
    PrintToConsole("Creating OpenGL ES 3.0 graphics device\n");
    // Buffers handed back after an earlier device went name that device's
    // context, not this one.
    GetDataBufferPoolGLES30().ForgetAll();
    OnCreate();
    InvalidateState();
    m_IsThreadable = true;
    m_UsesOpenGLTextureCoords = true;
    m_UsesHalfTexelOffset = false;

    // Until the host registers its default framebuffer, the one it had
    // bound when it made the device is the screen.
    GLint bound = 0;
    gGL.GetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    m_HostFramebuffer = GLuint(bound);
    // The placeholders are members, so the handles to them stay valid as long as the device lives.
    m_PlaceholderColor.colorSurface = true;
    m_PlaceholderColor.backBuffer = m_PlaceholderDepth.backBuffer = true;
    SetBackBufferColorSurface(RenderSurfaceHandle(&m_PlaceholderColor));
    SetBackBufferDepthSurface(RenderSurfaceHandle(&m_PlaceholderDepth));
}

GfxDeviceGLES30::~GfxDeviceGLES30()
{
    DeleteTransformFeedbackSkinningPrograms();
    if (m_ImmediateQuadIndices != nullptr)
        ARDYN_DELETE(m_ImmediateQuadIndices, kMemGfxDevice);
    m_ImmediateQuadIndices = nullptr;
    GetDataBufferPoolGLES30().DeleteAll();
    for (auto& entry : m_Framebuffers.framebuffers)
    {
        // Name 0 is the window's framebuffer and m_HostFramebuffer belongs to the host, so neither
        // is deleted; their cache records are freed like the others.
        if (entry.second->name != 0 && entry.second->name != m_HostFramebuffer)
            gGL.DeleteFramebuffers(1, &entry.second->name);
        ARDYN_DELETE(entry.second, kMemGfxDevice);
    }
    for (auto& entry : m_Framebuffers.resolveBuffers)
        ARDYN_DELETE(entry.second, kMemGfxDevice);
}

// Invalidation acts on the bound framebuffer, so the default one is bound first. The depth
// contents are undefined afterwards, which spares tile-based GPUs from writing them to memory.
void GfxDeviceGLES30::DiscardDepthAtFrameEnd()
{
    BindDefaultFramebuffer();
    // The window's own framebuffer names its buffers, not attachments.
    const GLenum attachments[1] = {DefaultFramebufferName() != 0 ? GLenum(GL_DEPTH_ATTACHMENT) : GLenum(GL_DEPTH)};
    gGL.InvalidateFramebuffer(GL_FRAMEBUFFER, 1, attachments);
}

void GfxDeviceGLES30::EndFrame()
{
    DiscardDepthAtFrameEnd();
    GetDataBufferPoolGLES30().AdvanceFrame();
    m_InsideFrame = false;
}

// Here the context is still alive, so the quad index buffer can go back to the pool under its
// valid name.
void GfxDeviceGLES30::InvalidateState()
{
    GfxDeviceGLES::InvalidateState();
    if (m_ImmediateQuadIndices != nullptr)
        m_ImmediateQuadIndices->Release();
    m_ImmediateQuadIndices = nullptr;
}

// Order matters here. The quad indices are dropped first so that the closing InvalidateState finds
// null and releases nothing dead, and the pool forgets its buffers before RecreateAllVBOs, which
// could otherwise be given one from the old context.
void GfxDeviceGLES30::RecreateContextResources()
{
    BeginNewGLContextGLES();
    // The immediate quad indices died with the old context: freed here, not
    // handed back to the pool under a dead name.
    if (m_ImmediateQuadIndices != nullptr)
    {
        m_ImmediateQuadIndices->ForgetName();
        ARDYN_DELETE(m_ImmediateQuadIndices, kMemGfxDevice);
        m_ImmediateQuadIndices = nullptr;
    }
    GetDataBufferPoolGLES30().ForgetAll();
    m_ConstantBuffers.RecreateForNewContext();
    RecreateAllVBOs();
    DeleteFixedFunctionPrograms();
    RunContextResourcesReload();
    // Every GL name died with the old context: forget them without deleting.
    for (auto& entry : m_Framebuffers.framebuffers)
        ARDYN_DELETE(entry.second, kMemGfxDevice);
    m_Framebuffers.framebuffers.clear();
    for (auto& entry : m_Framebuffers.resolveBuffers)
    {
        // Zeroed first so that the record carries no old name into its deletion, where that number
        // could belong to the new context.
        entry.second->renderbuffer = 0;
        ARDYN_DELETE(entry.second, kMemGfxDevice);
    }
    m_Framebuffers.resolveBuffers.clear();
    m_CurrentFramebuffer = m_DefaultFramebuffer = nullptr;
    InvalidateState();
}

GPUSkinningInfo* GfxDeviceGLES30::CreateGPUSkinningInfo()
{
    if (!GetGpuCaps().useTFSkinning)
        return nullptr;
    return ARDYN_NEW(TransformFeedbackSkinningInfo, kMemGfxDevice)();
}

void GfxDeviceGLES30::DeleteGPUSkinningInfo(GPUSkinningInfo* info)
{
    ARDYN_DELETE(info, kMemGfxDevice);
}

void GfxDeviceGLES30::SkinOnGPU(GPUSkinningInfo* info, bool lastThisFrame)
{
    if (info != nullptr)
        info->SkinMesh(lastThisFrame);
    // Running the queue leaves uniform binding 0 empty.
    if (lastThisFrame)
        m_ConstantBuffers.ForgetBindings();
}

void GfxDeviceGLES30::UpdateSkinSourceData(GPUSkinningInfo* info, const void* vertices, const void* influences,
                                           bool dirty)
{
    if (info != nullptr)
        info->UpdateSourceData(vertices, influences, dirty);
}

void GfxDeviceGLES30::UpdateSkinBonePoses(GPUSkinningInfo* info, int boneCount, const Matrix4x4f* matrices)
{
    if (info != nullptr)
        info->UpdateSourceBones(boneCount, matrices);
}

// Registration lets RecreateAllVBOs reach the object after a context loss. It must be freed
// through DeleteVBO, which unregisters it first; otherwise the registry would keep a dangling
// pointer.
VBO* GfxDeviceGLES30::CreateVBO()
{
    GLES3VBO* vbo = ARDYN_NEW(GLES3VBO, kMemGfxDevice)(*this);
    RegisterVBO(vbo);
    return vbo;
}

DynamicVBO& GfxDeviceGLES30::GetDynamicVBO()
{
    if (m_DynamicVBO == nullptr)
        m_DynamicVBO = ARDYN_NEW(DynamicGLES3VBO, kMemGfxDevice)(*this);
    return *m_DynamicVBO;
}

void GfxDeviceGLES30::DeleteVBO(VBO* vbo)
{
    if (vbo == nullptr)
        return;
    UnregisterVBO(vbo);
    ARDYN_DELETE(vbo, kMemGfxDevice);
}

// cbIndex counts within the program's own block list, not within m_ConstantBuffers. The block size
// is rounded up to a multiple of 16 for the lookup: 52 becomes 64, and 64 stays 64. False means
// that the index or the buffer was not found and nothing was written.
bool GfxDeviceGLES30::WriteBlockConstant(const GpuProgramParameters& params, int cbIndex, int offset,
                                         const void* data, int size)
{
    const std::vector<GpuProgramParameters::ConstantBuffer>& blocks = params.GetConstantBuffers();
    if (cbIndex < 0 || cbIndex >= int(blocks.size()))
        return false;
    const GpuProgramParameters::ConstantBuffer& block = blocks[cbIndex];
    const int buffer = m_ConstantBuffers.FindIndex(block.m_Name, block.m_BindIndex, (block.m_Size + 15) & ~15);
    if (buffer < 0)
        return false;
    m_ConstantBuffers.SetConstant(buffer, offset, data, size);
    return true;
}

// Capabilities come first because that step loads the GL entry points the constructor calls. A GL
// context has to be current by then.
GfxDevice* CreateGfxDeviceGLES30()
{
    InitGpuCapsGLES30(GetGpuCaps());
    RegisterGlslProgramFactory();
    return ARDYN_NEW(GfxDeviceGLES30, kMemGfxDevice)();
}

#pragma once

#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES30/RenderSurfaceGLES30.h"
#include "Runtime/GfxDevice/GLES30/UniformBufferCacheGLES.h"

class DataBufferGLES30;

// The device of OpenGL ES 3.0 contexts, the one the player uses by default.
// Render targets are framebuffer objects made once per set of surfaces and
// bound at once when set.
class GfxDeviceGLES30 : public GfxDeviceGLES
{
public:
    GfxDeviceGLES30();
    ~GfxDeviceGLES30() override;

    void InvalidateState() override;

    VBO* CreateVBO() override;
    void DeleteVBO(VBO* vbo) override;
    // Per-frame geometry in pooled GL buffers (client memory when small).
    DynamicVBO& GetDynamicVBO() override;
    // Immediate-mode batches of 2048 bytes or more draw from a pooled GL
    // buffer, smaller ones from client memory; quads from one pooled index
    // buffer of 512 quads.
    void ImmediateEnd() override;
    const DataBufferGLES30* GetImmediateQuadIndexBuffer() const { return m_ImmediateQuadIndices; }

    GPUSkinningInfo* CreateGPUSkinningInfo() override;
    void DeleteGPUSkinningInfo(GPUSkinningInfo* info) override;
    void SkinOnGPU(GPUSkinningInfo* info, bool lastThisFrame) override;
    void UpdateSkinSourceData(GPUSkinningInfo* info, const void* vertices, const void* influences,
                              bool dirty) override;
    void UpdateSkinBonePoses(GPUSkinningInfo* info, int boneCount, const Matrix4x4f* matrices) override;

    void UploadTexture2D(TextureID texture, int dimension, const uint8_t* data, int dataSize, int width,
                         int height, int format, int mipCount, unsigned uploadFlags, int skipMipLevels,
                         int usageMode, int colorSpace) override;
    void UploadTextureSubRect(TextureID texture, int mipLevel, int x, int y, int width, int height,
                              const uint8_t* data, int dataSize, int format, int colorSpace) override;
    void UploadTextureCube(TextureID texture, const uint8_t* data, int faceDataSize, int size, int format,
                           int mipCount, int colorSpace) override;
    void UploadTexture3D(TextureID texture, const uint8_t* data, int width, int height, int depth, int format,
                         int mipCount) override;

    RenderSurfaceHandle CreateColorSurface(TextureID textureID, int width, int height, int samples, int depth,
                                           int dimension, int format, unsigned flags) override;
    RenderSurfaceHandle CreateDepthSurface(TextureID textureID, int width, int height, int samples,
                                           int dimension, int depthFormat, unsigned flags) override;
    void DestroySurface(RenderSurfaceHandle& handle) override;
    void SetRenderTargets(int count, const RenderSurfaceHandle* colorHandles, RenderSurfaceHandle depthHandle,
                          int mipLevel, int cubeFace) override;
    void ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination) override;
    void DiscardSurfaceContents(RenderSurfaceHandle& handle) override;
    void ResolveDepthIntoTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth) override;
    RenderSurfaceHandle GetActiveColorSurface(int index) const override;
    RenderSurfaceHandle GetActiveDepthSurface() const override;
    bool ReadPixelsRGBA(int x, int y, int width, int height, uint8_t* buffer) override;
    bool ReadbackToImage(ImageReference& image, int x, int y, int width, int height, int destX,
                         int destY) override;
    void GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int x, int y, int width,
                               int height) override;
    void EndFrame() override;
    void RecreateContextResources() override;
    void RegisterConstantBuffer(int name, int size) override { m_ConstantBuffers.Create(name, size); }
    UniformBufferCacheGLES& GetConstantBuffers() { return m_ConstantBuffers; }

    // Host entry points (RenderSurfaceGLES30.h).
    FramebufferGLES30* FindOrCreateFramebuffer(const FramebufferSetupGLES30& setup, GLuint adoptName = 0);
    // The setup's framebuffer is the window's own (name 0): nothing is made.
    FramebufferGLES30* AdoptWindowFramebuffer(const FramebufferSetupGLES30& setup);
    void SetDefaultFramebuffer(FramebufferGLES30* framebuffer);
    void BindDefaultFramebufferGLES30();
    // Drops the cached framebuffers of a host record about to be freed.
    void ForgetHostSurface(const RenderSurfaceGLES30* surface);

    // For tests: the cached framebuffers.
    size_t GetFramebufferCount() const { return m_Framebuffers.framebuffers.size(); }
    const FramebufferGLES30* GetCurrentFramebuffer() const { return m_CurrentFramebuffer; }

protected:
    void DiscardDepthAtFrameEnd() override;
    void BindDefaultFramebuffer() override
    {
        m_CurrentFramebuffer = nullptr;
        BindDefaultFramebufferGLES30();
    }
    bool CurrentTargetHasColor() const override;
    // No framebuffer of the device's own: the default one is bound.
    bool DrawsIntoBackBuffer() const override
    {
        return m_CurrentFramebuffer == nullptr || m_CurrentFramebuffer == m_DefaultFramebuffer;
    }
    bool WriteBlockConstant(const GpuProgramParameters& params, int cbIndex, int offset, const void* data,
                            int size) override;
    void CommitConstantBuffers() override { m_ConstantBuffers.Upload(); }

private:
    void BindFramebuffer(FramebufferGLES30* framebuffer);
    void BindCurrent();
    GLuint DefaultFramebufferName() const;
    // A single-sample framebuffer of the formats and size for resolves.
    FramebufferGLES30* ResolveFramebuffer(GLenum colorFormat, GLenum depthFormat, int width, int height);
    GLenum DefaultColorFormat() const;
    GLenum DefaultDepthFormat() const;
    bool DefaultIsMultisampled() const;

    UniformBufferCacheGLES m_ConstantBuffers;
    FramebufferCacheGLES30 m_Framebuffers;
    FramebufferGLES30* m_CurrentFramebuffer = nullptr;
    FramebufferGLES30* m_DefaultFramebuffer = nullptr;
    // The host's framebuffer that was bound when the device was made; used
    // until the host registers its default framebuffer.
    GLuint m_HostFramebuffer = 0;
    DataBufferGLES30* m_ImmediateQuadIndices = nullptr;
    RenderSurfaceGLES30 m_PlaceholderColor;
    RenderSurfaceGLES30 m_PlaceholderDepth;
};

// Runs the ES 3.0 capability setup and constructs the device.
GfxDevice* CreateGfxDeviceGLES30();

#pragma once

#include <map>
#include <vector>

#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES20/DynamicGLES2VBO.h"
#include "Runtime/GfxDevice/GLES20/RenderSurfaceGLES20.h"

// The device of OpenGL ES 2.0 contexts: it keeps to the ES 2.0 calls and
// the extensions the context lists. Render targets switch lazily: setting
// them only records the set, and the framebuffer is bound when something is
// drawn, cleared or read.
class GfxDeviceGLES20 : public GfxDeviceGLES
{
public:
    GfxDeviceGLES20();
    ~GfxDeviceGLES20() override;

    VBO* CreateVBO() override;

    // Textures.
    void UploadTexture2D(TextureID texture, int dimension, const uint8_t* data, int dataSize, int width,
                         int height, int format, int mipCount, unsigned uploadFlags, int skipMipLevels,
                         int usageMode, int colorSpace) override;
    void UploadTextureSubRect(TextureID texture, int mipLevel, int x, int y, int width, int height,
                              const uint8_t* data, int dataSize, int format, int colorSpace) override;
    void UploadTextureCube(TextureID texture, const uint8_t* data, int faceDataSize, int size, int format,
                           int mipCount, int colorSpace) override;
    void UploadTexture3D(TextureID texture, const uint8_t* data, int width, int height, int depth, int format,
                         int mipCount) override;
    void DeleteVBO(VBO* vbo) override;

    // Render surfaces and targets.
    RenderSurfaceHandle CreateColorSurface(TextureID textureID, int width, int height, int samples, int depth,
                                           int dimension, int format, unsigned flags) override;
    RenderSurfaceHandle CreateDepthSurface(TextureID textureID, int width, int height, int samples,
                                           int dimension, int depthFormat, unsigned flags) override;
    void DestroySurface(RenderSurfaceHandle& handle) override;
    void SetRenderTargets(int count, const RenderSurfaceHandle* colorHandles, RenderSurfaceHandle depthHandle,
                          int mipLevel, int cubeFace) override;
    void ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination) override;
    void DiscardSurfaceContents(RenderSurfaceHandle& handle) override;
    RenderSurfaceHandle GetActiveColorSurface(int index) const override;
    RenderSurfaceHandle GetActiveDepthSurface() const override;
    bool ReadbackToImage(ImageReference& image, int x, int y, int width, int height, int destX,
                         int destY) override;
    void GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int x, int y, int width,
                               int height) override;
    int GetCurrentColorFormat() const override;
    int GetHDRColorFormat() const override;

    void SetViewport(int x, int y, int width, int height) override;
    void SetScissorRect(int x, int y, int width, int height) override;
    void BeginFrame() override;
    void EndFrame() override;
    void RecreateContextResources() override;

    // Host entry points (RenderSurfaceGLES20.h).
    void RegisterFramebuffer(RenderSurfaceGLES20* color, RenderSurfaceGLES20* depth, GLuint framebuffer);
    void SetBackBufferSurfaces(RenderSurfaceGLES20* color, RenderSurfaceGLES20* depth);
    // Drops the cached framebuffers of a host record about to be freed.
    void ForgetHostSurface(const RenderSurfaceGLES20* surface);

    // For tests: whether the current set is bound, how many framebuffers
    // are cached and the GL name of the one for a set.
    bool AreRenderTargetsApplied() const { return m_TargetsApplied; }
    size_t GetFramebufferCount() const { return m_Framebuffers.size(); }
    GLuint GetBackBufferFramebuffer() const;

protected:
    int AdjustAlphaTest(int compare, float alphaRef) const override;
    void DiscardDepthAtFrameEnd() override {}
    bool CurrentTargetHasColor() const override;
    void ApplyPendingRenderTargets() override;

private:
    RenderSurfaceGLES20* NewSurface();
    void CaptureHostFramebuffer();
    GLuint FindOrCreateFramebuffer(const RenderTargetSetGLES20& set);
    void RunPendingDiscards(const RenderTargetSetGLES20& set);
    void Discard(bool color, bool depthStencil, bool hostFramebuffer);
    void MakeBackBufferCurrent(bool clearRequests);
    void BindCurrentWithRectangles();
    RenderTargetSetGLES20 SingleTargetSet(RenderSurfaceGLES20* color) const;
    // The framebuffer to read from; a temporary single-sample copy when the
    // current target is multisampled (destroyed by the caller).
    RenderSurfaceGLES20* ResolveForReading();
    void ResolveInto(RenderSurfaceGLES20* destination);

    RenderSurfaceGLES20 m_PlaceholderColor;
    RenderSurfaceGLES20 m_PlaceholderDepth;
    RenderSurfaceGLES20 m_BackBufferColorRecord;
    RenderSurfaceGLES20 m_BackBufferDepthRecord;
    RenderTargetSetGLES20 m_CurrentTargets;
    RenderTargetSetGLES20 m_AppliedTargets;
    RenderTargetSetGLES20 m_BackBufferTargets;
    bool m_TargetsApplied = false;
    bool m_FramebufferCaptured = false;
    std::map<RenderTargetSetGLES20, GLuint, RenderTargetSetLessGLES20> m_Framebuffers;
    std::vector<GLuint> m_HostFramebuffers;
};

// Runs the ES 2.0 capability setup and constructs the device.
GfxDevice* CreateGfxDeviceGLES20();

#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

// The one graphics device the whole engine draws through. The base class
// keeps the state every device shares (built-in shader values, fog, flags,
// back-buffer surfaces) and gives each operation the behaviour of a device
// that draws nothing: that is the null device of runs without graphics
// ("-nographics") and of tests. The OpenGL ES devices override what they do.
class GfxDevice
{
public:
    GfxDevice();
    virtual ~GfxDevice();

    // Lifetime, clearing and render states.
    virtual void InvalidateState() {}
    virtual void Clear(unsigned clearFlags, const float color[4], float depth, int stencil) {}
    virtual void SetProjectionFlipped(bool flipped);
    bool IsProjectionFlipped() const { return m_ProjectionFlipped; }
    virtual DeviceBlendState* CreateBlendState(const GfxBlendState& state);
    virtual DeviceDepthState* CreateDepthState(const GfxDepthState& state);
    virtual DeviceStencilState* CreateStencilState(const GfxStencilState& state);
    virtual DeviceRasterState* CreateRasterState(const GfxRasterState& state);
    virtual void SetBlendState(const DeviceBlendState* state, float alphaRef) {}
    virtual void SetRasterState(const DeviceRasterState* state) {}
    virtual void SetDepthState(const DeviceDepthState* state) {}
    virtual void SetStencilState(const DeviceStencilState* state, int stencilRef) {}
    virtual void SetLoopFlag(bool flag) {}
    virtual bool GetLoopFlag() const { return false; }
    virtual void SetFlipFrontFace(bool flip) {}
    virtual void SetPassFlag(bool flag) {}
    virtual bool GetPassFlag() const { return false; }

    // Transforms.
    // Transform flags: bits 0-1 the normal-scaling mode, bit 2 mirrored.
    virtual void SetWorldMatrixAndFlags(const Matrix4x4f& matrix, unsigned transformFlags);
    virtual void SetWorldMatrix(const Matrix4x4f& matrix) { m_WorldMatrix = matrix; }
    virtual void SetViewMatrix(const Matrix4x4f& matrix);
    virtual void SetProjectionMatrix(const Matrix4x4f& matrix);
    virtual void GetWorldViewMatrix(Matrix4x4f& matrix) const;
    virtual const Matrix4x4f& GetWorldMatrix() const { return m_WorldMatrix; }
    virtual const Matrix4x4f& GetViewMatrix() const;
    virtual const Matrix4x4f& GetProjectionMatrix() const;
    virtual const Matrix4x4f& GetDeviceProjectionMatrix() const { return GetProjectionMatrix(); }
    void SetScaleParameter(float scale);
    virtual void SetTransformFlags(int normalization, bool mirrored) {}

    // Viewport and scissor.
    virtual void SetViewport(int x, int y, int width, int height);
    virtual void GetViewport(int values[4]) const;
    virtual void SetScissorRect(int x, int y, int width, int height);
    virtual void DisableScissor() { m_ScissorEnabled = false; }
    virtual bool IsScissorEnabled() const { return m_ScissorEnabled; }
    virtual void GetScissorRect(int values[4]) const;

    // Fog.
    virtual void SetFog(const GfxFogParams& fog) { m_FogParams = fog; }
    virtual void DisableFog();
    const GfxFogParams& GetFogParams() const { return m_FogParams; }

    // Render surfaces and targets.
    virtual RenderSurfaceHandle CreateColorSurface(TextureID textureID, int width, int height, int samples,
                                                   int depth, int dimension, int format, unsigned flags)
    {
        return RenderSurfaceHandle();
    }
    virtual RenderSurfaceHandle CreateDepthSurface(TextureID textureID, int width, int height, int samples,
                                                   int dimension, int depthFormat, unsigned flags)
    {
        return RenderSurfaceHandle();
    }
    virtual void DestroySurface(RenderSurfaceHandle& handle) { handle = RenderSurfaceHandle(); }
    virtual void SetRenderTargets(int count, const RenderSurfaceHandle* colorHandles,
                                  RenderSurfaceHandle depthHandle, int mipLevel, int cubeFace)
    {
    }
    // The flags are dropped: no device distinguishes them.
    void SetRenderTargetsWithFlags(int count, const RenderSurfaceHandle* colorHandles,
                                   RenderSurfaceHandle depthHandle, int mipLevel, int cubeFace,
                                   unsigned flags)
    {
        SetRenderTargets(count, colorHandles, depthHandle, mipLevel, cubeFace);
    }
    virtual void ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination) {}
    virtual void DiscardSurfaceContents(RenderSurfaceHandle& handle) {}
    virtual void HintTargetReuse() {}
    virtual void ResolveDepthIntoTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth) {}
    virtual RenderSurfaceHandle GetActiveColorSurface(int index) const { return RenderSurfaceHandle(); }
    virtual RenderSurfaceHandle GetActiveDepthSurface() const { return RenderSurfaceHandle(); }
    RenderSurfaceHandle GetBackBufferColorSurface() const { return m_BackBufferColor; }
    RenderSurfaceHandle GetBackBufferDepthSurface() const { return m_BackBufferDepth; }
    void SetBackBufferColorSurface(RenderSurfaceHandle handle) { m_BackBufferColor = handle; }
    void SetBackBufferDepthSurface(RenderSurfaceHandle handle) { m_BackBufferDepth = handle; }
    // The formats are not examined: only the size limit of the GPU.
    bool IsRenderTargetSizeSupported(int width, int height, int colorFormat, int depthFormat) const;
    virtual void SetSurfaceFlags(RenderSurfaceHandle handle, unsigned flags, unsigned keepFlags) {}

    // Textures.
    static TextureID CreateTextureID();
    void FreeTextureID(TextureID textureID) {}
    // Enters or replaces the native name of a texture ID.
    void RegisterNativeTexture(TextureID textureID, unsigned nativeName);
    virtual unsigned GetNativeTextureName(TextureID textureID) const { return 0; }
    unsigned GetNativeTextureHandle(TextureID textureID) const;
    virtual void DeleteTexture(TextureID textureID) {}

    // Frame.
    virtual bool IsThreadable() const { return false; }
    virtual void BeginFrame() { m_InsideFrame = true; }
    virtual void EndFrame() { m_InsideFrame = false; }
    bool IsInsideFrame() const { return m_InsideFrame; }
    // Hands the finished frame to the host for presentation.
    virtual void PresentFrame() {}
    // True while the device can render.
    virtual bool IsValidState() { return true; }
    // Tries to make a lost device usable again; answers whether it did.
    virtual bool HandleInvalidState() { return true; }
    // Waits until the GPU has finished.
    virtual void FinishRendering() {}

    // Reads the rectangle of the current target as 8-bit RGBA (bytes R, G,
    // B, A), rows from the lowest row upward, into width * height * 4 bytes.
    // False when nothing could be read.
    virtual bool ReadPixelsRGBA(int x, int y, int width, int height, uint8_t* buffer) { return false; }

    // Statistics.
    virtual void ResetFrameStats() {}

    // Context, formats.
    virtual void RecreateContextResources() {}
    virtual int GetCurrentColorFormat() const { return kRTFormatARGB32; }
    virtual int GetHDRColorFormat() const { return kRTFormatARGBHalf; }

    int GetStereoMode() const { return m_StereoMode; }
    void SetStereoTargets(RenderSurfaceHandle left, RenderSurfaceHandle right)
    {
        m_StereoTargets[0] = left;
        m_StereoTargets[1] = right;
    }

    int GetRenderer() const { return m_Renderer; }
    bool UsesOpenGLTextureCoords() const { return m_UsesOpenGLTextureCoords; }
    bool UsesHalfTexelOffset() const { return m_UsesHalfTexelOffset; }
    void* GetActiveRenderTexture() const { return m_ActiveRenderTexture; }
    void SetActiveRenderTexture(void* renderTexture) { m_ActiveRenderTexture = renderTexture; }

    BuiltinShaderParamValues& GetBuiltinParamValues() { return m_BuiltinParamValues; }
    const BuiltinShaderParamValues& GetBuiltinParamValues() const { return m_BuiltinParamValues; }

protected:
    // The reset at the end of construction, run again by each device
    // constructor after its banner.
    void OnCreate();

    BuiltinShaderParamValues m_BuiltinParamValues;
    GfxFogParams m_FogParams;
    bool m_InsideFrame = false;
    bool m_IsRecording = false;
    bool m_IsThreadable = false;
    bool m_UsesOpenGLTextureCoords = false;
    bool m_UsesHalfTexelOffset = false;
    void* m_ActiveRenderTexture = nullptr;
    int m_Renderer = 0;
    bool m_ProjectionFlipped = false;
    RenderSurfaceHandle m_BackBufferColor;
    RenderSurfaceHandle m_BackBufferDepth;
    int m_StereoMode = 0;
    RenderSurfaceHandle m_StereoTargets[2];

    // What the null device keeps so that its getters answer what was set.
    Matrix4x4f m_WorldMatrix;
    int m_Viewport[4] = {0, 0, 0, 0};
    int m_ScissorRect[4] = {0, 0, 0, 0};
    bool m_ScissorEnabled = false;

private:
    struct StateCaches;
    StateCaches* m_NullStateCaches = nullptr;
};

// The current device: the one set last, or the null device.
GfxDevice& GetGfxDevice();
GfxDevice& GetGfxDeviceForResources();
GfxDevice& GetRealGfxDevice();
GfxDevice& GetUnderlyingGfxDevice();
// Null puts the null device back. The caller keeps ownership.
void SetGfxDevice(GfxDevice* device);
// True when a device other than the null one is set.
bool IsGfxDevicePresent();

// Asks the host to create the device for its GL context (GfxHostServices),
// installs it and computes the deferred-lighting capability. False when the
// host made no device.
bool CreateGfxDevice();

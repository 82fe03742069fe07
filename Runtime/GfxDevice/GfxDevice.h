#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDeviceStats.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/RenderSurface.h"
#include "Runtime/GfxDevice/VBO.h"

// One skinned mesh as the mesh code hands it to the device: its routine
// runs on a job worker and writes the skinned vertices to outVertices (the
// target buffer's mapped stream when there is one).
struct SkinMeshInfo
{
    void* outVertices = nullptr;
    void* userData = nullptr;
    // The CPU skinning of the mesh.
    void (*skin)(SkinMeshInfo& info) = nullptr;
    // Frees the description's temporary data; may be null.
    void (*releaseTemporary)(SkinMeshInfo& info) = nullptr;
};

class GPUSkinningInfo;
struct CombinerSetup;
struct TextureStageCombiners;
class SubProgram;
namespace Quorvane
{
struct StateValue;
struct StateColor;
}

struct SpriteVertex
{
    Vector3f pos;
    float uv[2];
};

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
    // No device records state blocks: each Record call only logs "GfxDevice
    // does not support recording" (the recording flag stays false).
    virtual void RecordSetBlendState(const DeviceBlendState* state, const Quorvane::StateValue& alphaRef,
                                     const ShaderPropertySource* sheet);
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
    // The inverse scale of the object drawn next ("ardyn_Scale" w).
    void SetScaleParameter(float scale);
    float GetScaleParameter() const { return m_BuiltinParamValues.GetInstanceScale().w; }
    // The property overrides of the renderer drawn next (its property
    // block), copied: the descriptors and their value words.
    virtual void SetMaterialPropertyBlock(const GfxPropertyOverride* properties, int propertyCount,
                                          const uint32_t* values, int valueCount);
    const std::vector<GfxPropertyOverride>& GetMaterialPropertyOverrides() const { return m_PropertyOverrides; }
    const std::vector<uint32_t>& GetMaterialPropertyValues() const { return m_PropertyOverrideValues; }
    virtual void SetTransformFlags(int normalization, bool mirrored) {}

    // Fixed-function lighting and material.
    virtual void SetLightingMode(bool lighting, bool separateSpecular, int colorMaterial) {}
    virtual void RecordSetMaterialColors(const Quorvane::StateColor& ambient, const Quorvane::StateColor& diffuse,
                                         const Quorvane::StateColor& specular, const Quorvane::StateColor& emissive,
                                         const Quorvane::StateValue& shininess, const ShaderPropertySource* sheet);
    virtual void SetMaterialColors(const float ambient[4], const float diffuse[4], const float specular[4],
                                   const float emissive[4], float shininess)
    {
    }
    virtual void RecordSetConstantColor(const Quorvane::StateColor& color, const ShaderPropertySource* sheet);
    virtual void SetConstantColor(const float color[4]) {}
    virtual void SetLightCount(int count) {}
    virtual void SetLight(int light, const GfxLightDesc& desc) {}
    virtual void SetAmbientColor(const float color[4]) {}
    // Writes light index's built-in colour, position, spot direction and
    // attenuation from the light under the current view matrix.
    void StoreLightParams(int light, const GfxLightDesc& desc);

    // Viewport and scissor.
    virtual void SetViewport(int x, int y, int width, int height);
    virtual void GetViewport(int values[4]) const;
    virtual void SetScissorRect(int x, int y, int width, int height);
    virtual void DisableScissor() { m_ScissorEnabled = false; }
    virtual bool IsScissorEnabled() const { return m_ScissorEnabled; }
    virtual void GetScissorRect(int values[4]) const;

    // Programs.
    GpuProgram* CreateGpuProgram(const std::string& source, GpuProgramCreateOutput& output);
    void DeleteGpuProgram(GpuProgram* program);
    // The sub-programs of a pass by slot (slot 0 empty, then vertex,
    // fragment, geometry, hull, domain) with the draw's sheet, for a device
    // that is not threadable; the null device runs no programs.
    virtual void SetShadersMainThread(SubProgram* const* subPrograms, const ShaderPropertySource* sheet) {}
    virtual bool HasActiveProgram() const { return false; }
    // A uniform block of a program (the ES 3.0 device keeps one buffer each).
    virtual void RegisterConstantBuffer(int name, int size) {}

    // Vertex buffers. The device keeps a registry of every live buffer.
    virtual VBO* CreateVBO() { return nullptr; }
    virtual void DeleteVBO(VBO* vbo) {}
    virtual DynamicVBO& GetDynamicVBO();
    void RegisterVBO(VBO* vbo)
    {
        vbo->m_RegistryLink.owner = vbo;
        vbo->m_RegistryLink.InsertAfter(m_VBORegistry);
    }
    void UnregisterVBO(VBO* vbo) { vbo->m_RegistryLink.Unlink(); }
    void RecreateAllVBOs();
    void ForgetAllVBOBuffers();
    int GetRegisteredVBOCount() const;

    // CPU fences over geometry the device reads after a call returns. Both
    // GLES devices read client data before the call returns, so inserting
    // does nothing, the next fence is 0 and waiting returns at once.
    virtual void InsertCPUFence() {}
    virtual uint32_t GetNextCPUFence() { return 0; }
    virtual void WaitOnCPUFence(uint32_t fence) {}

    // Skinning on the GPU, where the device can: null when it cannot.
    virtual GPUSkinningInfo* CreateGPUSkinningInfo() { return nullptr; }
    virtual void DeleteGPUSkinningInfo(GPUSkinningInfo* info) {}
    virtual void SkinOnGPU(GPUSkinningInfo* info, bool lastThisFrame) {}
    virtual void UpdateSkinSourceData(GPUSkinningInfo* info, const void* vertices, const void* influences,
                                      bool dirty)
    {
    }
    virtual void UpdateSkinBonePoses(GPUSkinningInfo* info, int boneCount, const Matrix4x4f* matrices) {}

    // CPU skinning on the job scheduler, straight into the target buffers.
    void BeginSkinning(int count);
    bool SkinMesh(const SkinMeshInfo& info, VBO* target);
    void EndSkinning();

    // Batching of small meshes into one draw.
    bool BeginStaticBatching(const ChannelBindings& channels, GfxPrimitiveType topology);
    int StaticBatchMesh(uint32_t firstVertex, uint32_t vertexCount, const uint16_t* indices,
                        uint32_t firstIndexByte, uint32_t indexCount);
    void EndStaticBatching(VBO& vbo, const Matrix4x4f& matrix, unsigned transformFlags, int sourceChannels);
    bool BeginDynamicBatching(const ChannelBindings& channels, uint32_t channelMask, uint32_t maxVertices,
                              uint32_t maxIndices, GfxPrimitiveType topology);
    int DynamicBatchMesh(const Matrix4x4f& matrix, const VertexBufferData& vertices, uint32_t firstVertex,
                         uint32_t vertexCount, const uint16_t* indices, uint32_t firstIndexByte,
                         uint32_t indexCount);
    int DynamicBatchSprite(const Matrix4x4f* matrix, const SpriteVertex* vertices, uint32_t vertexCount,
                           const uint16_t* indices, uint32_t indexCount, uint32_t color);
    // For batch routines that write their geometry themselves: where the
    // next vertex and index go and how many are written so far (false
    // without a chunk), then the counts they wrote; returns the mesh count.
    bool GetDynamicBatchWrite(uint8_t*& vertices, uint16_t*& indices, uint32_t& verticesWritten,
                              uint32_t& indicesWritten) const;
    // colorsWhite: every vertex written has the colour white.
    int CommitDynamicBatchMesh(uint32_t vertexCount, uint32_t indexCount, bool colorsWhite = false);
    // While set, every vertex colour of the draws that follow is white (a
    // caller that looked at them says so): a program may leave out the
    // multiply by them. Batches set it themselves.
    void SetDrawingWhiteVertexColors(bool white) { m_DrawingWhiteVertexColors = white; }
    bool IsDrawingWhiteVertexColors() const { return m_DrawingWhiteVertexColors; }
    void EndDynamicBatching(unsigned transformFlags);
    void AddBatchingStats(int triangles, int vertices, int calls);
    static int GetStaticBatchIndexCapacity() { return kStaticBatchIndexCapacity; }
    // The most indices one static batch draw may hold on this device.
    virtual int GetMaxStaticBatchIndices() const { return kStaticBatchIndexCapacity; }
    // The indices the static batch has written so far.
    const uint16_t* GetStaticBatchIndices() const { return m_StaticBatch.indices; }
    int GetStaticBatchIndexCount() const { return m_StaticBatch.indexCount; }

    // Immediate mode.
    void ImmediateShape(float x, float y, float z, float size, int shape);
    virtual void ImmediateVertex(float x, float y, float z) {}
    virtual void ImmediateNormal(float x, float y, float z) {}
    virtual void ImmediateColor(float r, float g, float b, float a) {}
    virtual void ImmediateTexCoordAll(float x, float y, float z) {}
    virtual void ImmediateTexCoord(int unit, float x, float y, float z) {}
    virtual void ImmediateBegin(GfxPrimitiveType type) {}
    virtual void ImmediateEnd() {}
    // The last step before every draw.
    virtual void PrepareDraw(int flag) {}
    // What the draw about to be prepared feeds: vertex colours from the
    // mesh, and its primitive kind (5: points).
    virtual void SetDrawInput(bool vertexColors, int primitiveKind) {}
    // Texture units whose generated coordinates come from the position or
    // the normal on the fixed-function path; devices without one have none.
    virtual bool UnitNeedsPositionTexGen(int unit) const { return false; }
    virtual bool UnitNeedsNormalTexGen(int unit) const { return false; }
    virtual bool AnyUnitNeedsPositionTexGen() const { return false; }
    virtual bool AnyUnitNeedsNormalTexGen() const { return false; }

    // Fog.
    virtual void RecordSetFog(int mode, const Quorvane::StateColor& color, const Quorvane::StateValue& start,
                              const Quorvane::StateValue& end, const Quorvane::StateValue& density,
                              const ShaderPropertySource* sheet);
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
    // A back buffer without depth and stencil storage (a window drawn into
    // directly) is fastest for a software rasteriser. A draw into it that
    // tests or writes depth, or tests stencil, is noted, so that the host can
    // give the frames a target with those buffers from then on.
    void SetBackBufferHasDepth(bool hasDepth) { m_BackBufferHasDepth = hasDepth; }
    bool GetBackBufferHasDepth() const { return m_BackBufferHasDepth; }
    bool WasDepthNeededInBackBuffer() const { return m_DepthNeededInBackBuffer; }
    void ForgetDepthNeededInBackBuffer() { m_DepthNeededInBackBuffer = false; }
    // The formats are not examined: only the size limit of the GPU.
    bool IsRenderTargetSizeSupported(int width, int height, int colorFormat, int depthFormat) const;
    virtual void SetSurfaceFlags(RenderSurfaceHandle handle, unsigned flags, unsigned keepFlags) {}

    // Textures.
    static TextureID CreateTextureID();
    void FreeTextureID(TextureID textureID) {}
    // Enters or replaces the native name of a texture ID.
    void RegisterNativeTexture(TextureID textureID, unsigned nativeName);
    // The GPU memory of a texture ID: an upload replaces the record of the
    // one before, a deletion drops it; the frame statistics keep the total.
    void RecordTextureMemory(TextureID textureID, size_t bytes);
    void ForgetTextureMemory(TextureID textureID);
    virtual unsigned GetNativeTextureName(TextureID textureID) const { return 0; }
    unsigned GetNativeTextureHandle(TextureID textureID) const;
    virtual void DeleteTexture(TextureID textureID) {}
    virtual void SetTexture(int stage, int unit, int sampler, TextureID texture, int dimension, float bias) {}
    virtual void SetTextureParams(TextureID texture, int dimension, int filter, int wrap, int anisoLevel,
                                  bool hasMipMaps, int colorSpace)
    {
    }
    virtual void SetTextureMatrix(int unit, int dimension, int texGen, bool identity, const float matrix[16])
    {
    }
    // The texture stages of a fixed-function pass: a setup made once for the
    // pass (null when the device cannot draw it, which makes the pass
    // unsupported) and applied with the pass's property sheet before its
    // draws. The stages stay the caller's.
    virtual CombinerSetup* CreateCombinerSetup(int stageCount, const TextureStageCombiners* stages)
    {
        return nullptr;
    }
    virtual void DeleteCombinerSetup(CombinerSetup*& setup) { setup = nullptr; }
    virtual void ApplyCombinerSetup(const CombinerSetup& setup, const ShaderPropertySource* sheet) {}
    // Pixel data of mipCount levels, largest first.
    virtual void UploadTexture2D(TextureID texture, int dimension, const uint8_t* data, int dataSize,
                                 int width, int height, int format, int mipCount, unsigned uploadFlags,
                                 int skipMipLevels, int usageMode, int colorSpace)
    {
    }
    // One rectangle of a level, replacing what the texture held there.
    virtual void UploadTextureSubRect(TextureID texture, int mipLevel, int x, int y, int width, int height,
                                      const uint8_t* data, int dataSize, int format, int colorSpace)
    {
    }
    // Six faces of faceDataSize bytes each (+X, -X, +Y, -Y, +Z, -Z), each
    // with mipCount levels of size x size pixels, largest first.
    virtual void UploadTextureCube(TextureID texture, const uint8_t* data, int faceDataSize, int size,
                                   int format, int mipCount, int colorSpace)
    {
    }
    virtual void UploadTexture3D(TextureID texture, const uint8_t* data, int width, int height, int depth,
                                 int format, int mipCount)
    {
    }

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
    // Whether the current target stores its pixels as 8-bit BGRA (bytes B,
    // G, R and a fourth), the order ReadPixelsBGRA copies them in without a
    // conversion; a target of another layout is read as RGBA instead.
    virtual bool ReadsPixelsAsBGRA() { return false; }
    // Reads the rectangle of such a target as its bytes B, G, R, A, rows
    // from the lowest upward; false when the target is not stored so or
    // nothing was read.
    virtual bool ReadPixelsBGRA(int x, int y, int width, int height, uint8_t* buffer) { return false; }
    // Reads the rectangle into the image at (destX, destY), converting to
    // the image's format; the rectangle is clipped to the image. False when
    // the format cannot be read or nothing was read.
    virtual bool ReadbackToImage(ImageReference& image, int x, int y, int width, int height, int destX,
                                 int destY)
    {
        return false;
    }
    // Copies the rectangle of the current target to the origin of the
    // colour surface's texture.
    virtual void GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int x, int y,
                                       int width, int height)
    {
    }

    // Statistics.
    virtual void ResetFrameStats() { m_Stats.ResetFrame(); }
    virtual void BeginFrameStats();
    virtual void EndFrameStats();
    virtual void SaveDrawStats() { m_SavedStats.CopyDrawStats(m_Stats); }
    virtual void RestoreDrawStats() { m_Stats.CopyDrawStats(m_SavedStats); }
    GfxDeviceStats& GetFrameStats() { return m_Stats; }

    // Context, formats.
    virtual void RecreateContextResources() {}
    // sRGB conversion of framebuffer writes; the OpenGL ES devices have none.
    virtual void SetSRGBWrite(bool enable) {}
    virtual int GetCurrentColorFormat() const { return kRTFormatARGB32; }
    virtual int GetHDRColorFormat() const { return kRTFormatARGBHalf; }
    // Each native plug-in with a render-event callback, in the table's
    // order, gets the event with the device's cached state forgotten before
    // and after its call (it draws with GL itself). Nothing without a device.
    void IssuePluginEvent(int eventID);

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
    // While a dynamic batch or a draw whose vertex colours are all white is
    // drawn: a program may leave out the multiply by them.
    bool m_DrawingWhiteVertexColors = false;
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
    bool m_BackBufferHasDepth = true;
    bool m_DepthNeededInBackBuffer = false;
    int m_StereoMode = 0;
    RenderSurfaceHandle m_StereoTargets[2];

    // What the null device keeps so that its getters answer what was set.
    Matrix4x4f m_WorldMatrix;
    std::vector<GfxPropertyOverride> m_PropertyOverrides;
    std::vector<uint32_t> m_PropertyOverrideValues;
    int m_Viewport[4] = {0, 0, 0, 0};
    int m_ScissorRect[4] = {0, 0, 0, 0};
    bool m_ScissorEnabled = false;

    GfxDeviceStats m_Stats;
    GfxDeviceStats m_SavedStats;

private:
    enum
    {
        kStaticBatchIndexCapacity = 0x18000 / 2
    };
    struct StaticBatch
    {
        uint16_t* indices = nullptr;
        ChannelBindings channels;
        GfxPrimitiveType topology = kPrimitiveTriangles;
        int indexCount = 0;
        uint32_t vertexCount = 0;
        uint32_t firstVertex = 0xFFFFFFFF;
        uint32_t vertexEnd = 0;
        int meshCount = 0;
        int64_t startTicks = 0;
        bool inside = false;
    };
    struct DynamicBatch
    {
        ChannelBindings channels;
        uint32_t channelMask = 0;
        uint32_t maxVertices = 0;
        uint32_t maxIndices = 0;
        uint32_t stride = 0;
        uint8_t* vertexWrite = nullptr;
        uint16_t* indexWrite = nullptr;
        uint32_t vertices = 0;
        uint32_t indices = 0;
        int meshCount = 0;
        GfxPrimitiveType topology = kPrimitiveTriangles;
        int64_t startTicks = 0;
        bool chunkObtained = false;
        // Every vertex colour written so far is white.
        bool colorsWhite = true;
    };
    int AppendBatchIndices(uint16_t* out, int written, const uint16_t* source, int count, int rebase,
                           GfxPrimitiveType topology);

    struct SkinJob
    {
        SkinMeshInfo info;
        VBO* target;
    };
    static uintptr_t RunSkinJob(void* job);
    // Records keep their addresses while their jobs run.
    std::deque<SkinJob> m_SkinJobs;
    int m_SkinGroup = -1;

    StaticBatch m_StaticBatch;
    DynamicBatch m_DynamicBatch;
    VBORegistryLink m_VBORegistry;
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

// What the devices reload above themselves after a new GL context, when their
// own buffers are recreated: textures, shaders and render textures, which the
// rendering library owns and installs here. Null (the start) reloads nothing.
typedef void ContextResourcesReload();
void SetContextResourcesReload(ContextResourcesReload* reload);
void RunContextResourcesReload();

// Asks the host to create the device for its GL context (GfxHostServices),
// installs it and computes the deferred-lighting capability. False when the
// host made no device.
bool CreateGfxDevice();
// Deletes the device CreateGfxDevice installed, with everything it owns (its
// program caches among them), and puts the null device back. The host calls
// it at shutdown once the surfaces that need the device are gone.
void DestroyGfxDevice();

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuCaps.h"

// The capabilities a test gives the recording device. They are written into
// the process-wide capability record while the device is installed and the
// previous record comes back when it goes.
struct RecordingCaps
{
    // kGfxRendererOpenGLES20 (8) or kGfxRendererOpenGLES30 (11).
    int renderer = kGfxRendererOpenGLES30;
    // 0 none, 1 restricted, 2 full.
    int npotSupport = 2;
    int npotRenderTextureSupport = 2;
    bool volumeTextures = true;
    bool multisampling = false;
    bool halfVertexAttributes = true;
    bool mipMappedRenderTextures = true;
    bool renderToTexture = true;
    bool renderToCubemap = true;
    bool renderTo3D = false;
    bool depthTextures = true;
    int maxTextureSize = 4096;
    int maxCubeMapSize = 2048;
    int maxRenderTextureSize = 4096;
    int maxAnisoLevel = 16;
    // Fixed-function lights.
    int maxLights = 4;
    // Every texture and render texture format is supported unless cleared.
    bool textureFormats[kTexFormatCount];
    bool renderTextureFormats[kRTFormatCount];

    RecordingCaps();
};

// One call the device received, with its numeric arguments in order.
struct RecordedCall
{
    std::string name;
    std::vector<int64_t> args;
};

struct RecordedTextureParams
{
    TextureID texture;
    int dimension, filter, wrap, anisoLevel;
    bool hasMipMaps;
    int colorSpace;
};

// A 2D, cube or volume upload; the pixel bytes are copied.
struct RecordedUpload
{
    // "2D", "SubRect", "Cube" or "3D".
    std::string kind;
    TextureID texture = 0;
    int dimension = 0;
    int width = 0, height = 0, depth = 0;
    int format = 0, mipCount = 0;
    unsigned uploadFlags = 0;
    int skipMipLevels = 0, usageMode = 0, colorSpace = 0;
    int mipLevel = 0, x = 0, y = 0;
    std::vector<uint8_t> data;
};

struct RecordedSurface : RenderSurfaceBase
{
    int depth = 0;
    int dimension = 0;
    int format = 0;
    unsigned flags = 0;
};

struct RecordedTargets
{
    int count = 0;
    RenderSurfaceHandle colors[8];
    RenderSurfaceHandle depth;
    int mipLevel = 0, cubeFace = 0;
};

struct RecordedDraw
{
    uint32_t firstIndexByte, indexCount, firstVertex, vertexCount;
    GfxPrimitiveType topology;
    std::vector<uint16_t> customIndices;
    // The device was told the draw's vertex colours are all white.
    bool whiteVertexColors = false;
};

// A vertex buffer that keeps what it was given and what it drew.
class RecordingVBO : public BufferedVBO
{
public:
    void UpdateVertexData(const VertexBufferData& data) override;
    void UpdateIndexData(const uint16_t* indices, int indexCount) override;
    void DrawVBO(const ChannelBindings& channels, uint32_t firstIndexByte, uint32_t indexCount,
                 GfxPrimitiveType topology, uint32_t firstVertex, uint32_t vertexCount) override;
    void DrawCustomIndexed(const ChannelBindings& channels, const uint16_t* indices, uint32_t indexCount,
                           GfxPrimitiveType topology, uint32_t vertexRangeBegin, uint32_t vertexRangeEnd,
                           uint32_t drawVertexCount) override;
    bool IsVertexBufferLost() const override { return vertexBufferLost; }
    bool IsIndexBufferLost() const override { return indexBufferLost; }

    int vertexUpdates = 0;
    int lastVertexCount = 0;
    std::vector<uint16_t> indices;
    std::vector<RecordedDraw> draws;
    bool vertexBufferLost = false;
    bool indexBufferLost = false;
};

// A graphics device for tests that draws nothing and records the calls the
// engine makes, with capabilities the test sets. Constructing it installs it
// as the current device; destroying it puts the previous device back.
class RecordingGfxDevice : public GfxDevice
{
public:
    explicit RecordingGfxDevice(const RecordingCaps& caps = RecordingCaps());
    ~RecordingGfxDevice() override;

    // Forgets what was recorded so far (live surfaces and buffers stay).
    void ClearRecords();
    // The recorded calls of one name, in order.
    std::vector<RecordedCall> CallsNamed(const std::string& name) const;
    int CountCalls(const std::string& name) const;

    void Clear(unsigned clearFlags, const float color[4], float depth, int stencil) override;
    void SetViewport(int x, int y, int width, int height) override;
    void SetWorldMatrixAndFlags(const Matrix4x4f& matrix, unsigned transformFlags) override;
    // Lights above the capability's maximum are dropped, as the GLES
    // devices do; each call records ("SetLight", {index, type}).
    void SetLight(int light, const GfxLightDesc& desc) override;
    void SetLightCount(int count) override;
    void SetAmbientColor(const float color[4]) override;
    void SetSRGBWrite(bool enable) override;

    VBO* CreateVBO() override;
    void DeleteVBO(VBO* vbo) override;

    RenderSurfaceHandle CreateColorSurface(TextureID textureID, int width, int height, int samples, int depth,
                                           int dimension, int format, unsigned flags) override;
    RenderSurfaceHandle CreateDepthSurface(TextureID textureID, int width, int height, int samples,
                                           int dimension, int depthFormat, unsigned flags) override;
    void DestroySurface(RenderSurfaceHandle& handle) override;
    void SetRenderTargets(int count, const RenderSurfaceHandle* colorHandles, RenderSurfaceHandle depthHandle,
                          int mipLevel, int cubeFace) override;
    void ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination) override;
    void DiscardSurfaceContents(RenderSurfaceHandle& handle) override;
    void GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int x, int y, int width,
                               int height) override;
    RenderSurfaceHandle GetActiveColorSurface(int index) const override;
    RenderSurfaceHandle GetActiveDepthSurface() const override;

    void DeleteTexture(TextureID textureID) override;
    void SetTexture(int stage, int unit, int sampler, TextureID texture, int dimension, float bias) override;
    void SetTextureParams(TextureID texture, int dimension, int filter, int wrap, int anisoLevel, bool hasMipMaps,
                          int colorSpace) override;
    void UploadTexture2D(TextureID texture, int dimension, const uint8_t* data, int dataSize, int width,
                         int height, int format, int mipCount, unsigned uploadFlags, int skipMipLevels,
                         int usageMode, int colorSpace) override;
    void UploadTextureSubRect(TextureID texture, int mipLevel, int x, int y, int width, int height,
                              const uint8_t* data, int dataSize, int format, int colorSpace) override;
    void UploadTextureCube(TextureID texture, const uint8_t* data, int faceDataSize, int size, int format,
                           int mipCount, int colorSpace) override;
    void UploadTexture3D(TextureID texture, const uint8_t* data, int width, int height, int depth, int format,
                         int mipCount) override;

    // When set, every colour or depth surface request fails (returns null).
    bool refuseSurfaces = false;
    // Render surfaces larger than this on either side are refused.
    int maxSurfaceSize = 1 << 30;

    std::vector<RecordedCall> calls;
    // The last record of each fixed-function slot and the active count.
    GfxLightDesc lights[kMaxSupportedLights];
    int lightCount = 0;
    float ambient[4] = {0, 0, 0, 0};
    bool srgbWrite = false;
    std::vector<RecordedTextureParams> textureParams;
    std::vector<RecordedUpload> uploads;
    std::vector<TextureID> deletedTextures;
    std::vector<RecordedTargets> targets;
    // Every surface created and not yet destroyed.
    std::vector<RecordedSurface*> liveSurfaces;
    std::vector<RecordingVBO*> liveVBOs;

private:
    void Record(const char* name, std::vector<int64_t> args);

    GpuCaps m_SavedCaps;
    GfxDevice* m_PreviousDevice = nullptr;
    RenderSurfaceHandle m_ActiveColor;
    RenderSurfaceHandle m_ActiveDepth;
};

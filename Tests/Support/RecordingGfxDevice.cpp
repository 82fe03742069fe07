/*
 * Stands in for a real graphics device and keeps what it is told in plain vectors a test can read.
 * Constructing it overwrites the process-wide capabilities and takes over as current device;
 * destruction undoes both. Nearly every override first appends its name and whole-number arguments
 * to calls, and the richer ones also fill a typed record such as uploads or targets. Surfaces and
 * vertex buffers are real heap objects owned by the device through its live lists, and they are
 * freed on request or when the device goes.
 */
#include "Tests/Support/RecordingGfxDevice.h"

#include <algorithm>

RecordingCaps::RecordingCaps()
{
    // The arrays have no initialisers in the class, so they are filled here; a test then clears
    // the single formats it wants unsupported.
    std::fill(std::begin(textureFormats), std::end(textureFormats), true);
    std::fill(std::begin(renderTextureFormats), std::end(renderTextureFormats), true);
}

void RecordingVBO::UpdateVertexData(const VertexBufferData& data)
{
    const bool copyAll[3] = {true, true, true};
    CopyVertexData(data, copyAll);
    ++vertexUpdates;
    lastVertexCount = data.vertexCount;
    // A test sets the lost flag itself; an upload clears it, so the buffer counts as restored
    // afterwards. The index buffer below works the same way.
    vertexBufferLost = false;
}

void RecordingVBO::UpdateIndexData(const uint16_t* source, int indexCount)
{
    // A null source makes an empty range whatever indexCount says, so the stored indices are
    // cleared.
    indices.assign(source, source + (source != nullptr ? indexCount : 0));
    indexBufferLost = false;
}

void RecordingVBO::DrawVBO(const ChannelBindings& channels, uint32_t firstIndexByte, uint32_t indexCount,
                           GfxPrimitiveType topology, uint32_t firstVertex, uint32_t vertexCount)
{
    // The white-colour state is read from the current device at the moment of the draw, so later
    // changes leave this record alone. The empty braces are customIndices, which only
    // DrawCustomIndexed fills.
    draws.push_back({firstIndexByte, indexCount, firstVertex, vertexCount, topology, {},
                     GetGfxDevice().IsDrawingWhiteVertexColors()});
}

void RecordingVBO::DrawCustomIndexed(const ChannelBindings& channels, const uint16_t* source,
                                     uint32_t indexCount, GfxPrimitiveType topology, uint32_t vertexRangeBegin,
                                     uint32_t vertexRangeEnd, uint32_t drawVertexCount)
{
    // There is no offset into a stored index buffer here, so firstIndexByte is 0. The start of the
    // vertex range goes into firstVertex and drawVertexCount into vertexCount; the range's end is
    // not kept.
    RecordedDraw draw{0, indexCount, vertexRangeBegin, drawVertexCount, topology, {}};
    // Copied, so the record stays valid after the caller's index array is gone.
    draw.customIndices.assign(source, source + indexCount);
    draws.push_back(std::move(draw));
}

RecordingGfxDevice::RecordingGfxDevice(const RecordingCaps& caps)
{
    // The copy must be taken before the first write below: target refers to the live process-wide
    // record, and the destructor puts this copy back.
    m_SavedCaps = GetGpuCaps();
    GpuCaps& target = GetGpuCaps();
    m_Renderer = caps.renderer;
    target.npotSupport = caps.npotSupport;
    target.npotRenderTextureSupport = caps.npotRenderTextureSupport;
    target.has3DTexture = caps.volumeTextures;
    target.hasMultiSample = caps.multisampling;
    // Multisampling on reports up to 8 samples, off reports 0.
    target.maxSamples = caps.multisampling ? 8 : 0;
    target.hasHalfFloatVertexData = caps.halfVertexAttributes;
    target.hasMipMappedRenderTextures = caps.mipMappedRenderTextures;
    target.hasRenderToTexture = caps.renderToTexture;
    target.hasRenderToCubemap = caps.renderToCubemap;
    target.hasRenderTo3D = caps.renderTo3D;
    target.hasDepthTexture = caps.depthTextures;
    target.maxTextureSize = caps.maxTextureSize;
    target.maxCubeMapSize = caps.maxCubeMapSize;
    target.maxRenderTextureSize = caps.maxRenderTextureSize;
    target.maxAnisoLevel = caps.maxAnisoLevel;
    // Derived from the level: 16 means anisotropic filtering is there, 1 means it is not.
    target.hasAnisoFilter = caps.maxAnisoLevel > 1;
    target.maxLights = caps.maxLights;
    std::copy(std::begin(caps.textureFormats), std::end(caps.textureFormats), target.supportsTextureFormat);
    std::copy(std::begin(caps.renderTextureFormats), std::end(caps.renderTextureFormats),
              target.supportsRenderTextureFormat);
    // Read before SetGfxDevice replaces it. With no device installed this is null, and the
    // destructor hands null back. Nested recording devices must therefore be destroyed in reverse
    // order of construction, or an older device and its capabilities come back at the wrong time.
    m_PreviousDevice = IsGfxDevicePresent() ? &GetGfxDevice() : nullptr;
    SetGfxDevice(this);
}

RecordingGfxDevice::~RecordingGfxDevice()
{
    // Frees whatever the test or engine left alive, so handles and VBO pointers from this device
    // must not be used after it.
    for (RecordedSurface* surface : liveSurfaces)
        delete surface;
    for (RecordingVBO* vbo : liveVBOs)
    {
        // Unregistered while the object still exists, as in DeleteVBO.
        UnregisterVBO(vbo);
        delete vbo;
    }
    SetGfxDevice(m_PreviousDevice);
    GetGpuCaps() = m_SavedCaps;
}

void RecordingGfxDevice::SetLight(int light, const GfxLightDesc& desc)
{
    Record("SetLight", {light, desc.type});
    // The call is recorded even when the light is dropped: with maxLights 4, index 4 shows up in
    // calls but changes no slot. The second limit keeps the index inside the array when a test
    // sets maxLights higher than its size.
    if (light >= 0 && light < GetGpuCaps().maxLights && light < kMaxSupportedLights)
        lights[light] = desc;
}

void RecordingGfxDevice::SetLightCount(int count)
{
    Record("SetLightCount", {count});
    // The record holds the requested count and lightCount the clamped one: 6 requested with
    // maxLights 4 leaves 6 in calls and 4 here.
    lightCount = std::min(count, GetGpuCaps().maxLights);
}

void RecordingGfxDevice::SetAmbientColor(const float color[4])
{
    // Recorded arguments are integers, so the colour is found only in ambient.
    Record("SetAmbientColor", {});
    std::copy(color, color + 4, ambient);
}

void RecordingGfxDevice::SetSRGBWrite(bool enable)
{
    Record("SetSRGBWrite", {enable ? 1 : 0});
    srgbWrite = enable;
}

void RecordingGfxDevice::ClearRecords()
{
    // The light slots, lightCount, ambient and srgbWrite are state rather than history, and they
    // keep their values too.
    calls.clear();
    textureParams.clear();
    uploads.clear();
    deletedTextures.clear();
    targets.clear();
}

std::vector<RecordedCall> RecordingGfxDevice::CallsNamed(const std::string& name) const
{
    std::vector<RecordedCall> result;
    for (const RecordedCall& call : calls)
        if (call.name == name)
            result.push_back(call);
    return result;
}

int RecordingGfxDevice::CountCalls(const std::string& name) const
{
    return int(std::count_if(calls.begin(), calls.end(), [&](const RecordedCall& c) { return c.name == name; }));
}

void RecordingGfxDevice::Record(const char* name, std::vector<int64_t> args)
{
    // All names share one list in order of arrival, so positions in calls show which of two
    // different calls came first.
    calls.push_back({name, std::move(args)});
}

void RecordingGfxDevice::Clear(unsigned clearFlags, const float color[4], float depth, int stencil)
{
    // The colour and depth are floating point and are not recorded.
    Record("Clear", {clearFlags, stencil});
}

void RecordingGfxDevice::SetViewport(int x, int y, int width, int height)
{
    // The base class version runs as well, and before the call is recorded.
    GfxDevice::SetViewport(x, y, width, height);
    Record("SetViewport", {x, y, width, height});
}

void RecordingGfxDevice::SetWorldMatrixAndFlags(const Matrix4x4f& matrix, unsigned transformFlags)
{
    GfxDevice::SetWorldMatrixAndFlags(matrix, transformFlags);
    // Only the flags are recorded; the matrix goes to the base class alone.
    Record("SetWorldMatrixAndFlags", {transformFlags});
}

VBO* RecordingGfxDevice::CreateVBO()
{
    RecordingVBO* vbo = new RecordingVBO();
    // Registration here is paired with UnregisterVBO in DeleteVBO or the destructor. The live list
    // is what makes the device the owner.
    RegisterVBO(vbo);
    liveVBOs.push_back(vbo);
    Record("CreateVBO", {});
    return vbo;
}

void RecordingGfxDevice::DeleteVBO(VBO* vbo)
{
    // Recorded before the lookup, so a request with null or a buffer that is not in liveVBOs still
    // counts as a call, though nothing is deleted.
    Record("DeleteVBO", {});
    auto found = std::find(liveVBOs.begin(), liveVBOs.end(), vbo);
    if (found == liveVBOs.end())
        return;
    liveVBOs.erase(found);
    UnregisterVBO(vbo);
    delete vbo;
}

RenderSurfaceHandle RecordingGfxDevice::CreateColorSurface(TextureID textureID, int width, int height,
                                                           int samples, int depth, int dimension, int format,
                                                           unsigned flags)
{
    Record("CreateColorSurface", {textureID, width, height, samples, depth, dimension, format, flags});
    RenderSurfaceHandle handle;
    // A refused request is already in calls, but it returns an empty handle and adds no live
    // surface. The limit itself is allowed: with maxSurfaceSize 1024, a side of 1024 passes and
    // 1025 is refused.
    if (refuseSurfaces || width > maxSurfaceSize || height > maxSurfaceSize)
        return handle;
    RecordedSurface* surface = new RecordedSurface();
    surface->textureID = textureID;
    surface->width = width;
    surface->height = height;
    surface->samples = samples;
    // Set only here; CreateDepthSurface leaves the flag at its default.
    surface->colorSurface = true;
    surface->depth = depth;
    surface->dimension = dimension;
    surface->format = format;
    surface->flags = flags;
    liveSurfaces.push_back(surface);
    handle.object = surface;
    return handle;
}

RenderSurfaceHandle RecordingGfxDevice::CreateDepthSurface(TextureID textureID, int width, int height,
                                                           int samples, int dimension, int depthFormat,
                                                           unsigned flags)
{
    Record("CreateDepthSurface", {textureID, width, height, samples, dimension, depthFormat, flags});
    RenderSurfaceHandle handle;
    if (refuseSurfaces || width > maxSurfaceSize || height > maxSurfaceSize)
        return handle;
    RecordedSurface* surface = new RecordedSurface();
    surface->textureID = textureID;
    surface->width = width;
    surface->height = height;
    surface->samples = samples;
    surface->dimension = dimension;
    // The shared format field holds a depth format for these surfaces, so read it together with
    // colorSurface.
    surface->format = depthFormat;
    surface->flags = flags;
    liveSurfaces.push_back(surface);
    handle.object = surface;
    return handle;
}

void RecordingGfxDevice::DestroySurface(RenderSurfaceHandle& handle)
{
    // The texture ID has to be read before the surface is deleted below; an empty handle is
    // recorded as 0.
    Record("DestroySurface", {handle.object != nullptr ? handle.object->textureID : 0});
    auto found = std::find(liveSurfaces.begin(), liveSurfaces.end(), handle.object);
    if (found != liveSurfaces.end())
    {
        delete *found;
        liveSurfaces.erase(found);
    }
    // Only pointer values are compared, so this works after the delete. It keeps the GetActive
    // methods from returning a destroyed surface.
    if (m_ActiveColor.object == handle.object)
        m_ActiveColor = RenderSurfaceHandle();
    if (m_ActiveDepth.object == handle.object)
        m_ActiveDepth = RenderSurfaceHandle();
    // The handle is passed by reference, so the caller's own copy becomes empty; other copies do
    // not.
    handle = RenderSurfaceHandle();
}

void RecordingGfxDevice::SetRenderTargets(int count, const RenderSurfaceHandle* colorHandles,
                                          RenderSurfaceHandle depthHandle, int mipLevel, int cubeFace)
{
    Record("SetRenderTargets", {count, mipLevel, cubeFace});
    RecordedTargets record;
    record.count = count;
    // The record has room for 8 colour handles, while count keeps the number asked for. Handles
    // are copied, not the surfaces they point to.
    for (int i = 0; i < count && i < 8; ++i)
        record.colors[i] = colorHandles[i];
    record.depth = depthHandle;
    record.mipLevel = mipLevel;
    record.cubeFace = cubeFace;
    targets.push_back(record);
    // Only the first colour target is tracked as active; a count of 0 leaves none.
    m_ActiveColor = count > 0 ? colorHandles[0] : RenderSurfaceHandle();
    m_ActiveDepth = depthHandle;
}

void RecordingGfxDevice::GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int x, int y,
                                               int width, int height)
{
    // An invalid colour handle is recorded as -1, unlike DestroySurface, which uses 0.
    Record("GrabIntoRenderTexture", {color.IsValid() ? color.object->textureID : -1, x, y, width, height});
}

void RecordingGfxDevice::ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination)
{
    Record("ResolveColorSurface", {});
}

void RecordingGfxDevice::DiscardSurfaceContents(RenderSurfaceHandle& handle)
{
    Record("DiscardSurfaceContents", {});
}

RenderSurfaceHandle RecordingGfxDevice::GetActiveColorSurface(int index) const
{
    // Any index other than 0 gets an empty handle, even if SetRenderTargets was given several
    // colours.
    return index == 0 ? m_ActiveColor : RenderSurfaceHandle();
}

RenderSurfaceHandle RecordingGfxDevice::GetActiveDepthSurface() const
{
    return m_ActiveDepth;
}

void RecordingGfxDevice::DeleteTexture(TextureID textureID)
{
    Record("DeleteTexture", {textureID});
    // The device keeps no table of textures, so deleting one ID twice adds two entries.
    deletedTextures.push_back(textureID);
}

void RecordingGfxDevice::SetTexture(int stage, int unit, int sampler, TextureID texture, int dimension,
                                    float bias)
{
    // The bias is a float and is left out of the record.
    Record("SetTexture", {stage, unit, sampler, texture, dimension});
}

void RecordingGfxDevice::SetTextureParams(TextureID texture, int dimension, int filter, int wrap,
                                          int anisoLevel, bool hasMipMaps, int colorSpace)
{
    Record("SetTextureParams", {texture, dimension, filter, wrap, anisoLevel, hasMipMaps, colorSpace});
    // The same values again with named fields, so a test need not count argument positions;
    // hasMipMaps is 1 or 0 in calls.
    textureParams.push_back({texture, dimension, filter, wrap, anisoLevel, hasMipMaps, colorSpace});
}

void RecordingGfxDevice::UploadTexture2D(TextureID texture, int dimension, const uint8_t* data, int dataSize,
                                         int width, int height, int format, int mipCount, unsigned uploadFlags,
                                         int skipMipLevels, int usageMode, int colorSpace)
{
    // The call record holds the data size only; the bytes go into the upload entry.
    Record("UploadTexture2D", {texture, dimension, dataSize, width, height, format, mipCount, uploadFlags,
                               skipMipLevels, usageMode, colorSpace});
    RecordedUpload upload;
    upload.kind = "2D";
    upload.texture = texture;
    upload.dimension = dimension;
    upload.width = width;
    upload.height = height;
    upload.format = format;
    upload.mipCount = mipCount;
    upload.uploadFlags = uploadFlags;
    upload.skipMipLevels = skipMipLevels;
    upload.usageMode = usageMode;
    upload.colorSpace = colorSpace;
    // Null data or a size of 0 leaves the bytes empty, but the upload is still listed.
    if (data != nullptr && dataSize > 0)
        upload.data.assign(data, data + dataSize);
    uploads.push_back(std::move(upload));
}

void RecordingGfxDevice::UploadTextureSubRect(TextureID texture, int mipLevel, int x, int y, int width,
                                              int height, const uint8_t* data, int dataSize, int format,
                                              int colorSpace)
{
    Record("UploadTextureSubRect", {texture, mipLevel, x, y, width, height, dataSize, format, colorSpace});
    RecordedUpload upload;
    upload.kind = "SubRect";
    upload.texture = texture;
    // Only this kind sets the mip level and the x, y offset. Its dimension and mipCount stay 0,
    // since the call does not carry them.
    upload.mipLevel = mipLevel;
    upload.x = x;
    upload.y = y;
    upload.width = width;
    upload.height = height;
    upload.format = format;
    upload.colorSpace = colorSpace;
    if (data != nullptr && dataSize > 0)
        upload.data.assign(data, data + dataSize);
    uploads.push_back(std::move(upload));
}

void RecordingGfxDevice::UploadTextureCube(TextureID texture, const uint8_t* data, int faceDataSize, int size,
                                           int format, int mipCount, int colorSpace)
{
    Record("UploadTextureCube", {texture, faceDataSize, size, format, mipCount, colorSpace});
    RecordedUpload upload;
    upload.kind = "Cube";
    upload.texture = texture;
    upload.dimension = kTexDimCUBE;
    upload.width = upload.height = size;
    upload.format = format;
    upload.mipCount = mipCount;
    upload.colorSpace = colorSpace;
    if (data != nullptr && faceDataSize > 0)
        upload.data.assign(data, data + size_t(faceDataSize) * 6);
    uploads.push_back(std::move(upload));
}

void RecordingGfxDevice::UploadTexture3D(TextureID texture, const uint8_t* data, int width, int height, int depth,
                                         int format, int mipCount)
{
    Record("UploadTexture3D", {texture, width, height, depth, format, mipCount});
    RecordedUpload upload;
    upload.kind = "3D";
    upload.texture = texture;
    upload.dimension = kTexDim3D;
    upload.width = width;
    upload.height = height;
    // Only volume uploads set depth; in the other kinds it stays 0.
    upload.depth = depth;
    upload.format = format;
    upload.mipCount = mipCount;
    uploads.push_back(std::move(upload));
}

/*
 * Holds a mesh's vertices and indices in GL buffers or client memory and draws from whichever is
 * in use. Updates go through the CPU copy to UploadVertices and UploadIndices, which choose the
 * place and record it in m_VerticesInGL and m_IndicesInGL; the draw calls read these flags to pass
 * either buffer offsets or real pointers. Mapping moves m_CurrentBuffer on, and the matching unmap
 * and the following draws use the buffer it names. The public draw calls bind the index source
 * themselves, then share Draw for the vertex side.
 */
#include "Runtime/GfxDevice/GLES20/GLES2VBO.h"

#include <chrono>
#include <cstring>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/ChannelBindings.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/VertexAttributesGLES.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuCaps.h"

namespace
{
// Nanoseconds from a monotonic clock, so a difference of two readings is never negative.
int64_t Ticks()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

GLES2VBO::GLES2VBO(GfxDevice& device) : m_Device(device)
{
}

GLES2VBO::~GLES2VBO()
{
    Unload();
    ARDYN_FREE(kMemGeometry, m_Indices);
}

// Zeroed names make a second call harmless and let the lost-buffer queries report true for data
// meant to be in GL. The CPU copies are left alone, so RecreateBuffers can upload from them.
void GLES2VBO::Unload()
{
    for (GLuint& buffer : m_VertexBuffers)
        if (buffer != 0)
        {
            gGL.DeleteBuffers(1, &buffer);
            buffer = 0;
        }
    if (m_IndexBuffer != 0)
        gGL.DeleteBuffers(1, &m_IndexBuffer);
    m_IndexBuffer = 0;
    m_IndexBufferSize = 0;
}

void GLES2VBO::ForgetBuffers()
{
    // The names are dropped without a delete: they belonged to the lost context, and in a new one
    // the same numbers could name other buffers.
    m_VertexBuffers[0] = m_VertexBuffers[1] = m_VertexBuffers[2] = 0;
    m_IndexBuffer = 0;
    m_IndexBufferSize = 0;
    // Client-memory vertices went with the context's buffers only in the
    // sense that they must be re-uploaded into GL next time.
    if (!m_VerticesInGL)
    {
        UnloadCopy();
        m_VerticesInGL = true;
    }
}

void GLES2VBO::RecreateBuffers()
{
    // A static mesh gives up its copy after the upload, so its vertices are skipped here and have
    // to come through UpdateVertexData again.
    if (GetCopy() != nullptr)
        UploadVertices(true);
    if (m_Indices != nullptr)
        UploadIndices();
}

void GLES2VBO::UpdateVertexData(const VertexBufferData& data)
{
    // Read before CopyVertexData, which changes the used size.
    const int previous = GetUsedSize();
    const bool copyAll[3] = {true, true, true};
    CopyVertexData(data, copyAll);
    // BufferSubData cannot write past the existing storage. Going from 4000 to 6000 bytes asks for
    // new storage, while shrinking to 3000 can reuse the old.
    UploadVertices(GetUsedSize() > previous || m_VertexBuffers[0] == 0);
}

// Uploads the whole CPU copy into one buffer and leaves that buffer bound, so callers unbind it.
// With the workaround cap set, the storage is replaced on every fill.
void GLES2VBO::FillBuffer(GLuint buffer, bool newStorage)
{
    gGL.BindBuffer(GL_ARRAY_BUFFER, buffer);
    if (newStorage || GetGpuCaps().bufferUpdateWorkaround)
        gGL.BufferData(GL_ARRAY_BUFFER, GetUsedSize(), GetCopy(), m_VertexUsage);
    else
        gGL.BufferSubData(GL_ARRAY_BUFFER, 0, GetUsedSize(), GetCopy());
    GfxDeviceStats::DrawStats& stats = m_Device.GetFrameStats().GetDrawStats();
    ++stats.vboUploads;
    stats.vboUploadBytes += GetUsedSize();
}

void GLES2VBO::UploadVertices(bool newStorage)
{
    const bool dynamic = IsDynamic();
    m_VertexUsage = dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    // With the client-memory cap set, a dynamic mesh of 1024 bytes stays on the CPU and one of
    // 1025 goes to GL. The early return below also keeps the copy, which Draw then points into.
    m_VerticesInGL =
        !(GetGpuCaps().useClientMemoryDynamicBuffers && dynamic && GetUsedSize() <= kClientMemoryLimit);
    if (!m_VerticesInGL)
        return;
    if (m_VertexBuffers[0] == 0)
    {
        gGL.GenBuffers(dynamic ? 3 : 1, m_VertexBuffers);
        // A fresh name has no storage, so BufferSubData would fail on it.
        newStorage = true;
    }
    else if (dynamic && m_VertexBuffers[1] == 0)
    {
        // The mesh has turned dynamic and gets its second and third buffer. The one flag makes the
        // first buffer reallocate too, which also applies the new usage hint.
        gGL.GenBuffers(2, m_VertexBuffers + 1);
        newStorage = true;
    }
    else if (!dynamic && m_VertexBuffers[1] != 0)
    {
        gGL.DeleteBuffers(2, m_VertexBuffers + 1);
        m_VertexBuffers[1] = m_VertexBuffers[2] = 0;
    }
    // All buffers in use get the same data, so a draw finds valid vertices whichever one is
    // current.
    for (GLuint buffer : m_VertexBuffers)
        if (buffer != 0)
            FillBuffer(buffer, newStorage);
    gGL.BindBuffer(GL_ARRAY_BUFFER, 0);
    // After a change from dynamic to static, only index 0 still names a buffer.
    m_CurrentBuffer = 0;
    // A static mesh keeps nothing on the CPU once GL has its vertices.
    if (!dynamic)
        UnloadCopy();
}

void GLES2VBO::UpdateIndexData(const uint16_t* indices, int indexCount)
{
    // The block is reused while the count stays the same. For a count of zero m_Indices becomes
    // null, which DrawVBO takes as nothing to draw.
    if (indexCount != m_IndexCount || m_Indices == nullptr)
    {
        ARDYN_FREE(kMemGeometry, m_Indices);
        m_Indices = indexCount > 0
                        ? static_cast<uint16_t*>(ARDYN_MALLOC(kMemGeometry, size_t(indexCount) * sizeof(uint16_t)))
                        : nullptr;
    }
    m_IndexCount = indexCount;
    if (indexCount > 0 && indices != nullptr)
        std::memcpy(m_Indices, indices, size_t(indexCount) * sizeof(uint16_t));
    UploadIndices();
}

void GLES2VBO::UploadIndices()
{
    // Indices of a dynamic mesh are treated as dynamic even when they are not marked so
    // themselves.
    const bool dynamic = AreIndicesDynamic() || IsDynamic();
    m_IndexUsage = dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    const int bytes = m_IndexCount * 2;
    // At two bytes an index, 512 indices are the most that stay in client memory.
    if (dynamic && GetGpuCaps().useClientMemoryDynamicBuffers && bytes <= kClientMemoryLimit)
    {
        m_IndicesInGL = false;
        if (m_IndexBuffer != 0)
            gGL.DeleteBuffers(1, &m_IndexBuffer);
        m_IndexBuffer = 0;
        m_IndexBufferSize = 0;
        return;
    }
    m_IndicesInGL = true;
    if (m_IndexBuffer == 0)
        gGL.GenBuffers(1, &m_IndexBuffer);
    gGL.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_IndexBuffer);
    // Storage is specified anew on each upload, so a changed index count needs no special
    // handling.
    gGL.BufferData(GL_ELEMENT_ARRAY_BUFFER, bytes, m_Indices, m_IndexUsage);
    // DrawVBO and DrawCustomIndexed bind their own index source, so nothing depends on this buffer
    // staying bound.
    gGL.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    m_IndexBufferSize = bytes;
    GfxDeviceStats::DrawStats& stats = m_Device.GetFrameStats().GetDrawStats();
    ++stats.ibUploads;
    stats.ibUploadBytes += bytes;
}

bool GLES2VBO::MapVertexStream(VertexStreamData& outData, unsigned stream)
{
    if (stream >= kMaxVertexStreams)
        return false;
    // Rotates 0, 1, 2, 0, so that the write lands in a different buffer from the one the latest
    // draws read. A mesh with a single buffer stays at 0.
    if (IsDynamic() && m_VertexBuffers[1] != 0)
        m_CurrentBuffer = (m_CurrentBuffer + 1) % 3;
    else
        m_CurrentBuffer = 0;
    const StreamInfo& info = GetCopyStream(int(stream));
    const int size = info.stride * GetVertexCount();
    // True when this stream is all the vertex data: 100 vertices of stride 32 at offset 0 are
    // whole if the used size is 3200. Plain MapBuffer cannot map a part, so it is used only then;
    // MapBufferRange also serves one stream among several.
    const bool whole = info.offset == 0 && size == GetUsedSize();
    const GpuCaps& caps = GetGpuCaps();
    const bool range = caps.hasMapbufferRange && gGL.MapBufferRange != nullptr;
    const bool map = whole && caps.hasMapbuffer && gGL.MapBuffer != nullptr;
    if (m_VerticesInGL && m_VertexBuffers[m_CurrentBuffer] != 0 && (range || map))
    {
        gGL.BindBuffer(GL_ARRAY_BUFFER, m_VertexBuffers[m_CurrentBuffer]);
        uint8_t* pointer = nullptr;
        // The invalidate flags let the driver discard the old bytes instead of waiting for the
        // GPU. What the caller leaves unwritten is undefined, so it must fill the entire mapped
        // range.
        if (range)
            pointer = static_cast<uint8_t*>(gGL.MapBufferRange(
                GL_ARRAY_BUFFER, info.offset, size,
                GL_MAP_WRITE_BIT | (whole ? GL_MAP_INVALIDATE_BUFFER_BIT : GL_MAP_INVALIDATE_RANGE_BIT)));
        else
        {
            pointer = static_cast<uint8_t*>(gGL.MapBuffer(GL_ARRAY_BUFFER, GL_WRITE_ONLY_OES));
            if (pointer != nullptr)
                pointer += info.offset;
        }
        if (pointer == nullptr)
            return false;
        outData.buffer = pointer;
        outData.channelMask = info.channelMask;
        outData.stride = info.stride;
        outData.vertexCount = GetVertexCount();
        // The writes go straight to GL, so the CPU copy would be out of date. Without it,
        // RecreateBuffers has no vertices to upload for this mesh.
        UnloadCopy();
        m_IsStreamMapped[stream] = true;
        // Set for the MapBuffer path only; UnmapVertexStream recognises the range path by testing
        // the caps again.
        m_WholeBufferMapped = !range;
        return true;
    }
    // Without a direct mapping the base class handles the request, and UnmapVertexStream uploads
    // the CPU copy if the vertices live in GL.
    return BufferedVBO::MapVertexStream(outData, stream);
}

void GLES2VBO::UnmapVertexStream(unsigned stream)
{
    if (stream >= kMaxVertexStreams)
        return;
    m_IsStreamMapped[stream] = false;
    if (m_VerticesInGL && m_VertexBuffers[m_CurrentBuffer] != 0)
    {
        gGL.BindBuffer(GL_ARRAY_BUFFER, m_VertexBuffers[m_CurrentBuffer]);
        // This test has to agree with the choice made in MapVertexStream, or a mapped buffer would
        // stay mapped and could not be drawn from. The other branch sends the edited copy to the
        // current buffer only.
        if ((GetGpuCaps().hasMapbufferRange && gGL.MapBufferRange != nullptr) || m_WholeBufferMapped)
            gGL.UnmapBuffer(GL_ARRAY_BUFFER);
        else if (GetCopy() != nullptr)
            FillBuffer(m_VertexBuffers[m_CurrentBuffer], false);
        gGL.BindBuffer(GL_ARRAY_BUFFER, 0);
    }
    m_WholeBufferMapped = false;
}

// The caller binds the element array buffer first: indices is a byte offset if one is bound and a
// client pointer if buffer 0 is.
void GLES2VBO::Draw(const ChannelBindings& channels, const void* indices, int indexCount, GLenum mode,
                    int primitives, int vertexCount, int primitiveKind)
{
    const uint8_t* addresses[kShaderChannelCount];
    int strides[kShaderChannelCount], formats[kShaderChannelCount], dimensions[kShaderChannelCount];
    uint32_t present = 0;
    if (m_VerticesInGL)
    {
        uint32_t offsets[kShaderChannelCount];
        GetChannelOffsets(offsets, strides);
        // With a vertex buffer bound, GL reads the pointer argument as a byte offset, hence the
        // cast.
        for (int c = 0; c < kShaderChannelCount; ++c)
            addresses[c] = reinterpret_cast<const uint8_t*>(uintptr_t(offsets[c]));
    }
    else
        GetChannelPointers(addresses, strides);
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        // The channel layout is also read for static meshes whose vertex copy is gone, so it has
        // to outlive UnloadCopy.
        const ChannelInfo& info = m_CopyChannels[c];
        formats[c] = info.format;
        dimensions[c] = info.dimension;
        if (info.IsValid())
            present |= 1u << c;
    }
    // Vertex colour counts as an input only if the assignment routes it to the colour target and
    // the mesh has the channel.
    m_Device.SetDrawInput(channels.GetSourceForTarget(kVertexCompColor) == kShaderChannelColor &&
                              (present & (1u << kShaderChannelColor)),
                          primitiveKind);
    // Must come before SetVertexAttributesGLES, since each attribute pointer keeps the buffer
    // bound at that moment.
    gGL.BindBuffer(GL_ARRAY_BUFFER, m_VerticesInGL ? m_VertexBuffers[m_CurrentBuffer] : 0);
    uint32_t positionTexGen = 0, normalTexGen = 0;
    GetTexGenUnitsGLES(m_Device, channels, positionTexGen, normalTexGen);
    SetVertexAttributesGLES(channels, addresses, strides, formats, dimensions, present, positionTexGen,
                            normalTexGen);
    m_Device.PrepareDraw(0);
    // Measures the CPU time spent issuing the call, not the time the GPU takes to draw.
    const int64_t start = Ticks();
    gGL.DrawElements(mode, indexCount, GL_UNSIGNED_SHORT, indices);
    GfxDeviceStats& stats = m_Device.GetFrameStats();
    stats.AddDrawCall(primitives, vertexCount);
    stats.GetDrawStats().drawTicks += Ticks() - start;
}

void GLES2VBO::DrawVBO(const ChannelBindings& channels, uint32_t firstIndexByte, uint32_t indexCount,
                       GfxPrimitiveType topology, uint32_t firstVertex, uint32_t vertexCount)
{
    // The byte offset is halved to count indices: offset 12 with 6 indices needs 12 in the mesh,
    // so with 10 nothing is drawn.
    if (indexCount == 0 || m_Indices == nullptr || firstIndexByte / 2 + indexCount > uint32_t(m_IndexCount))
        return;
    if (topology == kPrimitiveQuads)
    {
        // Incomplete quads are dropped: 10 indices give 2 quads, drawn as 12 indices and 4
        // triangles.
        const int quads = int(indexCount / 4);
        const size_t bytes = size_t(quads) * 6 * sizeof(uint16_t);
        // The two extra bytes keep the allocation above zero when there is no complete quad.
        uint16_t* triangles = static_cast<uint16_t*>(ARDYN_MALLOC(kMemGeometry, bytes + 2));
        ConvertQuadsToTriangles(triangles, bytes, m_Indices + firstIndexByte / 2, quads);
        gGL.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        Draw(channels, triangles, quads * 6, GL_TRIANGLES, quads * 2, int(vertexCount), 0);
        // GL has read client-memory indices by the time DrawElements returns, so the block can go
        // at once.
        ARDYN_FREE(kMemGeometry, triangles);
        return;
    }
    static const GLenum kModes[6] = {GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLES,
                                     GL_LINES,     GL_LINE_STRIP,     GL_POINTS};
    // A topology beyond the table is drawn as triangles.
    const int kind = int(topology) < 6 ? int(topology) : 0;
    const void* indices = nullptr;
    // The same byte offset serves both cases, as an offset into the GL buffer or added to the CPU
    // indices.
    if (m_IndicesInGL && m_IndexBuffer != 0)
    {
        gGL.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_IndexBuffer);
        indices = reinterpret_cast<const void*>(uintptr_t(firstIndexByte));
    }
    else
    {
        gGL.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        indices = reinterpret_cast<const uint8_t*>(m_Indices) + firstIndexByte;
    }
    // The deprecated strip type is reported as kind 1, the number DrawChunk uses for its strips.
    Draw(channels, indices, int(indexCount), kModes[kind], GetPrimitiveCount(int(indexCount), kind),
         int(vertexCount), kind == kPrimitiveTriangleStripDeprecated ? 1 : kind);
}

// Draws this mesh's vertices with indices the caller supplies, leaving the mesh's own index data
// untouched. Unlike DrawVBO it neither checks the index range nor converts quads, so the caller
// must pass indices that are valid for these vertices and stay readable during the call.
void GLES2VBO::DrawCustomIndexed(const ChannelBindings& channels, const uint16_t* indices, uint32_t indexCount,
                                 GfxPrimitiveType topology, uint32_t vertexRangeBegin, uint32_t vertexRangeEnd,
                                 uint32_t drawVertexCount)
{
    static const GLenum kModes[6] = {GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLES,
                                     GL_LINES,     GL_LINE_STRIP,     GL_POINTS};
    const int kind = int(topology) < 6 ? int(topology) : 0;
    // Buffer 0 makes GL read the caller's array directly.
    gGL.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    Draw(channels, indices, int(indexCount), kModes[kind], GetPrimitiveCount(int(indexCount), kind),
         int(drawVertexCount), kind == kPrimitiveTriangleStripDeprecated ? 1 : kind);
}

/*
 * Lends callers memory for one chunk of transient geometry at a time, then draws it and gives its
 * buffers up. The expected order is GetChunk, writing through the returned pointers, ReleaseChunk
 * with the counts really written, then DrawChunk. Vertices and indices choose separately between a
 * mapped pooled buffer and client memory, and client data may still move into a pooled buffer at
 * release. DrawChunk describes the packed vertices as channel sources, builds an attribute layout
 * from them and issues the GL call that fits the mode. The client blocks and the quad pattern
 * persist between chunks, while pooled buffers are held for one chunk only.
 */
#include "Runtime/GfxDevice/GLES30/DynamicGLES3VBO.h"

#include <algorithm>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/ChannelBindings.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES/QuadIndexPatternGLES.h"
#include "Runtime/GfxDevice/GLES30/AttributeLayoutGLES30.h"
#include "Runtime/GfxDevice/GLES30/DataBufferGLES30.h"
#include "Runtime/GfxDevice/GpuCaps.h"

namespace
{
// Rounds up to a multiple of 64: 0 stays 0, 1 becomes 64 and 65 becomes 128.
uint32_t RoundUp64(uint32_t bytes)
{
    return (bytes + 63u) & ~63u;
}

// Client memory only grows; what it held before is not kept.
template <typename T> T* Grow(T* block, size_t& capacity, size_t needed)
{
    // Capacity and need are in bytes, whatever T is. The minimum of 64 means that even an empty
    // request gets a real block.
    needed = std::max<size_t>(needed, 64);
    if (needed <= capacity)
        return block;
    ARDYN_FREE(kMemDynamicGeometry, block);
    capacity = needed;
    return static_cast<T*>(ARDYN_MALLOC_ALIGNED(kMemDynamicGeometry, needed, 32));
}

// Strips without indices and quads ignore the caller's indices; quads use the generated pattern
// instead.
bool IsIndexed(DynamicVBOMode mode)
{
    return mode != kDrawTriangleStrip && mode != kDrawQuads;
}

// Invalidating lets the driver drop the recycled buffer's old contents instead of preserving them.
// With explicit flushing, written bytes count only once FinishPooled has flushed them.
const GLbitfield kChunkMapAccess =
    GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT | GL_MAP_FLUSH_EXPLICIT_BIT;

// A pooled buffer of the kind mapped for writing bytes; null (and no
// buffer) when the driver refuses the mapping, so the chunk stays in client
// memory.
void* MapPooled(uint32_t bytes, int kind, DataBufferGLES30*& buffer, uint32_t& mappedBytes)
{
    buffer = GetDataBufferPoolGLES30().Get(int(bytes), kind);
    void* pointer = buffer->Map(0, int(bytes), kChunkMapAccess);
    if (pointer != nullptr)
    {
        mappedBytes = bytes;
        return pointer;
    }
    buffer->Release();
    buffer = nullptr;
    return nullptr;
}

// The written bytes reach the GL buffer: a mapping is flushed and ended;
// data written to client memory from the threshold on is uploaded into a
// pooled buffer.
void FinishPooled(uint32_t bytes, int kind, const void* client, DataBufferGLES30*& buffer,
                  uint32_t& mappedBytes)
{
    // A nonzero byte count is the mark of a live mapping, so it is cleared as soon as the buffer
    // is unmapped.
    if (mappedBytes != 0)
    {
        buffer->FlushMappedRange(0, int(std::min(RoundUp64(bytes), mappedBytes)));
        buffer->Unmap();
        mappedBytes = 0;
    }
    else if (bytes >= DynamicGLES3VBO::kBufferThreshold && client != nullptr)
    {
        buffer = GetDataBufferPoolGLES30().Get(int(bytes), kind);
        buffer->Upload(0, int(bytes), client);
    }
}
} // namespace

DynamicGLES3VBO::DynamicGLES3VBO(GfxDeviceGLES& device) : m_Device(device) {}

DynamicGLES3VBO::~DynamicGLES3VBO()
{
    ReleaseBuffers();
    if (m_QuadIndexBuffer != nullptr)
        m_QuadIndexBuffer->Release();
    ARDYN_FREE(kMemDynamicGeometry, m_Vertices);
    ARDYN_FREE(kMemDynamicGeometry, m_Indices);
    ARDYN_FREE(kMemDynamicGeometry, m_QuadPattern);
}

// Ends any open mapping before the buffers return to the pool, since the next user may map or
// upload to them. Clearing the pointers makes a second call harmless.
void DynamicGLES3VBO::ReleaseBuffers()
{
    // A chunk that is got again before it was released is given up.
    if (m_VertexBuffer != nullptr && m_MappedVertexBytes != 0)
        m_VertexBuffer->Unmap();
    if (m_IndexBuffer != nullptr && m_MappedIndexBytes != 0)
        m_IndexBuffer->Unmap();
    m_MappedVertexBytes = m_MappedIndexBytes = 0;
    for (DataBufferGLES30** buffer : {&m_VertexBuffer, &m_IndexBuffer, &m_QuadIndexBuffer})
        if (*buffer != nullptr)
        {
            (*buffer)->Release();
            *buffer = nullptr;
        }
}

// The lent pointers are for writing until ReleaseChunk; a further GetChunk ends their mappings or
// may reallocate the client blocks. Counts start at zero, so nothing can be drawn before
// ReleaseChunk reports what was written.
bool DynamicGLES3VBO::GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices,
                               DynamicVBOMode mode, void** outVertices, void** outIndices)
{
    ReleaseBuffers();
    m_LendsChunk = true;
    m_Mode = mode;
    m_LastChunkShaderChannelMask = channelMask;
    m_LastChunkStride = uint32_t(GetChannelMaskStride(channelMask));
    m_LastChunkVertices = m_LastChunkIndices = 0;
    // With a stride of 24, 100 vertices need 2400 bytes and reserve 2432. Indices are 16-bit,
    // hence two bytes each.
    const uint32_t vertexBytes = RoundUp64(m_LastChunkStride * maxVertices);
    const uint32_t indexBytes = RoundUp64(maxIndices * 2);

    // Small chunks need no buffer object; Adreno GPUs (and devices without
    // mapping) upload from client memory at release instead of mapping.
    const GpuCaps& caps = GetGpuCaps();
    const bool mapping = caps.useMapBufferRangeForVertexBuffers && !caps.adrenoDynamicBufferPath;
    void* vertices = nullptr;
    if (mapping && vertexBytes >= kBufferThreshold)
        vertices = MapPooled(vertexBytes, kDataBufferDynamicVertex, m_VertexBuffer, m_MappedVertexBytes);
    // Covers small chunks, devices that do not map here and a refused mapping alike.
    if (vertices == nullptr)
        vertices = m_Vertices = Grow(m_Vertices, m_VertexCapacity, vertexBytes);
    void* indices = nullptr;
    if (indexBytes != 0 && mapping && indexBytes >= kBufferThreshold)
        indices = MapPooled(indexBytes, kDataBufferDynamicIndex, m_IndexBuffer, m_MappedIndexBytes);
    // With no indices requested, the pointer handed out stays null.
    if (indexBytes != 0 && indices == nullptr)
        indices = m_Indices = Grow(m_Indices, m_IndexCapacity, indexBytes);
    *outVertices = vertices;
    if (outIndices != nullptr)
        *outIndices = indices;
    return true;
}

void DynamicGLES3VBO::ReleaseChunk(uint32_t actualVertices, uint32_t actualIndices)
{
    // From here on DrawChunk accepts the chunk. The actual counts replace the reserved maximum, so
    // only written data is flushed, uploaded and drawn.
    m_LendsChunk = false;
    m_LastChunkVertices = actualVertices;
    m_LastChunkIndices = actualIndices;
    FinishPooled(actualVertices * m_LastChunkStride, kDataBufferDynamicVertex, m_Vertices, m_VertexBuffer,
                 m_MappedVertexBytes);
    FinishPooled(actualIndices * 2, kDataBufferDynamicIndex, m_Indices, m_IndexBuffer, m_MappedIndexBytes);
}

// Zeroing the counts makes a repeated DrawChunk find an empty chunk instead of drawing from
// buffers already given back.
void DynamicGLES3VBO::EndChunk()
{
    ReleaseBuffers();
    m_LastChunkVertices = m_LastChunkIndices = 0;
}

void DynamicGLES3VBO::DrawChunk(const ChannelBindings& channels)
{
    const int vertices = int(m_LastChunkVertices), indices = int(m_LastChunkIndices);
    // An empty chunk (quads: not one whole quad), or a chunk still being
    // written, draws nothing.
    const bool empty =
        m_Mode == kDrawQuads ? vertices < 4 : vertices == 0 || (IsIndexed(m_Mode) && indices == 0);
    // An empty chunk is given up here, but one still lent keeps its buffers because the caller is
    // writing into them.
    if (m_LendsChunk || empty)
    {
        if (!m_LendsChunk)
            EndChunk();
        return;
    }

    // The channels lie packed in channel order in every vertex.
    ChannelSourceGLES30 sources[kShaderChannelCount];
    // With a GL buffer this is a byte offset starting at 0; in client memory it is a real address,
    // paired with buffer name 0.
    uintptr_t offset = m_VertexBuffer != nullptr ? 0 : reinterpret_cast<uintptr_t>(m_Vertices);
    const GLuint vertexBuffer = m_VertexBuffer != nullptr ? m_VertexBuffer->GetName() : 0;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        // A channel that is absent takes no room, so the offset moves on only past channels in the
        // mask.
        if (!(m_LastChunkShaderChannelMask & (1u << channel)))
            continue;
        ChannelSourceGLES30& source = sources[channel];
        source.present = true;
        source.buffer = vertexBuffer;
        source.offset = offset;
        source.format = uint8_t(GetDefaultChannelFormat(channel));
        // Colors are four bytes packed into one value, so they count as 4 components whatever the
        // default dimension says.
        source.components =
            uint8_t(source.format == kChannelFormatColor ? 4 : GetDefaultChannelDimension(channel));
        source.stride = uint16_t(m_LastChunkStride);
        offset += uintptr_t(GetDefaultChannelByteSize(channel));
    }
    const AttributeLayoutGLES30 layout = BuildAttributeLayoutGLES30(channels, sources, m_Device);

    if (m_Mode == kDrawQuads)
    {
        const int quads = vertices / 4;
        // The pattern only grows. After a draw of 10 quads, a draw of 4 reuses the block and
        // uploads just its first 48 bytes.
        if (quads > m_QuadPatternQuads)
        {
            ARDYN_FREE(kMemDynamicGeometry, m_QuadPattern);
            m_QuadPattern = static_cast<uint16_t*>(
                ARDYN_MALLOC(kMemDynamicGeometry, size_t(quads) * 6 * sizeof(uint16_t)));
            FillQuadIndexPatternGLES(m_QuadPattern, quads);
            m_QuadPatternQuads = quads;
        }
        // Six 16-bit indices make 12 bytes per quad. This kind uploads through GL_ARRAY_BUFFER; GL
        // lets the same buffer be bound as the element array below.
        m_QuadIndexBuffer = GetDataBufferPoolGLES30().Get(quads * 12, kDataBufferStaticVertex);
        m_QuadIndexBuffer->Upload(0, quads * 12, m_QuadPattern);
    }

    const int kind = m_Mode == kDrawTriangleStrip || m_Mode == kDrawIndexedTriangleStrip
                         ? kPrimitiveTriangleStripDeprecated
                     : m_Mode == kDrawIndexedLines  ? kPrimitiveLines
                     : m_Mode == kDrawIndexedPoints ? kPrimitivePoints
                                                    : kPrimitiveTriangles;
    // True only when the color input is fed by the color channel and this chunk actually contains
    // that channel.
    const bool colors = channels.GetSourceForTarget(kVertexCompColor) == kShaderChannelColor &&
                        (m_LastChunkShaderChannelMask & (1u << kShaderChannelColor));
    m_Device.SetDrawInput(colors, kind);
    m_Device.PrepareDraw(0);
    ApplyAttributeLayoutGLES30(layout);

    // Indices come from the quad pattern, the chunk's buffer or client memory.
    const DataBufferGLES30* elements = m_Mode == kDrawQuads ? m_QuadIndexBuffer : m_IndexBuffer;
    // With an element buffer bound, GL reads the pointer argument as a byte offset, so null means
    // its start; with none bound it is the client address.
    const void* indexSource = elements == nullptr ? m_Indices : nullptr;
    gGL.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, elements != nullptr ? elements->GetName() : 0);
    int triangles = 0;
    switch (m_Mode)
    {
    case kDrawTriangleStrip:
        gGL.DrawArrays(GL_TRIANGLE_STRIP, 0, vertices);
        triangles = std::max(vertices - 2, 0);
        break;
    case kDrawQuads:
        // Leftover vertices are dropped: 10 vertices give 10 / 4 * 6 = 12 indices, two whole
        // quads.
        gGL.DrawElements(GL_TRIANGLES, vertices / 4 * 6, GL_UNSIGNED_SHORT, nullptr);
        triangles = vertices / 2;
        break;
    case kDrawIndexedTriangleStrip:
        gGL.DrawElements(GL_TRIANGLE_STRIP, indices, GL_UNSIGNED_SHORT, indexSource);
        triangles = indices < 3 ? 0 : indices - 2;
        break;
    case kDrawIndexedLines:
        gGL.DrawElements(GL_LINES, indices, GL_UNSIGNED_SHORT, indexSource);
        // The statistics count a line as two triangles, which equals its two indices: 6 indices
        // are 3 lines, counted as 6. A point counts as two as well.
        triangles = indices;
        break;
    case kDrawIndexedPoints:
        gGL.DrawElements(GL_POINTS, indices, GL_UNSIGNED_SHORT, indexSource);
        triangles = 2 * indices;
        break;
    default:
        gGL.DrawElements(GL_TRIANGLES, indices, GL_UNSIGNED_SHORT, indexSource);
        triangles = indices / 3;
        break;
    }
    // A buffer left bound here would make a later draw take its client index address for an
    // offset.
    gGL.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    // The stamp must come before EndChunk: Put checks it, and with an old frame number the buffers
    // could be handed out again while the GPU still reads them.
    for (DataBufferGLES30* buffer : {m_VertexBuffer, m_IndexBuffer, m_QuadIndexBuffer})
        if (buffer != nullptr)
            buffer->RecordRender();
    m_Device.GetFrameStats().AddDrawCall(triangles, vertices);
    EndChunk();
}

// Zeroing the name first keeps the destructor from deleting a GL name that the new context may
// have given to another buffer.
void DynamicGLES3VBO::ForgetBuffer(DataBufferGLES30*& buffer)
{
    if (buffer == nullptr)
        return;
    buffer->ForgetName();
    ARDYN_DELETE(buffer, kMemGfxDevice);
    buffer = nullptr;
}

void DynamicGLES3VBO::Recreate()
{
    // The names died with the old context: nothing goes back to the pool.
    ForgetBuffer(m_VertexBuffer);
    ForgetBuffer(m_IndexBuffer);
    ForgetBuffer(m_QuadIndexBuffer);
    // The mappings went with the old context, so the counts are cleared without unmapping. A chunk
    // being written is abandoned, while the client blocks and the quad pattern remain usable.
    m_MappedVertexBytes = m_MappedIndexBytes = 0;
    m_LendsChunk = false;
    m_LastChunkVertices = m_LastChunkIndices = 0;
}

/*
 * Lends scratch memory for geometry and draws it from there. The calls go GetChunk, ReleaseChunk,
 * DrawChunk: the first stores mode, channel mask and stride, the second turns them into channel
 * addresses, and the third feeds those to the attribute code. A released chunk can be drawn
 * several times, but the next GetChunk may overwrite or free its memory. Vertices are read from
 * client memory, as are the indices, except for quads, whose index buffer is built on the first
 * quad draw.
 */
#include "Runtime/GfxDevice/GLES20/DynamicGLES2VBO.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/ChannelBindings.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/QuadIndexPatternGLES.h"
#include "Runtime/GfxDevice/GLES/VertexAttributesGLES.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuCaps.h"

namespace
{
// Rounds up to a multiple of 1024: 1 gives 1024, 1024 stays, 1025 gives 2048.
size_t RoundUp1024(size_t bytes)
{
    return (bytes + 1023) & ~size_t(1023);
}
} // namespace

DynamicGLES2VBO::DynamicGLES2VBO(GfxDevice& device) : m_Device(device)
{
    // The first block is 8096 bytes, so a request of 8000, rounded to 8192, already replaces it.
    // The index block holds 2048 indices.
    Grow(m_VertexScratch, m_VertexScratchSize, 8096);
    Grow(m_IndexScratch, m_IndexScratchSize, 4096);
}

DynamicGLES2VBO::~DynamicGLES2VBO()
{
    ARDYN_FREE(kMemDynamicGeometry, m_VertexScratch);
    ARDYN_FREE(kMemDynamicGeometry, m_IndexScratch);
    // The entry point is tested because it can be null when no GL functions are loaded.
    if (m_QuadIndexBuffer != 0 && gGL.DeleteBuffers != nullptr)
        gGL.DeleteBuffers(1, &m_QuadIndexBuffer);
}

// Frees the old block before allocating and copies nothing, so growing loses the contents and
// invalidates pointers into the block, including the channel addresses of the previous chunk.
void DynamicGLES2VBO::Grow(uint8_t*& block, size_t& size, size_t needed)
{
    if (needed <= size)
        return;
    ARDYN_FREE(kMemDynamicGeometry, block);
    block = static_cast<uint8_t*>(ARDYN_MALLOC_ALIGNED(kMemDynamicGeometry, needed, 32));
    size = needed;
}

bool DynamicGLES2VBO::GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices,
                               DynamicVBOMode mode, void** outVertices, void** outIndices)
{
    m_LendsChunk = true;
    m_Mode = mode;
    m_LastChunkShaderChannelMask = channelMask;
    m_LastChunkStride = uint32_t(GetChannelMaskStride(channelMask));
    // A maximum of zero still reserves room for 8 vertices.
    const uint32_t vertices = maxVertices != 0 ? maxVertices : 8;
    // For example, 100 vertices of 24 bytes are 2400, rounded to 3072, which fits the initial
    // block.
    Grow(m_VertexScratch, m_VertexScratchSize, RoundUp1024(size_t(m_LastChunkStride) * vertices));
    *outVertices = m_VertexScratch;
    const bool indexed = mode != kDrawTriangleStrip && mode != kDrawQuads;
    // Callers see null indices for strips, for quads and when they ask for no indices.
    if (outIndices != nullptr)
        *outIndices = nullptr;
    if (indexed && maxIndices != 0)
    {
        Grow(m_IndexScratch, m_IndexScratchSize, RoundUp1024(size_t(maxIndices) * 2));
        if (outIndices != nullptr)
            *outIndices = m_IndexScratch;
    }
    return true;
}

void DynamicGLES2VBO::ReleaseChunk(uint32_t actualVertices, uint32_t actualIndices)
{
    m_LendsChunk = false;
    m_LastChunkVertices = actualVertices;
    m_LastChunkIndices = actualIndices;
    const bool indexed = m_Mode != kDrawTriangleStrip && m_Mode != kDrawQuads;
    // An indexed chunk with vertices but no indices counts as empty as well.
    const bool empty = actualVertices == 0 || (indexed && actualIndices == 0);
    // Channels are interleaved in channel order and absent ones take no space. With channels 0 and
    // 2 in the mask and 12 bytes for channel 0, channel 2 starts at byte 12 and channel 1 stays
    // null.
    uint32_t offset = 0;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        if (!empty && (m_LastChunkShaderChannelMask & (1u << channel)))
        {
            m_ChannelAddresses[channel] = m_VertexScratch + offset;
            offset += GetDefaultChannelByteSize(channel);
        }
        else
            m_ChannelAddresses[channel] = nullptr;
    }
    // DrawChunk tests the vertex count alone, so it must be zero for every empty chunk.
    if (empty)
        m_LastChunkVertices = m_LastChunkIndices = 0;
}

void DynamicGLES2VBO::DrawChunk(const ChannelBindings& channels)
{
    if (m_LastChunkVertices == 0)
        return;
    // These numbers match the positions in the mode tables of GLES2VBO: 0 triangles, 1 strip, 3
    // lines, 5 points. Quads count as triangles.
    const int kind = m_Mode == kDrawTriangleStrip || m_Mode == kDrawIndexedTriangleStrip ? 1
                     : m_Mode == kDrawIndexedLines                                       ? 3
                     : m_Mode == kDrawIndexedPoints                                      ? 5
                                                                                         : 0;
    m_Device.SetDrawInput(channels.GetSourceForTarget(kVertexCompColor) == kShaderChannelColor, kind);
    m_Device.PrepareDraw(0);
    int strides[kShaderChannelCount], formats[kShaderChannelCount], dimensions[kShaderChannelCount];
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        strides[channel] = int(m_LastChunkStride);
        formats[channel] = GetDefaultChannelFormat(channel);
        dimensions[channel] = GetDefaultChannelDimension(channel);
    }
    // With buffer 0 bound GL takes the attribute addresses as client pointers; with any other
    // buffer it would read them as offsets.
    gGL.BindBuffer(GL_ARRAY_BUFFER, 0);
    uint32_t present = 0;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
        if (m_ChannelAddresses[channel] != nullptr)
            present |= 1u << channel;
    uint32_t positionTexGen = 0, normalTexGen = 0;
    GetTexGenUnitsGLES(m_Device, channels, positionTexGen, normalTexGen);
    SetVertexAttributesGLES(channels, m_ChannelAddresses, strides, formats, dimensions, present, positionTexGen,
                            normalTexGen);

    const int vertices = int(m_LastChunkVertices), indices = int(m_LastChunkIndices);
    int primitives = 0;
    switch (m_Mode)
    {
    case kDrawTriangleStrip:
        gGL.DrawArrays(GL_TRIANGLE_STRIP, 0, vertices);
        // Each vertex after the first two adds a triangle, so 5 vertices make 3.
        primitives = vertices - 2;
        break;
    case kDrawQuads:
    {
        // Built on the first quad draw, and again after Recreate has zeroed the name. The 16380
        // quads address 65520 vertices, which 16-bit indices can still reach.
        if (m_QuadIndexBuffer == 0)
        {
            uint16_t* pattern = static_cast<uint16_t*>(
                ARDYN_MALLOC(kMemDynamicGeometry, size_t(kQuadCount) * 6 * sizeof(uint16_t)));
            FillQuadIndexPatternGLES(pattern, kQuadCount);
            gGL.GenBuffers(1, &m_QuadIndexBuffer);
            gGL.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_QuadIndexBuffer);
            // Six indices of two bytes make 12 bytes a quad.
            gGL.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(kQuadCount) * 12, pattern, GL_STATIC_DRAW);
            ARDYN_FREE(kMemDynamicGeometry, pattern);
        }
        gGL.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_QuadIndexBuffer);
        // Four vertices give six indices: 8 vertices draw 12 indices, which is 4 triangles.
        gGL.DrawElements(GL_TRIANGLES, vertices / 2 * 3, GL_UNSIGNED_SHORT, nullptr);
        // A pattern buffer left bound would make a later client-memory index pointer count as an
        // offset into it.
        gGL.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        primitives = vertices / 2;
        break;
    }
    default:
    {
        // Covers the indexed modes, starting from a triangle list: 12 indices count as 4
        // triangles, 10 as a strip, 6 as lines or 12 as points.
        GLenum mode = GL_TRIANGLES;
        primitives = indices / 3;
        if (m_Mode == kDrawIndexedTriangleStrip)
            mode = GL_TRIANGLE_STRIP, primitives = indices - 2;
        else if (m_Mode == kDrawIndexedLines)
            mode = GL_LINES, primitives = indices / 2;
        else if (m_Mode == kDrawIndexedPoints)
            mode = GL_POINTS, primitives = indices;
        gGL.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        gGL.DrawElements(mode, indices, GL_UNSIGNED_SHORT, m_IndexScratch);
        break;
    }
    }
    m_Device.GetFrameStats().AddDrawCall(primitives, vertices);
}

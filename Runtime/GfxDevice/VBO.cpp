/*
 * Keeps a CPU copy of chosen vertex streams in one aligned block and tells where each channel lies
 * in it. CopyVertexData picks streams by their mode and lays them out afresh, and the mapping and
 * channel queries then read that layout. Pointers they give out hold only until the block is
 * reallocated or unloaded.
 */
#include "Runtime/GfxDevice/VBO.h"

#include <cstring>

#include "Runtime/Core/MemoryManager.h"

VBO::VBO() = default;

VBO::~VBO()
{
    m_RegistryLink.Unlink();
}

BufferedVBO::~BufferedVBO()
{
    UnloadCopy();
}

void BufferedVBO::CopyVertexData(const VertexBufferData& data, const bool copyModes[3])
{
    std::memcpy(m_CopyChannels, data.channels, sizeof(m_CopyChannels));
    int size = 0;
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        const StreamInfo& source = data.streams[s];
        // Modes of 3 and above would index past copyModes, so they count as mode 0.
        const int mode = m_StreamModes[s] < 3 ? m_StreamModes[s] : 0;
        if (copyModes[mode] && source.channelMask != 0)
        {
            m_CopyStreams[s] = source;
            m_CopyStreams[s].offset = uint32_t(size);
            // Rounding up to 16 starts the next stream on a 16-byte boundary: stride 12 with 3
            // vertices is 36 bytes and takes 48.
            size += (source.stride * data.vertexCount + 15) & ~15;
        }
        else
            m_CopyStreams[s] = StreamInfo();
    }
    // Any change of size reallocates, a smaller one included. The extra 16 bytes keep
    // m_AllocatedSize nonzero even when no stream is chosen, as zero means there is no block.
    if (size + 16 != m_AllocatedSize)
    {
        UnloadCopy();
        m_Copy = static_cast<uint8_t*>(ARDYN_MALLOC_ALIGNED(kMemVertexData, size + 16, 32));
        m_AllocatedSize = size + 16;
    }
    // Set after the reallocation, because UnloadCopy zeroes it.
    m_UsedSize = size;
    m_VertexCount = data.vertexCount;
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        const StreamInfo& copy = m_CopyStreams[s];
        // Without source data the layout still stands, but no bytes are written to the block.
        if (copy.channelMask != 0 && data.buffer != nullptr)
            std::memcpy(m_Copy + copy.offset, data.buffer + data.streams[s].offset,
                        size_t(copy.stride) * data.vertexCount);
    }
}

void BufferedVBO::UnloadCopy()
{
    // The size, not the pointer, tells whether a block is held; resetting it lets the destructor
    // call this again after an earlier unload.
    if (m_AllocatedSize != 0)
        ARDYN_FREE(kMemVertexData, m_Copy);
    m_Copy = nullptr;
    m_AllocatedSize = 0;
    m_UsedSize = 0;
}

bool BufferedVBO::HasStreamWithMode(int mode) const
{
    for (int s = 0; s < kMaxVertexStreams; ++s)
        if (m_CopyStreams[s].channelMask != 0 && m_StreamModes[s] == mode)
            return true;
    return false;
}

bool BufferedVBO::MapVertexStream(VertexStreamData& outData, unsigned stream)
{
    if (m_StreamModes[stream] == kStreamModeNoAccess || m_Copy == nullptr)
        return false;
    const StreamInfo& info = m_CopyStreams[stream];
    outData.buffer = m_Copy + info.offset;
    outData.channelMask = info.channelMask;
    outData.stride = info.stride;
    outData.vertexCount = m_VertexCount;
    m_IsStreamMapped[stream] = true;
    return true;
}

void BufferedVBO::UnmapVertexStream(unsigned stream)
{
    m_IsStreamMapped[stream] = false;
}

const uint8_t* BufferedVBO::GetChannelPointer(int channel, int& outStride) const
{
    const ChannelInfo& info = m_CopyChannels[channel];
    if (!info.IsValid() || m_Copy == nullptr)
    {
        outStride = 0;
        return nullptr;
    }
    const StreamInfo& stream = m_CopyStreams[info.stream];
    outStride = stream.stride;
    return m_Copy + stream.offset + info.offset;
}

void BufferedVBO::GetChannelPointers(const uint8_t* outPointers[kShaderChannelCount],
                                     int outStrides[kShaderChannelCount]) const
{
    for (int c = 0; c < kShaderChannelCount; ++c)
        outPointers[c] = GetChannelPointer(c, outStrides[c]);
}

void BufferedVBO::GetChannelOffsets(uint32_t outOffsets[kShaderChannelCount],
                                    int outStrides[kShaderChannelCount]) const
{
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        const ChannelInfo& info = m_CopyChannels[c];
        if (!info.IsValid())
        {
            // A valid channel can also lie at offset 0, so the offset alone does not mark a
            // missing one.
            outOffsets[c] = 0;
            outStrides[c] = 0;
            continue;
        }
        const StreamInfo& stream = m_CopyStreams[info.stream];
        outOffsets[c] = stream.offset + info.offset;
        outStrides[c] = stream.stride;
    }
}

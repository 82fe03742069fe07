/*
 * Describes the default vertex format through two per-channel tables, and scans or converts raw
 * vertex and index memory for callers. Both tables are indexed by channel number, so their entries
 * must keep the order of ShaderChannel.
 */
#include "Runtime/GfxDevice/VertexLayout.h"

#include <cstring>

namespace
{
const int kByteSizes[kShaderChannelCount] = {12, 12, 4, 8, 8, 16};
const int kDimensions[kShaderChannelCount] = {3, 3, 1, 2, 2, 4};
} // namespace

int GetDefaultChannelByteSize(int channel)
{
    return kByteSizes[channel];
}

bool VertexColorsAreWhite(const VertexBufferData& data, uint32_t first, uint32_t count)
{
    const ChannelInfo& info = data.channels[kShaderChannelColor];
    if (!info.IsValid() || data.buffer == nullptr)
        return false;
    const StreamInfo& stream = data.streams[info.stream];
    // Stream start, then whole strides up to the first vertex, then the channel's place inside a
    // vertex. The caller must keep the range within the buffer; a count of 0 gives true.
    const uint8_t* source = data.buffer + stream.offset + size_t(first) * stream.stride + info.offset;
    for (uint32_t v = 0; v < count; ++v, source += stream.stride)
    {
        uint32_t color;
        // Copied out because the address need not be aligned for a 32-bit read.
        std::memcpy(&color, source, 4);
        if (color != 0xFFFFFFFFu)
            return false;
    }
    return true;
}

int GetDefaultChannelFormat(int channel)
{
    return channel == kShaderChannelColor ? kChannelFormatColor : kChannelFormatFloat;
}

int GetDefaultChannelDimension(int channel)
{
    return kDimensions[channel];
}

int GetChannelMaskStride(uint32_t channelMask)
{
    // Mask 5 (channels 0 and 2) gives 12 + 4 = 16.
    int stride = 0;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
        if (channelMask & (1u << channel))
            stride += kByteSizes[channel];
    return stride;
}

uint16_t* ConvertQuadsToTriangles(uint16_t* output, size_t capacityBytes, const uint16_t* quads,
                                  int quadCount)
{
    // A quad becomes six 16-bit indices, 12 bytes, so a capacity of 30 bytes holds two quads.
    const int fit = int(capacityBytes / 12);
    const int count = quadCount < fit ? quadCount : fit;
    for (int q = 0; q < count; ++q, quads += 4)
    {
        *output++ = quads[0];
        *output++ = quads[1];
        *output++ = quads[2];
        *output++ = quads[0];
        *output++ = quads[2];
        *output++ = quads[3];
    }
    return output;
}

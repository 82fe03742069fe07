#include "Runtime/GfxDevice/VertexLayout.h"

namespace
{
const int kByteSizes[kShaderChannelCount] = {12, 12, 4, 8, 8, 16};
const int kDimensions[kShaderChannelCount] = {3, 3, 1, 2, 2, 4};
} // namespace

int GetDefaultChannelByteSize(int channel)
{
    return kByteSizes[channel];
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
    int stride = 0;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
        if (channelMask & (1u << channel))
            stride += kByteSizes[channel];
    return stride;
}

uint16_t* ConvertQuadsToTriangles(uint16_t* output, size_t capacityBytes, const uint16_t* quads,
                                  int quadCount)
{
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

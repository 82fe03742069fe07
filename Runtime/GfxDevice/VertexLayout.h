#pragma once

#include <cstddef>
#include <cstdint>

// The six vertex channels, in their fixed order; a channel mask has bit n
// set when channel n is present.
enum ShaderChannel
{
    kShaderChannelVertex = 0,
    kShaderChannelNormal,
    kShaderChannelColor,
    kShaderChannelTexCoord0,
    kShaderChannelTexCoord1,
    kShaderChannelTangent,
    kShaderChannelCount
};

enum ChannelFormat
{
    kChannelFormatFloat = 0,
    kChannelFormatFloat16,
    kChannelFormatColor,
    kChannelFormatByte
};

enum
{
    kMaxVertexStreams = 4
};

struct ChannelInfo
{
    uint8_t stream = 0;
    uint8_t offset = 0;
    uint8_t format = 0;
    // 0: the channel is absent.
    uint8_t dimension = 0;

    bool IsValid() const { return dimension != 0; }
};

struct StreamInfo
{
    uint32_t channelMask = 0;
    uint32_t offset = 0;
    uint16_t frequency = 0;
    uint8_t stride = 0;
    uint8_t dividerOp = 0;
};
static_assert(sizeof(ChannelInfo) == 4 && sizeof(StreamInfo) == 12, "vertex layout records are packed");

// What a mesh hands to its vertex buffer.
struct VertexBufferData
{
    ChannelInfo channels[kShaderChannelCount];
    StreamInfo streams[kMaxVertexStreams];
    uint8_t* buffer = nullptr;
    int bufferSize = 0;
    int vertexCount = 0;
};

int GetDefaultChannelByteSize(int channel);
// True when every vertex of the range has the colour (255, 255, 255, 255);
// false without a colour channel.
bool VertexColorsAreWhite(const VertexBufferData& data, uint32_t first, uint32_t count);
int GetDefaultChannelFormat(int channel);
int GetDefaultChannelDimension(int channel);
// The packed stride of the channels in the mask, laid out in channel order.
int GetChannelMaskStride(uint32_t channelMask);

// Each quad (a, b, c, d) becomes (a, b, c, a, c, d), as many quads as fit in
// the capacity; the end of the written indices.
uint16_t* ConvertQuadsToTriangles(uint16_t* output, size_t capacityBytes, const uint16_t* quads,
                                  int quadCount);

/*
 * Checks how VertexData places channels in streams, resizes, converts between formats and goes
 * through the serialization transfers. Layout tests compare computed offsets, strides and sizes
 * with tables; FillPattern gives a mesh recognisable values so that resizes and round trips can be
 * compared afterwards. Conversion tests run CopyVertexChannels on the one-vertex buffers of
 * ConversionFixture, where untouched destination bytes still show their fill. The loading tests
 * write a hand-made StoredVertexData and read it back as a VertexDataAndTrailer, whose trailer
 * comes out right only if the reader consumed exactly the stored vertex data.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Core/dynamic_array.h"
#include "Runtime/Core/Math/Half.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Graphics/VertexData.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Tests/Support/EngineLogCapture.h"

namespace
{
const uint32_t kVData = 1u << kShaderChannelVertex;
const uint32_t kNData = 1u << kShaderChannelNormal;
const uint32_t kCData = 1u << kShaderChannelColor;
const uint32_t kT0Data = 1u << kShaderChannelTexCoord0;
const uint32_t kT1Data = 1u << kShaderChannelTexCoord1;
const uint32_t kTanData = 1u << kShaderChannelTangent;
// The six low bits, one for each channel named above.
const uint32_t kAllData = 63;

const char* const kUnsupported = "Unsupported conversion of vertex formats";

// Expected (stream, offset, format, dimension) of one channel.
struct ChannelExpectation
{
    int stream, offset, format, dimension;
};

struct StreamExpectation
{
    uint32_t mask, offset, stride;
};

struct LayoutCase
{
    const char* name;
    uint32_t mask;
    uint32_t vertexCount;
    const StreamLayout* streams;
    const ChannelFormatLayout* formats;
    // Both arrays are indexed by position: entry i describes channel i or stream i, and an absent
    // one is expected to be all zeros.
    ChannelExpectation channels[kShaderChannelCount];
    StreamExpectation streamRecords[kMaxVertexStreams];
    // The vertex size is the sum of the stream strides. The data size is the end of the last
    // stream, with no padding after it: three vertices in the split layout take 3 * 40 = 120
    // bytes, the next stream starts at the 16-byte multiple 128, and 3 * 20 more end at 188.
    uint32_t vertexSize;
    uint32_t dataSize;
};

TEST(VertexData, LayoutPlacesChannelsInStreams)
{
    const ChannelExpectation none = {0, 0, 0, 0};
    const StreamExpectation empty = {0, 0, 0};
    const LayoutCase cases[] = {
        {"mask 0", 0, 5, &StreamLayoutSingle, &ChannelLayoutFloat, {none, none, none, none, none, none},
         {empty, empty, empty, empty}, 0, 0},
        {"position and uv", kVData | kT0Data, 7, &StreamLayoutSingle, &ChannelLayoutFloat,
         {{0, 0, kChannelFormatFloat, 3}, none, none, {0, 12, kChannelFormatFloat, 2}, none, none},
         {{kVData | kT0Data, 0, 20}, empty, empty, empty}, 20, 140},
        {"split, all channels, 3 vertices", kAllData, 3, &StreamLayoutSplit, &ChannelLayoutFloat,
         {{0, 0, kChannelFormatFloat, 3}, {0, 12, kChannelFormatFloat, 3}, {1, 0, kChannelFormatColor, 1},
          {1, 4, kChannelFormatFloat, 2}, {1, 12, kChannelFormatFloat, 2}, {0, 24, kChannelFormatFloat, 4}},
         {{kVData | kNData | kTanData, 0, 40}, {kCData | kT0Data | kT1Data, 128, 20}, empty, empty}, 60, 188},
        {"single, all channels", kAllData, 2, &StreamLayoutSingle, &ChannelLayoutFloat,
         {{0, 0, kChannelFormatFloat, 3}, {0, 12, kChannelFormatFloat, 3}, {0, 24, kChannelFormatColor, 1},
          {0, 28, kChannelFormatFloat, 2}, {0, 36, kChannelFormatFloat, 2}, {0, 44, kChannelFormatFloat, 4}},
         {{kAllData, 0, 60}, empty, empty, empty}, 60, 120},
        {"half", kAllData, 2, &StreamLayoutSingle, &ChannelLayoutHalf,
         {{0, 0, kChannelFormatFloat, 3}, {0, 12, kChannelFormatFloat16, 4}, {0, 20, kChannelFormatColor, 1},
          {0, 24, kChannelFormatFloat16, 2}, {0, 28, kChannelFormatFloat16, 2}, {0, 32, kChannelFormatFloat16, 4}},
         {{kAllData, 0, 40}, empty, empty, empty}, 40, 80},
        {"byte, split", kVData | kNData | kCData, 5, &StreamLayoutSplit, &ChannelLayoutByte,
         {{0, 0, kChannelFormatFloat, 3}, {0, 12, kChannelFormatByte, 4}, {1, 0, kChannelFormatColor, 1}, none,
          none, none},
         {{kVData | kNData, 0, 16}, {kCData, 80, 4}, empty, empty}, 20, 100},
        {"split, colour only", kCData, 4, &StreamLayoutSplit, &ChannelLayoutFloat,
         {none, none, {1, 0, kChannelFormatColor, 1}, none, none, none},
         {empty, {kCData, 0, 4}, empty, empty}, 4, 16},
    };
    for (const LayoutCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        VertexData data;
        // ComputeLayout sets up the records and sizes only; no memory is allocated, which is why
        // the data pointer is still null below.
        data.ComputeLayout(c.mask, c.vertexCount, *c.streams, *c.formats);
        EXPECT_EQ(data.GetChannelMask(), c.mask);
        EXPECT_EQ(data.GetVertexCount(), c.vertexCount);
        EXPECT_EQ(data.GetVertexSize(), c.vertexSize);
        EXPECT_EQ(data.GetDataSize(), c.dataSize);
        EXPECT_EQ(data.GetDataPtr(), nullptr);
        for (int ch = 0; ch < kShaderChannelCount; ++ch)
        {
            SCOPED_TRACE(ch);
            const ChannelInfo& info = data.GetChannel(ch);
            EXPECT_EQ(info.stream, c.channels[ch].stream);
            EXPECT_EQ(info.offset, c.channels[ch].offset);
            EXPECT_EQ(info.format, c.channels[ch].format);
            EXPECT_EQ(info.dimension, c.channels[ch].dimension);
        }
        for (int s = 0; s < kMaxVertexStreams; ++s)
        {
            SCOPED_TRACE(s);
            EXPECT_EQ(data.GetStream(s).channelMask, c.streamRecords[s].mask);
            EXPECT_EQ(data.GetStream(s).offset, c.streamRecords[s].offset);
            EXPECT_EQ(data.GetStream(s).stride, c.streamRecords[s].stride);
            EXPECT_EQ(data.GetStream(s).frequency, 0);
            EXPECT_EQ(data.GetStream(s).dividerOp, 0);
        }
    }
}

TEST(VertexData, IteratorsAddressChannelsAndAbsentOnesAreNull)
{
    VertexData data;
    data.Resize(3, kAllData, StreamLayoutSplit, ChannelLayoutFloat);
    StrideIterator<Vector2f> uv = data.GetChannelIterator<Vector2f>(kShaderChannelTexCoord0);
    // Stream 1 starts at 128 and the texture coordinate follows the 4 bytes of colour there. The
    // end lies one stride per vertex further on, at 132 + 3 * 20.
    EXPECT_EQ(static_cast<uint8_t*>(uv.GetPointer()), data.GetDataPtr() + 128 + 4);
    EXPECT_EQ(uv.GetStride(), 20);
    EXPECT_EQ(static_cast<uint8_t*>(data.GetChannelEnd<Vector2f>(kShaderChannelTexCoord0).GetPointer()),
              data.GetDataPtr() + 132 + 60);

    VertexData positions;
    positions.Resize(3, kVData, StreamLayoutSingle, ChannelLayoutFloat);
    EXPECT_TRUE(positions.GetChannelIterator<Vector3f>(kShaderChannelNormal).IsNull());
    EXPECT_TRUE(positions.GetChannelEnd<Vector3f>(kShaderChannelNormal).IsNull());
    EXPECT_EQ(reinterpret_cast<uintptr_t>(positions.GetDataPtr()) % 32, 0u);
}

// Fills every present float, half or byte component with a value of the
// vertex and the component, so copies can be compared.
void FillPattern(VertexData& data)
{
    for (int ch = 0; ch < kShaderChannelCount; ++ch)
    {
        const ChannelInfo& info = data.GetChannel(ch);
        // An absent channel has a null iterator, so it must be skipped before any element is
        // addressed.
        if (info.dimension == 0)
            continue;
        // A byte iterator still steps by the stride of the stream, so it[v] is the first byte of
        // the element of vertex v whatever its format.
        StrideIterator<uint8_t> it = data.GetChannelIterator<uint8_t>(ch);
        for (uint32_t v = 0; v < data.GetVertexCount(); ++v)
        {
            uint8_t* element = &it[v];
            for (int i = 0; i < info.dimension; ++i)
            {
                if (info.format == kChannelFormatFloat)
                {
                    // Channel 3, vertex 3, component 1 gives 300 + 30 + 1 = 331. Up to ten
                    // vertices, each channel, vertex and component gets a value of its own, so a
                    // misplaced copy shows.
                    const float value = float(ch * 100 + int(v) * 10 + i);
                    std::memcpy(element + 4 * i, &value, 4);
                }
                else if (info.format == kChannelFormatColor)
                {
                    const uint8_t bytes[4] = {uint8_t(v), uint8_t(v + 1), uint8_t(v + 2), uint8_t(v + 3)};
                    std::memcpy(element, bytes, 4);
                }
                else if (info.format == kChannelFormatFloat16)
                {
                    // Exact halves from 1.0 (0x3c00) up: 1.25, 1.5, 1.75, 2, 2.5...
                    const uint16_t half = uint16_t(0x3c00 + (v * 4 + i) * 0x100);
                    // The values stay finite for up to 16 vertices; component 0 of vertex 16 would
                    // reach 0x7c00, which is infinity.
                    std::memcpy(element + 2 * i, &half, 2);
                }
                else
                    element[i] = uint8_t(v * 16 + i);
            }
        }
    }
}

float FloatAt(const VertexData& data, int channel, uint32_t vertex, int component)
{
    // Works only for a channel that is present and stored as floats; a half or byte channel has
    // smaller components than the step of 4 taken here.
    float value;
    std::memcpy(&value, &data.GetChannelIterator<uint8_t>(channel)[vertex] + 4 * component, 4);
    return value;
}

TEST(VertexData, ResizeKeepsTheChannelsThatStay)
{
    VertexData data;
    data.Resize(4, kVData | kT0Data, StreamLayoutSingle, ChannelLayoutFloat);
    FillPattern(data);

    // Growing an unchanged layout keeps the values in place.
    data.Resize(6, kVData | kT0Data, StreamLayoutSingle, ChannelLayoutFloat);
    EXPECT_EQ(data.GetVertexCount(), 6u);
    // The expected values follow from FillPattern: 0 * 100 + 3 * 10 + 2 for the position and 3 *
    // 100 + 3 * 10 + 1 for the texture coordinate.
    EXPECT_EQ(FloatAt(data, kShaderChannelVertex, 3, 2), 32.0f);
    EXPECT_EQ(FloatAt(data, kShaderChannelTexCoord0, 3, 1), 331.0f);

    // A new channel moves every stream; the old channels keep their values,
    // a dropped one goes.
    data.Resize(5, kVData | kNData, StreamLayoutSplit, ChannelLayoutFloat);
    EXPECT_EQ(data.GetChannelMask(), kVData | kNData);
    // The stride has gone from 20 to 24 and the count from 6 to 5, so the positions cannot be kept
    // by copying the old block as a whole.
    EXPECT_EQ(FloatAt(data, kShaderChannelVertex, 3, 2), 32.0f);
    EXPECT_EQ(FloatAt(data, kShaderChannelVertex, 0, 0), 0.0f);

    // Half channels convert into float ones.
    VertexData half;
    // The half normal has four components and the float one three, so the second resize changes
    // format and dimension together.
    half.Resize(2, kVData | kNData | kT0Data, StreamLayoutSingle, ChannelLayoutHalf);
    FillPattern(half);
    half.Resize(2, kVData | kNData | kT0Data, StreamLayoutSingle, ChannelLayoutFloat);
    EXPECT_TRUE(IsChannelLayoutCompatible(half, ChannelLayoutFloat));
    // Vertex 1, component 2 of the normal: 0x3c00 + 6 * 0x100 = 0x4200 = 3.
    EXPECT_EQ(FloatAt(half, kShaderChannelNormal, 1, 2), 3.0f);
    EXPECT_EQ(FloatAt(half, kShaderChannelTexCoord0, 0, 1), 1.25f);
}

// Bytes no channel fills (the gaps that align each stream, vertices a
// resize adds) are written to files and uploaded as they are, so they are
// zero even in memory the allocator hands out again.
TEST(VertexData, BytesNoChannelFillsAreZeroInReusedMemory)
{
    // Holds eight blocks of the size at once, fills them with 0xAB and only then frees them, so
    // the allocator has several dirty blocks to hand out. Freeing each one inside the first loop
    // could reuse the same block eight times.
    const auto dirtyBlocks = [](size_t size) {
        std::vector<void*> blocks;
        for (int i = 0; i < 8; ++i)
        {
            blocks.push_back(MallocWithLabel(size, 32, kMemVertexData, kAllocateOptionNone, __FILE__, __LINE__));
            std::memset(blocks.back(), 0xAB, size);
        }
        for (void* block : blocks)
            FreeWithLabel(block, kMemVertexData);
    };
    const auto expectZeroFrom = [](const VertexData& data, uint32_t from, const char* what) {
        for (uint32_t i = from; i < data.GetDataSize(); ++i)
            ASSERT_EQ(0, data.GetDataPtr()[i]) << what << ", byte " << i << " of " << data.GetDataSize();
    };
    // Three positions (36 bytes), then colours from the next 16-byte line.
    uint32_t size = 0;
    {
        // This mesh only finds the size: 36 bytes of positions round up to 48, and 3 * 4 bytes of
        // colour make 60. Its scope ends before the blocks are dirtied, so it does not hold memory
        // the test wants reused.
        VertexData measure;
        measure.Resize(3, kVData | kCData, StreamLayoutSplit, ChannelLayoutFloat);
        size = measure.GetDataSize();
    }
    dirtyBlocks(size + 16);
    VertexData split;
    split.Resize(3, kVData | kCData, StreamLayoutSplit, ChannelLayoutFloat);
    ASSERT_EQ(size, split.GetDataSize());
    // Nothing has been written into the mesh, so the whole block is checked, with the 12 gap bytes
    // from 36 to 47 included.
    expectZeroFrom(split, 0, "a new block");

    // Grown in place, the added vertices are zero too.
    VertexData grown;
    grown.Resize(4, kVData | kT0Data, StreamLayoutSingle, ChannelLayoutFloat);
    FillPattern(grown);
    // Position and texture coordinate fill the 20 bytes of a vertex without gaps, so the four
    // vertices end at 80 and the check covers bytes 80 to 799, which the resize added.
    const uint32_t filled = grown.GetDataSize();
    grown.Resize(40, kVData | kT0Data, StreamLayoutSingle, ChannelLayoutFloat);
    expectZeroFrom(grown, filled, "grown in place");
}

TEST(VertexData, LayoutCompatibility)
{
    VertexData data;
    data.Resize(2, kVData | kNData | kT0Data, StreamLayoutSplit, ChannelLayoutHalf);
    EXPECT_TRUE(IsStreamLayoutCompatible(data, StreamLayoutSplit));
    EXPECT_FALSE(IsStreamLayoutCompatible(data, StreamLayoutSingle));
    EXPECT_TRUE(IsChannelLayoutCompatible(data, ChannelLayoutHalf));
    EXPECT_FALSE(IsChannelLayoutCompatible(data, ChannelLayoutFloat));
    // Byte differs from half only in normals and tangents.
    EXPECT_FALSE(IsChannelLayoutCompatible(data, ChannelLayoutByte));

    VertexData single;
    // Position and colour have the same format in the float, half and byte layouts, so this mesh
    // fits all three. The colour alone tells the stream layouts apart: stream 0 here, stream 1
    // when split.
    single.Resize(2, kVData | kCData, StreamLayoutSingle, ChannelLayoutFloat);
    EXPECT_TRUE(IsStreamLayoutCompatible(single, StreamLayoutSingle));
    EXPECT_FALSE(IsStreamLayoutCompatible(single, StreamLayoutSplit));
    // Only the present channels count.
    EXPECT_TRUE(IsChannelLayoutCompatible(single, ChannelLayoutHalf));
    EXPECT_TRUE(IsChannelLayoutCompatible(single, ChannelLayoutByte));
}

// Two hand-made one-vertex layouts for conversions.
struct ConversionFixture
{
    ChannelInfo sourceChannels[kShaderChannelCount];
    StreamInfo sourceStreams[kMaxVertexStreams];
    ChannelInfo destinationChannels[kShaderChannelCount];
    StreamInfo destinationStreams[kMaxVertexStreams];
    uint8_t source[64];
    uint8_t destination[64];

    ConversionFixture()
    {
        std::memset(source, 0, sizeof(source));
        // A byte that still holds 0xab after Copy counts as untouched.
        std::memset(destination, 0xab, sizeof(destination));
        // Both sides use stream 0 alone, with a stride that takes in the whole 64-byte buffer.
        sourceStreams[0].stride = 64;
        destinationStreams[0].stride = 64;
    }
    void Source(int channel, int offset, int format, int dimension)
    {
        // The stream is always 0. Channels not described keep the record they were constructed
        // with, so a test describes each channel of its mask on both sides before it calls Copy.
        sourceChannels[channel] = {0, uint8_t(offset), uint8_t(format), uint8_t(dimension)};
    }
    void Destination(int channel, int offset, int format, int dimension)
    {
        destinationChannels[channel] = {0, uint8_t(offset), uint8_t(format), uint8_t(dimension)};
    }
    void Copy(uint32_t mask)
    {
        CopyVertexChannels(1, mask, sourceStreams, sourceChannels, source, destinationStreams, destinationChannels,
                           destination);
    }
    float DestinationFloat(int offset) const
    {
        float value;
        std::memcpy(&value, destination + offset, 4);
        return value;
    }
};

TEST(VertexData, HalfNormalsOfFourComponentsConvertToThreeFloats)
{
    ConversionFixture f;
    f.Source(kShaderChannelNormal, 0, kChannelFormatFloat16, 4);
    f.Destination(kShaderChannelNormal, 0, kChannelFormatFloat, 3);
    const uint16_t halves[4] = {0x3c00, 0xc000, 0x3800, 0x4400};  // 1, -2, 0.5, 4
    std::memcpy(f.source, halves, sizeof(halves));
    // Set up before the copy so that any message from it is caught; dropping the fourth component
    // has to be silent.
    EngineLogCapture log;
    f.Copy(kNData);
    EXPECT_EQ(f.DestinationFloat(0), 1.0f);
    EXPECT_EQ(f.DestinationFloat(4), -2.0f);
    EXPECT_EQ(f.DestinationFloat(8), 0.5f);
    // The fourth component has no place: the next byte is untouched.
    EXPECT_EQ(f.destination[12], 0xab);
    EXPECT_EQ(log.EntryCount(), 0);
}

TEST(VertexData, HalfToFloatKeepsSpecialValuesAndSign)
{
    const struct
    {
        uint16_t half;
        // 0x7bff is the largest finite half, 0x0400 the smallest normal one and 0x0001 the
        // smallest above zero. 0x83ff is negative with all ten fraction bits set and a zero
        // exponent: -1023 steps of 2^-24.
        float expected;
    } cases[] = {
        {0x0000, 0.0f},          {0x3c00, 1.0f},
        {0xc000, -2.0f},         {0x7bff, 65504.0f},
        {0x0001, std::ldexp(1.0f, -24)}, {0x83ff, -1023.0f * std::ldexp(1.0f, -24)},
        {0x0400, std::ldexp(1.0f, -14)}, {0x7c00, std::numeric_limits<float>::infinity()},
        {0xfc00, -std::numeric_limits<float>::infinity()},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.half);
        ConversionFixture f;
        f.Source(kShaderChannelTexCoord0, 0, kChannelFormatFloat16, 2);
        f.Destination(kShaderChannelTexCoord0, 8, kChannelFormatFloat, 2);
        std::memcpy(f.source, &c.half, 2);
        f.Copy(kT0Data);
        EXPECT_EQ(f.DestinationFloat(8), c.expected);
        // Compared apart because -0 equals 0 in a float comparison, so the check above cannot see
        // a lost sign.
        EXPECT_EQ(std::signbit(f.DestinationFloat(8)), (c.half & 0x8000) != 0);
    }
    EXPECT_TRUE(std::signbit(HalfToFloat(0x8000)));
    EXPECT_EQ(HalfToFloat(0x8000), 0.0f);
    // A NaN equals nothing, itself included, so these are tested by class and sign rather than in
    // the table.
    EXPECT_TRUE(std::isnan(HalfToFloat(0x7e00)));
    EXPECT_TRUE(std::isnan(HalfToFloat(0xfe01)));
    EXPECT_TRUE(std::signbit(HalfToFloat(0xfe01)));
}

TEST(VertexData, BytesConvertToMinusOneToOne)
{
    ConversionFixture f;
    f.Source(kShaderChannelTangent, 0, kChannelFormatByte, 4);
    f.Destination(kShaderChannelTangent, 0, kChannelFormatFloat, 4);
    f.source[0] = 0;
    f.source[1] = 255;
    // A byte maps to byte / 255 * 2 - 1: 51 gives 0.2 * 2 - 1 = -0.6 and 204 gives 0.8 * 2 - 1 =
    // 0.6.
    f.source[2] = 51;
    f.source[3] = 204;
    f.Copy(kTanData);
    EXPECT_EQ(f.DestinationFloat(0), -1.0f);
    EXPECT_EQ(f.DestinationFloat(4), 1.0f);
    EXPECT_FLOAT_EQ(f.DestinationFloat(8), -0.6f);
    EXPECT_FLOAT_EQ(f.DestinationFloat(12), 0.6f);

    // A larger destination gets zeros after the converted components.
    ConversionFixture g;
    g.Source(kShaderChannelNormal, 0, kChannelFormatByte, 2);
    g.Destination(kShaderChannelNormal, 0, kChannelFormatFloat, 3);
    g.source[0] = 255;
    g.source[1] = 0;
    g.Copy(kNData);
    EXPECT_EQ(g.DestinationFloat(0), 1.0f);
    EXPECT_EQ(g.DestinationFloat(4), -1.0f);
    // The buffer was filled with 0xab, so this zero was written by the copy and not left over.
    EXPECT_EQ(g.DestinationFloat(8), 0.0f);
}

TEST(VertexData, UnsupportedConversionLeavesThatChannelAndCopiesTheOthers)
{
    ConversionFixture f;
    f.Source(kShaderChannelVertex, 0, kChannelFormatFloat, 3);
    f.Source(kShaderChannelNormal, 12, kChannelFormatFloat, 3);
    f.Source(kShaderChannelColor, 24, kChannelFormatColor, 1);
    f.Destination(kShaderChannelVertex, 0, kChannelFormatFloat, 3);
    // Floats have no conversion into a colour.
    f.Destination(kShaderChannelNormal, 12, kChannelFormatColor, 1);
    f.Destination(kShaderChannelColor, 20, kChannelFormatColor, 1);
    const float floats[6] = {1, 2, 3, 4, 5, 6};
    std::memcpy(f.source, floats, sizeof(floats));
    const uint8_t color[4] = {10, 20, 30, 40};
    std::memcpy(f.source + 24, color, 4);

    EngineLogCapture log;
    f.Copy(kVData | kNData | kCData);
    // One message for the refused channel, and the copy goes on: the position before it and the
    // colour after it both arrive.
    EXPECT_EQ(log.Count(kUnsupported), 1);
    EXPECT_EQ(f.DestinationFloat(8), 3.0f);
    EXPECT_EQ(std::memcmp(f.destination + 20, color, 4), 0);
    for (int i = 12; i < 16; ++i)
        EXPECT_EQ(f.destination[i], 0xab) << i;
}

TEST(VertexData, FloatsConvertIntoHalvesAndBytesTheWayTheyReadBack)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct
    {
        // Values round to the nearest half. 65520 lies midway between 65504 and the next step,
        // 65536, and the tie goes to infinity; 2^-26 is below half of the smallest step 2^-24 and
        // becomes 0. 1 + 3 * 2^-11 is midway between 0x3c01 and 0x3c02 and takes the even one.
        float value;
        uint16_t half;
    } halves[] = {
        {0.0f, 0x0000},      {-0.0f, 0x8000},     {1.0f, 0x3c00},  {-2.0f, 0xc000},
        {0.5f, 0x3800},      {65504.0f, 0x7bff},  {65520.0f, 0x7c00}, {1e9f, 0x7c00},
        {-inf, 0xfc00},      {std::ldexp(1.0f, -24), 0x0001}, {std::ldexp(1.0f, -14), 0x0400},
        {std::ldexp(1.0f, -26), 0x0000},
        // Ties go to the even half: 1 + 2^-11 lies between 0x3c00 and 0x3c01.
        {1.0f + std::ldexp(1.0f, -11), 0x3c00}, {1.0f + 3 * std::ldexp(1.0f, -11), 0x3c02},
    };
    for (const auto& c : halves)
    {
        SCOPED_TRACE(c.value);
        ConversionFixture f;
        f.Source(kShaderChannelTexCoord0, 0, kChannelFormatFloat, 2);
        f.Destination(kShaderChannelTexCoord0, 0, kChannelFormatFloat16, 2);
        const float pair[2] = {c.value, 1.0f};
        std::memcpy(f.source, pair, sizeof(pair));
        EngineLogCapture log;
        f.Copy(kT0Data);
        uint16_t bits[2];
        std::memcpy(bits, f.destination, sizeof(bits));
        EXPECT_EQ(bits[0], c.half);
        EXPECT_EQ(bits[1], 0x3c00);
        EXPECT_EQ(log.EntryCount(), 0);
    }
    ConversionFixture n;
    n.Source(kShaderChannelTexCoord0, 0, kChannelFormatFloat, 2);
    n.Destination(kShaderChannelTexCoord0, 0, kChannelFormatFloat16, 2);
    // Which NaN pattern comes out is left open, so the result is read back instead of compared
    // with fixed bits.
    std::memcpy(n.source, &nan, 4);
    n.Copy(kT0Data);
    uint16_t nanBits;
    std::memcpy(&nanBits, n.destination, 2);
    EXPECT_TRUE(std::isnan(HalfToFloat(nanBits)));

    // Three float normals into four bytes: the nearest of byte / 255 × 2 − 1,
    // the fourth component at zero.
    ConversionFixture b;
    b.Source(kShaderChannelNormal, 0, kChannelFormatFloat, 3);
    b.Destination(kShaderChannelNormal, 0, kChannelFormatByte, 4);
    const float normal[3] = {-1.0f, 1.0f, -0.6f};
    std::memcpy(b.source, normal, sizeof(normal));
    b.Copy(kNData);
    EXPECT_EQ(b.destination[0], 0);
    EXPECT_EQ(b.destination[1], 255);
    // -0.6 maps to 0.2 * 255 = 51. The fourth component, at zero, maps to 127.5, which is rounded
    // up to 128.
    EXPECT_EQ(b.destination[2], 51);
    EXPECT_EQ(b.destination[3], 128);
}

TEST(VertexData, SameFormatIntoFewerComponentsDoesNotSpillIntoTheNextChannel)
{
    ConversionFixture f;
    f.Source(kShaderChannelTangent, 0, kChannelFormatFloat, 4);
    // Source and destination share a format but not a dimension, so the size copied has to come
    // from the smaller destination: 12 bytes, not 16.
    f.Destination(kShaderChannelTangent, 0, kChannelFormatFloat, 3);
    const float tangent[4] = {1, 2, 3, 4};
    std::memcpy(f.source, tangent, sizeof(tangent));
    f.Copy(kTanData);
    EXPECT_EQ(f.DestinationFloat(8), 3.0f);
    EXPECT_EQ(f.destination[12], 0xab);
}

// Runs the binary writer, then the reader into a fresh record.
dynamic_array<unsigned char> Write(VertexData& data)
{
    dynamic_array<unsigned char> bytes(kMemTempAllocId);
    MemoryCacheWriter cacher(bytes);
    BinaryWriteTransfer transfer(0);
    transfer.SetOutput(&cacher);
    data.Transfer(transfer);
    // The bytes count as written only once the transfer is complete, so this comes before the
    // return.
    transfer.CompleteWriting();
    return bytes;
}

template <class Record>
void Read(const dynamic_array<unsigned char>& bytes, Record& record)
{
    MemoryCacheReader cacher(bytes);
    BinaryReadTransfer transfer(0);
    transfer.SetInput(&cacher, 0, bytes.size());
    record.Transfer(transfer);
    // Reading has to end exactly at the last byte; a record that read too little could otherwise
    // pass if its fields looked right.
    EXPECT_EQ(transfer.End(), bytes.size());
}

TEST(VertexData, EveryLayoutRoundTripsThroughTheTransfers)
{
    const struct
    {
        // The cases include a count of zero with channels present and a mask of zero, where there
        // are no vertex bytes to store.
        uint32_t mask;
        uint32_t count;
        const StreamLayout* streams;
        const ChannelFormatLayout* formats;
    } cases[] = {
        {kAllData, 3, &StreamLayoutSingle, &ChannelLayoutFloat}, {kAllData, 5, &StreamLayoutSplit, &ChannelLayoutFloat},
        {kAllData, 4, &StreamLayoutSingle, &ChannelLayoutHalf},  {kVData | kNData | kTanData, 2, &StreamLayoutSplit, &ChannelLayoutByte},
        {kVData | kCData, 1, &StreamLayoutSingle, &ChannelLayoutFloat}, {kVData | kT1Data, 0, &StreamLayoutSingle, &ChannelLayoutFloat},
        {0, 0, &StreamLayoutSingle, &ChannelLayoutFloat},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.mask << " " << c.count);
        VertexData data;
        data.Resize(c.count, c.mask, *c.streams, *c.formats);
        FillPattern(data);
        const dynamic_array<unsigned char> bytes = Write(data);

        EngineLogCapture log;
        VertexData read;
        Read(bytes, read);
        EXPECT_EQ(log.EntryCount(), 0);
        EXPECT_EQ(read.GetChannelMask(), c.mask);
        EXPECT_EQ(read.GetVertexCount(), c.count);
        EXPECT_EQ(read.GetVertexSize(), data.GetVertexSize());
        EXPECT_EQ(read.GetDataSize(), data.GetDataSize());
        EXPECT_EQ(std::memcmp(read.GetChannels(), data.GetChannels(), sizeof(ChannelInfo) * kShaderChannelCount), 0);
        EXPECT_EQ(std::memcmp(read.GetStreams(), data.GetStreams(), sizeof(StreamInfo) * kMaxVertexStreams), 0);
        // With no bytes the data pointers may be null, and memcmp must not be given null even for
        // a length of zero.
        if (data.GetDataSize() != 0)
        {
            EXPECT_EQ(std::memcmp(read.GetDataPtr(), data.GetDataPtr(), data.GetDataSize()), 0);
        }
    }
}

TEST(VertexData, TypeTreeNamesTheStoredFields)
{
    VertexData data;
    TypeTree root;
    TypeTreeTransfer transfer(root, 0);
    // Transfer describes only the fields, so the test opens and closes the enclosing node itself;
    // the fields become children of root.
    transfer.BeginTransfer("Base", "VertexData", &data, kMetaNone);
    data.Transfer(transfer);
    transfer.EndTransfer();

    const struct
    {
        const char* path;
        const char* type;
    } fields[] = {
        {"m_CurrentChannels", "unsigned int"},
        {"m_VertexCount", "unsigned int"},
        {"m_Channels", "vector"},
        {"m_Channels.Array.data", "ChannelInfo"},
        {"m_Channels.Array.data.stream", "UInt8"},
        {"m_Channels.Array.data.offset", "UInt8"},
        {"m_Channels.Array.data.format", "UInt8"},
        {"m_Channels.Array.data.dimension", "UInt8"},
        {"m_Streams.Array.data", "StreamInfo"},
        {"m_Streams.Array.data.channelMask", "unsigned int"},
        {"m_Streams.Array.data.offset", "unsigned int"},
        {"m_Streams.Array.data.stride", "UInt8"},
        {"m_Streams.Array.data.dividerOp", "UInt8"},
        {"m_Streams.Array.data.frequency", "UInt16"},
        {"m_DataSize", "TypelessData"},
        {"m_DataSize.data", "UInt8"},
    };
    for (const auto& field : fields)
    {
        const TypeTree* node = TypeTree::FindByPath(root, field.path);
        ASSERT_NE(node, nullptr) << field.path;
        EXPECT_EQ(node->m_TypeName, field.type) << field.path;
    }
    // A lookup by path does not show the order of the fields. The order matters because binary
    // data is read by position: StoredVertexData names its array counts differently and is still
    // read.
    std::vector<std::string> order;
    for (const TypeTree& child : root.m_Children)
        order.push_back(child.m_FieldName.c_str());
    EXPECT_EQ(order, (std::vector<std::string>{"m_CurrentChannels", "m_VertexCount", "m_Channels", "m_Streams",
                                               "m_DataSize"}));
}

// What a file may hold: any channel and stream arrays, any data size, then
// a field of the enclosing object.
struct StoredVertexData
{
    uint32_t currentChannels = 0;
    uint32_t vertexCount = 0;
    std::vector<ChannelInfo> channels;
    std::vector<StreamInfo> streams;
    std::vector<uint8_t> bytes;
    // Differs from the 0 that VertexDataAndTrailer starts with, so the reader must really have
    // reached it.
    int trailer = 0x5eed;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // Has to keep the order and widths in which VertexData transfers its fields: mask, count,
        // channel array, stream array, then the data size and the bytes. Each array is a 32-bit
        // count followed by its elements.
        transfer.Transfer(currentChannels, "m_CurrentChannels");
        transfer.Transfer(vertexCount, "m_VertexCount");
        // The count goes through a local and the vectors are not resized from it, so this record
        // is fit for writing only.
        uint32_t count = uint32_t(channels.size());
        transfer.Transfer(count, "size");
        for (ChannelInfo& c : channels)
        {
            transfer.Transfer(c.stream, "stream");
            transfer.Transfer(c.offset, "offset");
            transfer.Transfer(c.format, "format");
            transfer.Transfer(c.dimension, "dimension");
        }
        count = uint32_t(streams.size());
        transfer.Transfer(count, "size");
        for (StreamInfo& s : streams)
        {
            transfer.Transfer(s.channelMask, "channelMask");
            transfer.Transfer(s.offset, "offset");
            transfer.Transfer(s.stride, "stride");
            transfer.Transfer(s.dividerOp, "dividerOp");
            transfer.Transfer(s.frequency, "frequency");
        }
        unsigned size = unsigned(bytes.size());
        transfer.TransferTypeless(&size, "m_DataSize");
        transfer.TransferTypelessData(size, bytes.data());
        transfer.Transfer(trailer, "trailer");
    }

    dynamic_array<unsigned char> Write()
    {
        dynamic_array<unsigned char> data(kMemTempAllocId);
        MemoryCacheWriter cacher(data);
        BinaryWriteTransfer transfer(0);
        transfer.SetOutput(&cacher);
        Transfer(transfer);
        transfer.CompleteWriting();
        return data;
    }
};

// A vertex data record followed by the field after it.
struct VertexDataAndTrailer
{
    VertexData data;
    int trailer = 0;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The trailer follows directly, so a reader that consumes too few or too many bytes of the
        // vertex data leaves a wrong value in it.
        data.Transfer(transfer);
        transfer.Transfer(trailer, "trailer");
    }
};

TEST(VertexData, DataWithoutStreamsLaysOutOneFloatStream)
{
    StoredVertexData stored;
    // No streams are stored, which makes the reader build the layout itself.
    stored.currentChannels = kVData | kCData | kT0Data;
    stored.vertexCount = 2;
    // Offsets in the file are wrong on purpose: they are laid out anew.
    stored.channels = {{0, 40, 0, 3}, {0, 0, 0, 0}, {0, 3, 2, 1}, {0, 7, 0, 2}, {0, 0, 0, 0}, {0, 0, 0, 0}};
    // Two vertices of 12 + 4 + 8 = 24 bytes. Each byte holds its own index, so a value read back
    // tells where it came from.
    stored.bytes.resize(48);
    for (size_t i = 0; i < stored.bytes.size(); ++i)
        stored.bytes[i] = uint8_t(i);

    VertexDataAndTrailer read;
    Read(stored.Write(), read);
    EXPECT_EQ(read.trailer, 0x5eed);
    const VertexData& data = read.data;
    EXPECT_EQ(data.GetChannelMask(), kVData | kCData | kT0Data);
    EXPECT_EQ(data.GetStream(0).channelMask, kVData | kCData | kT0Data);
    EXPECT_EQ(data.GetStream(0).stride, 24);
    EXPECT_EQ(data.GetChannel(kShaderChannelColor).offset, 12);
    EXPECT_EQ(data.GetChannel(kShaderChannelTexCoord0).offset, 16);
    EXPECT_EQ(data.GetDataSize(), 48u);
    // Vertex 1 starts at 24 and its texture coordinate 16 further on, so the byte there is 40.
    EXPECT_EQ(data.GetChannelIterator<uint8_t>(kShaderChannelTexCoord0)[1], 40);
}

TEST(VertexData, StoredLayoutsThatDoNotFitTheirBytesAreRefused)
{
    // Only the first channel is present: offset 0, format 0, three components, 12 bytes per
    // vertex.
    const std::vector<ChannelInfo> positions = {{0, 0, 0, 3}, {}, {}, {}, {}, {}};
    const struct
    {
        const char* name;
        // The first case needs 10 * 12 = 120 bytes and has 60. In the second, 0x40000000 * 12 is
        // 0x300000000, whose low 32 bits are 0, so a size computed in 32 bits would appear to fit
        // in the 16 bytes.
        uint32_t vertexCount;
        std::vector<ChannelInfo> channels;
        uint32_t streamMask;
        size_t byteCount;
        const char* message;
    } cases[] = {
        {"ten positions in 60 bytes", 10, positions, kVData, 60, "left empty"},
        {"a vertex count that wraps 32 bits", 0x40000000u, positions, kVData, 16, "left empty"},
        {"a stream names a channel without dimension", 1, positions, kVData | kNData, 24, "left empty"},
        {"a channel of no known format", 1, {{0, 0, 9, 3}, {}, {}, {}, {}, {}}, kVData, 12, "left empty"},
        {"no bytes for one position", 1, positions, kVData, 0, "left empty"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        StoredVertexData stored;
        // The record and its one stream get the same mask, so a mismatch between the two is not
        // what makes a case fail.
        stored.currentChannels = c.streamMask;
        stored.vertexCount = c.vertexCount;
        stored.channels = c.channels;
        stored.streams = {{c.streamMask, 0, 0, 12, 0}, {}, {}, {}};
        stored.bytes.resize(c.byteCount);

        EngineLogCapture log;
        VertexDataAndTrailer read;
        Read(stored.Write(), read);
        // A refused record logs once and ends up wholly empty, with no count or mask left that
        // describes data it does not hold.
        EXPECT_EQ(log.Count(c.message), 1);
        EXPECT_EQ(read.data.GetChannelMask(), 0u);
        EXPECT_EQ(read.data.GetVertexCount(), 0u);
        EXPECT_EQ(read.data.GetDataSize(), 0u);
        EXPECT_EQ(read.data.GetDataPtr(), nullptr);
        // The bytes are skipped, so the fields after the vertex data read.
        EXPECT_EQ(read.trailer, 0x5eed);
    }
}
} // namespace

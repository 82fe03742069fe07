/*
 * Lays out vertex channels in streams, owns the block that holds them, converts them between
 * layouts and serializes the result. ComputeLayout is the one place that derives offsets, strides
 * and the total size, and both Resize and the reading path go through it before a new block is
 * allocated. Resize then moves old values across with CopyVertexChannels, which works on bare
 * records and pointers, so it can read a layout the object no longer has. The layout records,
 * m_DataSize and m_Data describe one another and have to change together.
 */
#include "Runtime/Graphics/VertexData.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/Math/Half.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/dynamic_array.h"
#include "Runtime/Serialize/TransferFunctions.h"

// The stored forms of the device's channel and stream records.
template <>
struct SerializeTraits<ChannelInfo>
{
    static const char* GetTypeString() { return "ChannelInfo"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMayContainReferences = false;
    static constexpr size_t kMinimumByteSize = 4;

    template <class TransferFunction>
    static void Transfer(ChannelInfo& info, TransferFunction& transfer)
    {
        // The sequence of these calls is the stored sequence for reading and writing alike, so
        // reordering them changes the format.
        transfer.Transfer(info.stream, "stream");
        transfer.Transfer(info.offset, "offset");
        transfer.Transfer(info.format, "format");
        transfer.Transfer(info.dimension, "dimension");
    }
};

template <>
struct SerializeTraits<StreamInfo>
{
    static const char* GetTypeString() { return "StreamInfo"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMayContainReferences = false;
    static constexpr size_t kMinimumByteSize = 12;

    template <class TransferFunction>
    static void Transfer(StreamInfo& info, TransferFunction& transfer)
    {
        transfer.Transfer(info.channelMask, "channelMask");
        transfer.Transfer(info.offset, "offset");
        transfer.Transfer(info.stride, "stride");
        transfer.Transfer(info.dividerOp, "dividerOp");
        transfer.Transfer(info.frequency, "frequency");
    }
};

namespace
{
// With six channels this is 63, one bit per channel; masks are cut to it so that higher bits never
// index past the channel records.
const uint32_t kAllChannelsMask = (1u << kShaderChannelCount) - 1;
const size_t kDataAlignment = 32;
// Bytes beyond the data size, so that vector loads of the last vertex stay
// inside the block.
const size_t kDataSlack = 16;

// Zeroed: the gaps that align each stream, and channels no caller fills, are
// written to files and uploaded as they are.
uint8_t* AllocateData(uint32_t dataSize)
{
    // The size is widened to size_t before the slack is added, so the sum is not taken in 32 bits.
    uint8_t* data = static_cast<uint8_t*>(MallocWithLabel(size_t(dataSize) + kDataSlack, kDataAlignment,
                                                          kMemVertexData, kAllocateOptionNone, __FILE__, __LINE__));
    if (data != nullptr)
        std::memset(data, 0, size_t(dataSize) + kDataSlack);
    return data;
}

// The 4-, 8- and 12-byte cases move as words (the common float channels).
void CopyChannelBytes(uint8_t* destination, const uint8_t* source, size_t bytes)
{
    switch (bytes)
    {
    case 4:
        std::memcpy(destination, source, 4);
        break;
    case 8:
        std::memcpy(destination, source, 8);
        break;
    case 12:
        std::memcpy(destination, source, 12);
        break;
    default:
        std::memcpy(destination, source, bytes);
        break;
    }
}
} // namespace

// All six channels together take 12 + 12 + 4 + 8 + 8 + 16 = 60 bytes per vertex.
const ChannelFormatLayout ChannelLayoutFloat = {{
    {kChannelFormatFloat, 3},
    {kChannelFormatFloat, 3},
    {kChannelFormatColor, 1},
    {kChannelFormatFloat, 2},
    {kChannelFormatFloat, 2},
    {kChannelFormatFloat, 4},
}};

// The normal has four components although three carry it: 8 bytes instead of 6, which keeps the
// channels after it on 4-byte offsets. A full vertex takes 12 + 8 + 4 + 4 + 4 + 8 = 40 bytes.
const ChannelFormatLayout ChannelLayoutHalf = {{
    {kChannelFormatFloat, 3},
    {kChannelFormatFloat16, 4},
    {kChannelFormatColor, 1},
    {kChannelFormatFloat16, 2},
    {kChannelFormatFloat16, 2},
    {kChannelFormatFloat16, 4},
}};

// Normal and tangent shrink to 4 bytes each, for 32 bytes per full vertex. Bytes hold values from
// -1 to 1 in 255 steps, so this layout suits unit vectors, not free ranges.
const ChannelFormatLayout ChannelLayoutByte = {{
    {kChannelFormatFloat, 3},
    {kChannelFormatByte, 4},
    {kChannelFormatColor, 1},
    {kChannelFormatFloat16, 2},
    {kChannelFormatFloat16, 2},
    {kChannelFormatByte, 4},
}};

const StreamLayout StreamLayoutSingle = {{kAllChannelsMask, 0, 0, 0}};

const StreamLayout StreamLayoutSplit = {{
    (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal) | (1u << kShaderChannelTangent),
    (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0) | (1u << kShaderChannelTexCoord1),
    0,
    0,
}};

// The 0 for an unknown format doubles as the validity test when a stored layout is read.
int GetVertexFormatSize(int format)
{
    switch (format)
    {
    case kChannelFormatFloat:
        return 4;
    case kChannelFormatFloat16:
        return 2;
    case kChannelFormatColor:
        // One component is the whole packed colour, which is why the layouts give the colour
        // channel dimension 1.
        return 4;
    case kChannelFormatByte:
        return 1;
    default:
        return 0;
    }
}

VertexData::~VertexData()
{
    FreeData();
}

// Releases the block only; the records and m_DataSize go on describing it until Clear or a new
// layout replaces them.
void VertexData::FreeData()
{
    FreeWithLabel(m_Data, kMemVertexData);
    m_Data = nullptr;
}

void VertexData::Clear()
{
    FreeData();
    for (ChannelInfo& channel : m_Channels)
        channel = ChannelInfo();
    for (StreamInfo& stream : m_Streams)
        stream = StreamInfo();
    m_VertexSize = 0;
    m_CurrentChannels = 0;
    m_VertexCount = 0;
    m_DataSize = 0;
}

// Leaves m_Data alone, so a caller that already has a block must reallocate it afterwards. For
// three vertices with all channels in the split float layout, stream 0 has stride 40 and fills
// bytes 0 to 119, stream 1 has stride 20 and starts at 128, and m_DataSize becomes 128 + 60 = 188,
// while m_VertexSize is 60.
void VertexData::ComputeLayout(uint32_t requestedMask, uint32_t vertexCount, const StreamLayout& streams,
                               const ChannelFormatLayout& formats)
{
    m_CurrentChannels = 0;
    m_VertexCount = vertexCount;
    m_VertexSize = 0;
    uint32_t runningOffset = 0;
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        StreamInfo& stream = m_Streams[s];
        stream = StreamInfo();
        // A requested channel that no stream takes is dropped, so m_CurrentChannels can end up
        // smaller than the request. The stream masks should not overlap: a channel in two of them
        // would take room in both, and its record would name the later stream.
        const uint32_t mask = requestedMask & streams.channelMasks[s] & kAllChannelsMask;
        stream.channelMask = mask;
        if (mask == 0)
            continue;
        m_CurrentChannels |= mask;
        // Channels are packed in ascending channel number without padding; the stride so far is
        // the next channel's offset.
        uint32_t stride = 0;
        for (int c = 0; c < kShaderChannelCount; ++c)
        {
            if ((mask & (1u << c)) == 0)
                continue;
            ChannelInfo& channel = m_Channels[c];
            channel.stream = uint8_t(s);
            channel.offset = uint8_t(stride);
            channel.format = formats.channels[c].format;
            channel.dimension = formats.channels[c].dimension;
            stride += uint32_t(GetVertexFormatSize(channel.format)) * channel.dimension;
        }
        stream.stride = uint8_t(stride);
        // Rounds up to a multiple of 16, so a stream begins on a 16-byte boundary of the block:
        // 120 becomes 128, and 128 stays. The gap belongs to no channel.
        stream.offset = (runningOffset + 15u) & ~15u;
        runningOffset = stream.offset + stride * vertexCount;
        m_VertexSize += stride;
    }
    // Absent channels return to the default record, so nothing of an earlier layout survives.
    // Resize compares the records byte by byte, and a stale one would make equal layouts look
    // different.
    for (int c = 0; c < kShaderChannelCount; ++c)
        if ((m_CurrentChannels & (1u << c)) == 0)
            m_Channels[c] = ChannelInfo();
    // The last stream's end is not rounded up, so the size carries no trailing padding apart from
    // the slack added at allocation.
    m_DataSize = runningOffset;
}

void VertexData::Resize(uint32_t vertexCount, uint32_t requestedMask, const StreamLayout& streams,
                        const ChannelFormatLayout& formats)
{
    // ComputeLayout overwrites the members, yet the old block can only be read through its old
    // records, so these are saved first.
    ChannelInfo oldChannels[kShaderChannelCount];
    StreamInfo oldStreams[kMaxVertexStreams];
    std::memcpy(oldChannels, m_Channels, sizeof(oldChannels));
    std::memcpy(oldStreams, m_Streams, sizeof(oldStreams));
    const uint32_t oldMask = m_CurrentChannels;
    const uint32_t oldCount = m_VertexCount;
    const uint32_t oldSize = m_DataSize;
    uint8_t* oldData = m_Data;

    ComputeLayout(requestedMask, vertexCount, streams, formats);

    // An unchanged layout keeps its block: every vertex that stays is where
    // it was.
    if (oldData != nullptr && std::memcmp(oldChannels, m_Channels, sizeof(oldChannels)) == 0 &&
        std::memcmp(oldStreams, m_Streams, sizeof(oldStreams)) == 0)
    {
        // Stream offsets are part of the comparison, so with a single stream any vertex count
        // arrives here, while with two streams a new count usually shifts the second and takes the
        // copying path below. In the split float layout, going from 10 to 11 vertices moves stream
        // 1 from 400 to 448.
        m_Data = static_cast<uint8_t*>(ReallocWithLabel(oldData, size_t(m_DataSize) + kDataSlack, kDataAlignment,
                                                        kMemVertexData, kAllocateOptionNone, __FILE__, __LINE__));
        // Clears the new vertices and the new slack. At 60 bytes per vertex, growing from 2 to 3
        // clears bytes 120 to 195. Starting at the old size also wipes the old slack, which now
        // lies inside the vertex data.
        if (m_Data != nullptr && m_DataSize > oldSize)
            std::memset(m_Data + oldSize, 0, size_t(m_DataSize - oldSize) + kDataSlack);
        return;
    }

    m_Data = AllocateData(m_DataSize);
    if (oldData != nullptr)
    {
        // Only channels present in both layouts are copied, for the smaller of the two counts;
        // added channels and vertices keep the zeros from AllocateData. The old block is released
        // after this, since it is the source.
        CopyVertexChannels(std::min(oldCount, vertexCount), oldMask & m_CurrentChannels, oldStreams, oldChannels,
                           oldData, m_Streams, m_Channels, m_Data);
        FreeWithLabel(oldData, kMemVertexData);
    }
}

// Exchanges ownership of the blocks along with the records that describe them; no vertex is copied
// and pointers into either block stay valid.
void VertexData::Swap(VertexData& other)
{
    std::swap(m_Channels, other.m_Channels);
    std::swap(m_Streams, other.m_Streams);
    std::swap(m_VertexSize, other.m_VertexSize);
    std::swap(m_Data, other.m_Data);
    std::swap(m_CurrentChannels, other.m_CurrentChannels);
    std::swap(m_VertexCount, other.m_VertexCount);
    std::swap(m_DataSize, other.m_DataSize);
}

// Together with GetChannelsLayout this gives back what ComputeLayout takes, so a layout can be
// computed again for another vertex count.
StreamLayout VertexData::GetStreamsLayout() const
{
    StreamLayout layout;
    for (int s = 0; s < kMaxVertexStreams; ++s)
        layout.channelMasks[s] = m_Streams[s].channelMask;
    return layout;
}

ChannelFormatLayout VertexData::GetChannelsLayout() const
{
    ChannelFormatLayout layout;
    for (int c = 0; c < kShaderChannelCount; ++c)
        layout.channels[c] = {m_Channels[c].format, m_Channels[c].dimension};
    return layout;
}

// Works channel by channel, stepping through each side with its own stride. Both blocks must hold
// at least vertexCount vertices, which is not checked here, and they must not overlap, because
// values move with memcpy.
void CopyVertexChannels(uint32_t vertexCount, uint32_t channelMask, const StreamInfo* sourceStreams,
                        const ChannelInfo* sourceChannels, const uint8_t* sourceData,
                        const StreamInfo* destinationStreams, const ChannelInfo* destinationChannels,
                        uint8_t* destinationData)
{
    channelMask &= kAllChannelsMask;
    // The shift ends the loop once no higher channel is left in the mask, so an empty mask does
    // nothing.
    for (int c = 0; c < kShaderChannelCount && (channelMask >> c) != 0; ++c)
    {
        if ((channelMask & (1u << c)) == 0)
            continue;
        const ChannelInfo& from = sourceChannels[c];
        const ChannelInfo& to = destinationChannels[c];
        // The mask may name a channel that one side lacks; it is skipped without a message.
        if (from.dimension == 0 || to.dimension == 0)
            continue;
        const StreamInfo& fromStream = sourceStreams[from.stream];
        const StreamInfo& toStream = destinationStreams[to.stream];
        const uint8_t* source = sourceData + fromStream.offset + from.offset;
        uint8_t* destination = destinationData + toStream.offset + to.offset;
        const size_t sourceStride = fromStream.stride;
        const size_t destinationStride = toStream.stride;
        // The smaller dimension decides how much is read: a four-component normal going into three
        // loses its fourth value, and two components going into three leave one to be filled.
        const int components = std::min(from.dimension, to.dimension);
        const size_t destinationBytes = size_t(GetVertexFormatSize(to.format)) * to.dimension;

        if (from.format == to.format)
        {
            // A smaller destination takes what fits, so a copy never spills
            // into the next channel; a larger one gets zeros after the copy.
            const size_t copyBytes = size_t(GetVertexFormatSize(from.format)) * components;
            for (uint32_t v = 0; v < vertexCount; ++v, source += sourceStride, destination += destinationStride)
            {
                CopyChannelBytes(destination, source, copyBytes);
                // Two floats going into three copy 8 bytes and clear the remaining 4.
                if (copyBytes < destinationBytes)
                    std::memset(destination + copyBytes, 0, destinationBytes - copyBytes);
            }
        }
        else if (to.format == kChannelFormatFloat &&
                 (from.format == kChannelFormatFloat16 || from.format == kChannelFormatByte))
        {
            const bool half = from.format == kChannelFormatFloat16;
            for (uint32_t v = 0; v < vertexCount; ++v, source += sourceStride, destination += destinationStride)
            {
                // Starting from zeros gives components the source lacks the value 0.
                float values[4] = {0.0f, 0.0f, 0.0f, 0.0f};
                for (int i = 0; i < components && i < 4; ++i)
                {
                    if (half)
                    {
                        uint16_t bits;
                        std::memcpy(&bits, source + 2 * i, 2);
                        values[i] = HalfToFloat(bits);
                    }
                    else
                        values[i] = float(source[i]) / 255.0f * 2.0f - 1.0f;
                }
                // The destination's own size limits the write, so the unused end of the array
                // never reaches the next channel.
                std::memcpy(destination, values, std::min(destinationBytes, sizeof(values)));
            }
        }
        else if (from.format == kChannelFormatFloat &&
                 (to.format == kChannelFormatFloat16 || to.format == kChannelFormatByte))
        {
            // The way back, for float data moving into a compressed layout
            // (a decompressed mesh whose streams are half or byte).
            const bool half = to.format == kChannelFormatFloat16;
            for (uint32_t v = 0; v < vertexCount; ++v, source += sourceStride, destination += destinationStride)
            {
                // Runs over the destination's components, not the shared ones, so each of them is
                // written; those without a source take 0, which is stored as 128 in the byte
                // format.
                for (int i = 0; i < to.dimension; ++i)
                {
                    float value = 0.0f;
                    if (i < components)
                        std::memcpy(&value, source + 4 * i, 4);
                    if (half)
                    {
                        const uint16_t bits = FloatToHalf(value);
                        std::memcpy(destination + 2 * i, &bits, 2);
                    }
                    else
                    {
                        // byte / 255 × 2 − 1 read back, nearest byte; NaN as 0.
                        const float scaled = value == value ? (value + 1.0f) * 127.5f + 0.5f : 128.0f;
                        // The added 0.5 makes the truncating cast round to nearest, and the clamp
                        // covers values outside -1 to 1. Thus -1 gives 0.5 and byte 0, 0 gives
                        // 128, and 1 gives 255.5, clamped to 255.
                        destination[i] = uint8_t(std::clamp(scaled, 0.0f, 255.0f));
                    }
                }
            }
        }
        else
            ErrorString("Unsupported conversion of vertex formats");
    }
}

// The caller keeps vertexCount within both objects' counts; neither is resized here.
void CopyVertexChannels(uint32_t vertexCount, uint32_t channelMask, const VertexData& source,
                        VertexData& destination)
{
    CopyVertexChannels(vertexCount, channelMask, source.GetStreams(), source.GetChannels(), source.GetDataPtr(),
                       destination.GetStreams(), destination.GetChannels(), destination.GetDataPtr());
}

// A subset is enough, so data with fewer channels than the layout allows passes, and data without
// channels fits every layout. A channel sitting in another stream fails.
bool IsStreamLayoutCompatible(const VertexData& data, const StreamLayout& layout)
{
    for (int s = 0; s < kMaxVertexStreams; ++s)
        if ((data.GetStream(s).channelMask & ~layout.channelMasks[s]) != 0)
            return false;
    return true;
}

bool IsChannelLayoutCompatible(const VertexData& data, const ChannelFormatLayout& layout)
{
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        const ChannelInfo& channel = data.GetChannel(c);
        // Absent channels are passed over, whatever the layout says about them.
        if (channel.dimension != 0 &&
            (channel.format != layout.channels[c].format || channel.dimension != layout.channels[c].dimension))
            return false;
    }
    return true;
}

template <class TransferFunction>
void VertexData::Transfer(TransferFunction& transfer)
{
    // The branch is chosen at compile time, so TransferReadData, which needs a reader, is
    // instantiated for reading transfers only. Both branches must name the same fields in the same
    // order.
    if constexpr (TransferFunction::IsReading())
    {
        TransferReadData(transfer);
        return;
    }
    else
    {
        transfer.Transfer(m_CurrentChannels, "m_CurrentChannels");
        transfer.Transfer(m_VertexCount, "m_VertexCount");
        dynamic_array<ChannelInfo> channels(kMemTempAllocId);
        channels.assign(m_Channels, m_Channels + kShaderChannelCount);
        transfer.Transfer(channels, "m_Channels");
        dynamic_array<StreamInfo> streams(kMemTempAllocId);
        streams.assign(m_Streams, m_Streams + kMaxVertexStreams);
        transfer.Transfer(streams, "m_Streams");
        // After ComputeLayout without an allocation m_DataSize can be non-zero while there is no
        // block; the size written then is 0, to match the bytes that follow.
        unsigned dataSize = m_Data != nullptr ? m_DataSize : 0;
        transfer.TransferTypeless(&dataSize, "m_DataSize");
        transfer.TransferTypelessData(dataSize, m_Data);
    }
}

template <class TransferFunction>
void VertexData::TransferReadData(TransferFunction& transfer)
{
    // The stored values go into locals first, because Clear below resets the members.
    uint32_t storedChannels = 0;
    uint32_t storedCount = 0;
    transfer.Transfer(storedChannels, "m_CurrentChannels");
    transfer.Transfer(storedCount, "m_VertexCount");
    dynamic_array<ChannelInfo> channels(kMemTempAllocId);
    transfer.Transfer(channels, "m_Channels");
    dynamic_array<StreamInfo> streams(kMemTempAllocId);
    transfer.Transfer(streams, "m_Streams");

    Clear();
    // An array of another length is ignored, and its records stay as Clear left them.
    if (channels.size() == kShaderChannelCount)
        std::copy(channels.begin(), channels.end(), m_Channels);
    if (streams.size() == kMaxVertexStreams)
        std::copy(streams.begin(), streams.end(), m_Streams);

    // Offsets, strides and stream offsets are laid out again from the stored
    // masks and formats, never taken from the file.
    uint32_t streamMasks = 0;
    StreamLayout storedStreams;
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        storedStreams.channelMasks[s] = m_Streams[s].channelMask & kAllChannelsMask;
        streamMasks |= storedStreams.channelMasks[s];
    }
    bool consistent = true;
    if (streamMasks != 0)
    {
        // This is a copy because ComputeLayout rewrites m_Channels while it reads the formats.
        const ChannelFormatLayout storedFormats = GetChannelsLayout();
        for (int c = 0; c < kShaderChannelCount; ++c)
        {
            const ChannelFormatLayout::Entry& entry = storedFormats.channels[c];
            // Only channels that a stream names are checked. The limit of four components of at
            // most 4 bytes keeps six channels within 96 bytes, so offsets and stride fit the 8-bit
            // values ComputeLayout casts them to.
            if ((streamMasks & (1u << c)) != 0 &&
                (entry.dimension == 0 || entry.dimension > 4 || GetVertexFormatSize(entry.format) == 0))
                consistent = false;
        }
        ComputeLayout(streamMasks, storedCount, storedStreams, storedFormats);
    }
    else
        ComputeLayout(storedChannels, storedCount, StreamLayoutSingle, ChannelLayoutFloat);

    // The layout's size in 64 bits, so that a huge stored vertex count cannot
    // wrap the 32-bit sum.
    uint64_t needed = 0;
    // Repeats the sum of ComputeLayout, with the same rounding to 16. At a stride of 16, 268435456
    // vertices need 4294967296 bytes, which 32 bits would hold as 0, and any stored size would
    // pass.
    for (int s = 0; s < kMaxVertexStreams; ++s)
        if (m_Streams[s].channelMask != 0)
            needed = ((needed + 15) & ~uint64_t(15)) + uint64_t(m_Streams[s].stride) * storedCount;

    unsigned storedSize = 0;
    transfer.TransferTypeless(&storedSize, "m_DataSize");
    // Only too few bytes are refused; a stored size above the need is accepted and kept.
    if (!consistent || storedSize < needed)
    {
        if (!consistent)
            ErrorStringMsg("Vertex data names a channel without a valid format or dimension; the vertex data is "
                           "left empty");
        else
            ErrorStringMsg("Vertex data holds %u bytes but its layout needs %llu for %u vertices; the vertex data "
                           "is left empty",
                           storedSize, static_cast<unsigned long long>(needed), storedCount);
        Clear();
        // The rejected record's bytes are still put through the transfer, with no destination,
        // because they are part of the serialized form.
        if (transfer.GetReader().CheckElementCount(storedSize, 1))
            transfer.TransferTypelessData(storedSize, nullptr);
        return;
    }
    // The size comes from the input, so it is checked before memory is allocated for it.
    if (!transfer.GetReader().CheckElementCount(storedSize, 1))
    {
        Clear();
        return;
    }
    // Replaces the computed size with the stored one, so the block has room for all the bytes
    // transferred next.
    m_DataSize = storedSize;
    m_Data = AllocateData(m_DataSize);
    transfer.TransferTypelessData(storedSize, m_Data);
}

// The template bodies are visible in this source file only, so each transfer type used elsewhere
// needs an instantiation here, or linking fails.
template void VertexData::Transfer(BinaryReadTransfer&);
template void VertexData::Transfer(BinaryWriteTransfer&);
template void VertexData::Transfer(TypeTreeTransfer&);
template void VertexData::Transfer(ReferenceRemapTransfer&);

#pragma once

// The per-vertex attribute block of a mesh: up to six channels, each with its
// own element format and dimension, interleaved in up to four streams inside
// one allocation. The channel and stream records are the device's own
// (VertexLayout.h), so a mesh hands them to its vertex buffer unchanged.

#include <cstddef>
#include <cstdint>

#include "Runtime/GfxDevice/VertexLayout.h"

// Size in bytes of one component of a format (Float 4, Float16 2, Color 4,
// Byte 1); 0 for a value that is not a format.
int GetVertexFormatSize(int format);

// The (format, dimension) of each channel, in channel order.
struct ChannelFormatLayout
{
    struct Entry
    {
        uint8_t format;
        uint8_t dimension;
    };
    Entry channels[kShaderChannelCount];
};

// The channel mask each of the four streams takes.
struct StreamLayout
{
    uint32_t channelMasks[kMaxVertexStreams];
};

extern const ChannelFormatLayout ChannelLayoutFloat;
extern const ChannelFormatLayout ChannelLayoutHalf;
extern const ChannelFormatLayout ChannelLayoutByte;
// Every channel in stream 0.
extern const StreamLayout StreamLayoutSingle;
// Position, normal and tangent in stream 0; colour and texture coordinates in
// stream 1, so that skinning rewrites one stream only.
extern const StreamLayout StreamLayoutSplit;

// A channel's elements: a pointer to the first and the byte distance between
// consecutive vertices. Null for an absent channel.
template <class T>
class StrideIterator
{
public:
    StrideIterator() = default;
    StrideIterator(void* pointer, int stride) : m_Pointer(static_cast<uint8_t*>(pointer)), m_Stride(stride) {}
    template <class U>
    explicit StrideIterator(const StrideIterator<U>& other)
        : m_Pointer(static_cast<uint8_t*>(other.GetPointer())), m_Stride(other.GetStride())
    {
    }

    T& operator*() const { return *reinterpret_cast<T*>(m_Pointer); }
    T* operator->() const { return reinterpret_cast<T*>(m_Pointer); }
    T& operator[](size_t index) const { return *reinterpret_cast<T*>(m_Pointer + index * size_t(m_Stride)); }
    StrideIterator& operator++()
    {
        m_Pointer += m_Stride;
        return *this;
    }
    bool operator==(const StrideIterator& other) const { return m_Pointer == other.m_Pointer; }
    bool operator!=(const StrideIterator& other) const { return m_Pointer != other.m_Pointer; }

    void* GetPointer() const { return m_Pointer; }
    int GetStride() const { return m_Stride; }
    bool IsNull() const { return m_Pointer == nullptr; }

private:
    uint8_t* m_Pointer = nullptr;
    int m_Stride = 0;
};

class VertexData
{
public:
    VertexData() = default;
    ~VertexData();
    VertexData(const VertexData&) = delete;
    VertexData& operator=(const VertexData&) = delete;

    static const char* GetTypeString() { return "VertexData"; }

    // Lays out the requested channels for vertexCount vertices: channel
    // records, stream records, sizes. Allocates nothing.
    void ComputeLayout(uint32_t requestedMask, uint32_t vertexCount, const StreamLayout& streams,
                       const ChannelFormatLayout& formats);
    // Lays out again and reallocates, keeping the values of the channels that
    // stay (converted where their format changed) for the vertices that stay.
    void Resize(uint32_t vertexCount, uint32_t requestedMask, const StreamLayout& streams,
                const ChannelFormatLayout& formats);
    void Swap(VertexData& other);

    template <class T>
    StrideIterator<T> GetChannelIterator(int channel) const
    {
        const ChannelInfo& info = m_Channels[channel];
        if (info.dimension == 0)
            return StrideIterator<T>();
        const StreamInfo& stream = m_Streams[info.stream];
        return StrideIterator<T>(m_Data + stream.offset + info.offset, stream.stride);
    }
    template <class T>
    StrideIterator<T> GetChannelEnd(int channel) const
    {
        StrideIterator<T> begin = GetChannelIterator<T>(channel);
        if (begin.IsNull())
            return begin;
        return StrideIterator<T>(static_cast<uint8_t*>(begin.GetPointer()) + size_t(m_VertexCount) * begin.GetStride(),
                                 begin.GetStride());
    }

    StreamLayout GetStreamsLayout() const;
    ChannelFormatLayout GetChannelsLayout() const;

    const ChannelInfo& GetChannel(int channel) const { return m_Channels[channel]; }
    const ChannelInfo* GetChannels() const { return m_Channels; }
    const StreamInfo& GetStream(int stream) const { return m_Streams[stream]; }
    const StreamInfo* GetStreams() const { return m_Streams; }
    bool HasChannel(int channel) const { return m_Channels[channel].dimension != 0; }
    uint32_t GetChannelMask() const { return m_CurrentChannels; }
    uint32_t GetVertexCount() const { return m_VertexCount; }
    uint32_t GetVertexSize() const { return m_VertexSize; }
    uint32_t GetDataSize() const { return m_DataSize; }
    uint8_t* GetDataPtr() const { return m_Data; }

    // The serialized form; reading checks the stored layout against the
    // stored bytes and leaves the record empty when they disagree.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    void FreeData();
    void Clear();
    template <class TransferFunction>
    void TransferReadData(TransferFunction& transfer);

    ChannelInfo m_Channels[kShaderChannelCount];
    StreamInfo m_Streams[kMaxVertexStreams];
    uint32_t m_VertexSize = 0;
    uint8_t* m_Data = nullptr;
    uint32_t m_CurrentChannels = 0;
    uint32_t m_VertexCount = 0;
    uint32_t m_DataSize = 0;
};

// Copies the channels of the mask for the first vertexCount vertices from one
// layout to another. Same formats copy; Float16 and Byte convert to Float;
// any other pair logs "Unsupported conversion of vertex formats" and leaves
// that destination channel as it was.
void CopyVertexChannels(uint32_t vertexCount, uint32_t channelMask, const StreamInfo* sourceStreams,
                        const ChannelInfo* sourceChannels, const uint8_t* sourceData,
                        const StreamInfo* destinationStreams, const ChannelInfo* destinationChannels,
                        uint8_t* destinationData);
void CopyVertexChannels(uint32_t vertexCount, uint32_t channelMask, const VertexData& source,
                        VertexData& destination);

// Whether every stream's channels are a subset of the layout's for it.
bool IsStreamLayoutCompatible(const VertexData& data, const StreamLayout& layout);
// Whether every present channel has exactly the layout's format and dimension.
bool IsChannelLayoutCompatible(const VertexData& data, const ChannelFormatLayout& layout);

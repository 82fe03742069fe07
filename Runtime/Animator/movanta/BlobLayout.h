#pragma once

// Sizes of blob structures: in memory, in one of the layouts a blob can be
// written in, and in the binary stream at the least.

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "Runtime/Animator/movanta/OffsetPtr.h"
#include "Runtime/Serialize/TransferFlags.h"

namespace movanta
{
// How offset pointers are laid out: this process's own layout (pointer-sized
// offset and resolved-address words), 32-bit offsets, or 64-bit offsets.
enum BlobLayoutKind
{
    kBlobLayoutNative,
    kBlobLayout32BitOffsets,
    kBlobLayout64BitOffsets,
    kBlobLayoutKindCount
};

struct BlobMeasure
{
    size_t size;
    size_t alignment;
};

template <class T>
struct IsOffsetPtr : std::false_type
{
};
template <class T>
struct IsOffsetPtr<OffsetPtr<T>> : std::true_type
{
};

template <class T>
inline constexpr bool kIsBlobWord = std::is_arithmetic_v<T> && sizeof(T) == 4;
template <class T>
inline constexpr bool kIsBlobByte = std::is_arithmetic_v<T> && sizeof(T) == 1;

inline BlobMeasure MeasureOffsetPtr(BlobLayoutKind layout)
{
    switch (layout)
    {
    case kBlobLayoutNative:
        return {sizeof(OffsetPtr<int>), alignof(OffsetPtr<int>)};
    case kBlobLayout64BitOffsets:
        return {8, 4};
    default:
        return {4, 4};
    }
}

inline size_t AlignSize(size_t size, size_t alignment)
{
    return alignment <= 1 ? size : (size + alignment - 1) / alignment * alignment;
}

template <class T>
BlobMeasure MeasureBlob(BlobLayoutKind layout);

// Walks a structure's fields (without following its pointers) and places each
// at the next multiple of its alignment.
class BlobLayoutTransfer
{
public:
    static constexpr bool kIsBlobLayout = true;
    static constexpr bool IsReading() { return false; }
    static constexpr bool IsWriting() { return false; }
    static constexpr bool IsRemapPPtrTransfer() { return false; }
    static constexpr bool IsTypeTreeTransfer() { return false; }

    explicit BlobLayoutTransfer(BlobLayoutKind layout) : m_Layout(layout) {}

    template <class T>
    void Transfer(T& data, const char* name, TransferMetaFlags metaFlags = kMetaNone)
    {
        if constexpr (kIsBlobWord<T> || kIsBlobByte<T>)
            Place({sizeof(T), sizeof(T)});
        else if constexpr (std::is_same_v<T, float4>)
            Place({16, 16});
        else
            Place(MeasureBlob<T>(m_Layout));
    }
    void Align() {}
    void SetVersion(int) {}
    void AddMetaFlag(TransferMetaFlags) {}

    void PlaceOffsetPtr() { Place(MeasureOffsetPtr(m_Layout)); }
    void PlaceBlobArray(bool sharesCount)
    {
        if (!sharesCount)
            Place({4, 4});
        PlaceOffsetPtr();
    }
    void PlaceStaticArray(size_t count) { Place({4 * count, 4}); }

    BlobMeasure Result() const { return {AlignSize(m_Size, m_Alignment), m_Alignment}; }

private:
    void Place(BlobMeasure measure)
    {
        m_Size = AlignSize(m_Size, measure.alignment) + measure.size;
        if (measure.alignment > m_Alignment)
            m_Alignment = measure.alignment;
    }

    BlobLayoutKind m_Layout;
    size_t m_Size = 0;
    size_t m_Alignment = 4;
};

// The size and alignment of a blob structure in a layout, worked out once.
template <class T>
BlobMeasure MeasureBlob(BlobLayoutKind layout)
{
    if constexpr (std::is_same_v<T, float4>)
        return {16, 16};
    static const auto measures = [] {
        struct Measures
        {
            BlobMeasure of[kBlobLayoutKindCount];
        } result;
        for (int kind = 0; kind < kBlobLayoutKindCount; ++kind)
        {
            BlobLayoutTransfer transfer(static_cast<BlobLayoutKind>(kind));
            T local{};
            local.Transfer(transfer);
            BlobMeasure measure = transfer.Result();
            // Structures declared 16-aligned are so in every layout.
            if (alignof(T) >= 16 && measure.alignment < 16)
                measure = {AlignSize(measure.size, 16), 16};
            result.of[kind] = measure;
        }
        return result;
    }();
    return measures.of[layout];
}

// The least number of bytes one structure takes in the binary stream (every
// array empty, every pointed-to structure at its least): bounds the element
// counts a reader accepts before it allocates.
class StreamSizeTransfer
{
public:
    static constexpr bool kIsStreamSize = true;
    static constexpr bool IsReading() { return false; }
    static constexpr bool IsWriting() { return false; }
    static constexpr bool IsRemapPPtrTransfer() { return false; }
    static constexpr bool IsTypeTreeTransfer() { return false; }

    template <class T>
    void Transfer(T& data, const char* name, TransferMetaFlags metaFlags = kMetaNone)
    {
        if constexpr (kIsBlobWord<T> || kIsBlobByte<T>)
            m_Size += sizeof(T);
        else
            data.Transfer(*this);
    }
    void Align() { m_Size = AlignSize(m_Size, 4); }
    void SetVersion(int) {}
    void AddMetaFlag(TransferMetaFlags) {}
    void Add(size_t bytes) { m_Size += bytes; }

    size_t Result() const { return m_Size; }

private:
    size_t m_Size = 0;
};

template <class T>
size_t MinimumStreamSize()
{
    if constexpr (kIsBlobWord<T> || kIsBlobByte<T>)
    {
        return sizeof(T);
    }
    else
    {
        static const size_t size = [] {
            StreamSizeTransfer transfer;
            T local{};
            local.Transfer(transfer);
            return transfer.Result() > 0 ? transfer.Result() : size_t(1);
        }();
        return size;
    }
}
} // namespace movanta

#pragma once

// How blob fields pass through every transfer kind: the engine's binary
// reader and writer, its type-tree and reference-remap transfers, and the
// blob writer and measuring transfers of this folder. A blob structure's
// Transfer calls transfer.Transfer for its plain fields and these functions
// for its offset pointers, arrays and fixed arrays.

#include <algorithm>

#include "Runtime/Animator/movanta/BlobLayout.h"
#include "Runtime/Animator/movanta/BlobWriter.h"
#include "Runtime/Animator/movanta/memory.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"

namespace movanta
{
template <class TransferFunction>
concept BlobWriting = requires { TransferFunction::kIsBlobWriter; };
template <class TransferFunction>
concept BlobMeasuring = requires { TransferFunction::kIsBlobLayout; };
template <class TransferFunction>
concept StreamMeasuring = requires { TransferFunction::kIsStreamSize; };
template <class TransferFunction>
concept BinaryStreaming = std::is_same_v<TransferFunction, BinaryReadTransfer> ||
                          std::is_same_v<TransferFunction, BinaryWriteTransfer>;

template <class TransferFunction, class T>
void TransferOffsetPtr(TransferFunction& transfer, OffsetPtr<T>& pointer, const char* name,
                       TransferMetaFlags metaFlags = kMetaNone);

namespace detail
{
template <class T>
size_t ElementStreamSize()
{
    if constexpr (IsOffsetPtr<T>::value)
        return MinimumStreamSize<typename T::value_type>();
    else
        return MinimumStreamSize<T>();
}

template <class TransferFunction, class E>
void TransferElement(TransferFunction& transfer, E& element, TransferMetaFlags metaFlags)
{
    if constexpr (IsOffsetPtr<E>::value)
        TransferOffsetPtr(transfer, element, "data", metaFlags);
    else
        transfer.Transfer(element, "data", metaFlags);
}

// Reads count elements into a new run from the allocator (null for 0).
template <class E>
E* ReadBlobElements(BinaryReadTransfer& transfer, uint32_t& count, TransferMetaFlags metaFlags)
{
    if constexpr (kIsBlobWord<E>)
    {
        return static_cast<E*>(transfer.TransferBlobArray(count));
    }
    else
    {
        transfer.Transfer(count, "size");
        if (count == 0)
            return nullptr;
        memory::Allocator* allocator = transfer.GetAllocator();
        ARDYN_ASSERT(allocator != nullptr);
        if (allocator == nullptr || !transfer.GetReader().CheckElementCount(count, ElementStreamSize<E>()))
        {
            count = 0;
            return nullptr;
        }
        E* elements = memory::NewBlobArray<E>(*allocator, count);
        if (elements == nullptr)
        {
            count = 0;
            return nullptr;
        }
        for (uint32_t i = 0; i < count; ++i)
            TransferElement(transfer, elements[i], metaFlags);
        return elements;
    }
}
} // namespace detail

// An offset pointer: in type trees an "OffsetPtr" node with the target as
// "data"; in the stream only the target's fields. Reading and writing give a
// null pointer a new default target from the transfer's allocator first, so
// the stream always holds a target.
template <class TransferFunction, class T>
void TransferOffsetPtr(TransferFunction& transfer, OffsetPtr<T>& pointer, const char* name,
                       TransferMetaFlags metaFlags)
{
    if constexpr (BlobWriting<TransferFunction>)
    {
        transfer.TransferOffsetPtrField(pointer);
    }
    else if constexpr (BlobMeasuring<TransferFunction>)
    {
        transfer.PlaceOffsetPtr();
    }
    else if constexpr (StreamMeasuring<TransferFunction>)
    {
        T local{};
        transfer.Transfer(local, "data");
    }
    else if constexpr (TransferFunction::IsTypeTreeTransfer())
    {
        transfer.BeginTransfer(name, "OffsetPtr", &pointer, metaFlags);
        T local{};
        transfer.Transfer(local, "data");
        transfer.EndTransfer();
    }
    else if constexpr (TransferFunction::IsRemapPPtrTransfer())
    {
        // Blobs hold no object references.
    }
    else
    {
        if (pointer.IsNull() && transfer.GetAllocator() != nullptr)
            pointer.Set(memory::NewBlob<T>(*transfer.GetAllocator()));
        T* target = pointer.Resolve();
        if (target != nullptr)
        {
            transfer.Transfer(*target, "data");
        }
        else
        {
            // Without an allocator the reader still keeps the stream in step.
            ARDYN_ASSERT(TransferFunction::IsWriting());
            T local{};
            transfer.Transfer(local, "data");
        }
    }
}

// A blob array: a count field and an offset pointer to the elements. In type
// trees a "vector"; in the stream the count, then each element. A count the
// object's remaining bytes cannot hold is refused before anything is taken
// from the allocator. sharesCount: the count field already belongs to the
// array before this one, whose count the stream repeats here; should the two
// stored counts differ, the field keeps the smaller, which both arrays hold.
template <class TransferFunction, class E>
void TransferBlobArray(TransferFunction& transfer, uint32_t& count, OffsetPtr<E>& elements, const char* name,
                       bool sharesCount = false, TransferMetaFlags elementMetaFlags = kMetaNone)
{
    if constexpr (BlobWriting<TransferFunction>)
    {
        transfer.TransferBlobArrayField(count, elements, sharesCount,
                                        [&](E& element) { detail::TransferElement(transfer, element, elementMetaFlags); });
    }
    else if constexpr (BlobMeasuring<TransferFunction>)
    {
        transfer.PlaceBlobArray(sharesCount);
    }
    else if constexpr (StreamMeasuring<TransferFunction>)
    {
        transfer.Add(4);
    }
    else if constexpr (TransferFunction::IsTypeTreeTransfer())
    {
        int32_t size = 0;
        transfer.BeginTransfer(name, "vector", &count, kMetaNone);
        transfer.BeginArrayTransfer("Array", "Array", &size, kMetaNone);
        E local{};
        detail::TransferElement(transfer, local, elementMetaFlags);
        transfer.EndArrayTransfer();
        transfer.EndTransfer();
    }
    else if constexpr (TransferFunction::IsRemapPPtrTransfer())
    {
    }
    else if constexpr (TransferFunction::IsReading())
    {
        uint32_t stored = 0;
        elements.Set(detail::ReadBlobElements<E>(transfer, stored, elementMetaFlags));
        count = sharesCount ? std::min(count, stored) : stored;
    }
    else
    {
        if constexpr (kIsBlobWord<E> && std::is_same_v<TransferFunction, BinaryWriteTransfer>)
        {
            transfer.TransferBlobArray(elements.IsNull() ? 0 : count, elements.Get());
        }
        else
        {
            E* data = elements.Get();
            uint32_t stored = data != nullptr ? count : 0;
            transfer.Transfer(stored, "size");
            for (uint32_t i = 0; i < stored; ++i)
                detail::TransferElement(transfer, data[i], elementMetaFlags);
        }
    }
}

// A fixed array: "staticvector" in type trees; in the stream a count (the
// capacity when written) and the values. A stored count above the capacity
// keeps the first values and skips the rest; a smaller one leaves the
// remaining elements as they were.
template <class TransferFunction, class T, size_t N>
void TransferStaticArray(TransferFunction& transfer, StaticArray<T, N>& array, const char* name)
{
    if constexpr (BlobWriting<TransferFunction>)
    {
        transfer.TransferStaticArrayField(array);
    }
    else if constexpr (BlobMeasuring<TransferFunction>)
    {
        transfer.PlaceStaticArray(N);
    }
    else if constexpr (StreamMeasuring<TransferFunction>)
    {
        transfer.Add(4 + 4 * N);
    }
    else if constexpr (TransferFunction::IsTypeTreeTransfer())
    {
        int32_t size = 0;
        transfer.BeginTransfer(name, "staticvector", &array, kMetaNone);
        transfer.BeginArrayTransfer("Array", "Array", &size, kMetaNone);
        T local{};
        transfer.Transfer(local, "data");
        transfer.EndArrayTransfer();
        transfer.EndTransfer();
    }
    else if constexpr (TransferFunction::IsRemapPPtrTransfer())
    {
    }
    else if constexpr (TransferFunction::IsReading())
    {
        uint32_t stored = 0;
        transfer.Transfer(stored, "size");
        if (!transfer.GetReader().CheckElementCount(stored, 4))
            return;
        for (uint32_t i = 0; i < stored; ++i)
        {
            T value{};
            transfer.Transfer(value, "data");
            if (i < N)
                array.m_Data[i] = value;
        }
    }
    else
    {
        uint32_t stored = uint32_t(N);
        transfer.Transfer(stored, "size");
        for (size_t i = 0; i < N; ++i)
            transfer.Transfer(array.m_Data[i], "data");
    }
}

// The blob as one relocatable block in this process's layout, copied into
// memory from the allocator (alignment 16); size receives its byte count.
template <class T>
T* CopyBlob(T& root, memory::Allocator& allocator, size_t* size = nullptr)
{
    dynamic_array<unsigned char> output(kMemDynamicArrayId);
    BlobWriter writer(output, 0, BlobWriter::kNativeTargetPlatform);
    writer.WriteBlob(root);
    void* memory = allocator.Allocate(output.size(), 16);
    if (memory == nullptr)
        return nullptr;
    std::memcpy(memory, output.data(), output.size());
    if (size != nullptr)
        *size = output.size();
    return static_cast<T*>(memory);
}
} // namespace movanta

#pragma once

#include <cstdint>

#include "Runtime/Serialize/BlockCachedWriter.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/TransferAllocator.h"
#include "Runtime/Serialize/TransferFlags.h"

class CacheWriterBase;

// Writes a class's field list as little-endian bytes without padding of its
// own; the class transfer aligns where the format wants it.
class BinaryWriteTransfer
{
public:
    static constexpr bool IsReading() { return false; }
    static constexpr bool IsWriting() { return true; }
    static constexpr bool IsRemapPPtrTransfer() { return false; }
    static constexpr bool IsTypeTreeTransfer() { return false; }

    enum
    {
        kTargetPlatformMemory = -2
    };

    explicit BinaryWriteTransfer(uint32_t flags, int targetPlatform = kTargetPlatformMemory);

    // Starts at offset 0 of the cacher.
    void SetOutput(CacheWriterBase* cacher) { m_Writer.Init(cacher); }
    // Unlocks the current block and completes the output with the bytes
    // written.
    bool CompleteWriting() { return m_Writer.CompleteWriting(); }

    uint32_t GetFlags() const { return m_Flags; }
    // The allocator blob fields take their parts from (see TransferAllocator.h).
    void SetAllocator(movanta::memory::Allocator* allocator) { m_Allocator = allocator; }
    movanta::memory::Allocator* GetAllocator() const { return m_Allocator; }
    int GetTargetPlatform() const { return m_TargetPlatform; }
    BlockCachedWriter& GetWriter() { return m_Writer; }

    void Align() { m_Writer.Align(); }
    void SetVersion(int version) {}
    void AddMetaFlag(TransferMetaFlags metaFlags) {}
    void TransferTypeless(unsigned* byteCount, const char* name, TransferMetaFlags metaFlags = kMetaNone);
    void TransferTypelessData(unsigned byteCount, const void* data);

    template <class T>
    void Transfer(T& data, const char* name, TransferMetaFlags metaFlags = kMetaNone)
    {
        if constexpr (SerializeTraits<T>::kIsBasicType)
        {
            if constexpr (sizeof(T) == 1)
            {
                const unsigned char byte = static_cast<unsigned char>(data);
                m_Writer.Write8(&byte);
            }
            else
            {
                m_Writer.WriteSmall<sizeof(T)>(&data);
            }
        }
        else
        {
            SerializeTraits<T>::Transfer(data, *this);
        }
    }

    template <class Container>
    void TransferSTLStyleArray(Container& data)
    {
        typedef typename SerializeContainer<Container>::Element Element;
        const int32_t count = int32_t(data.size());
        m_Writer.Write32(&count);
        if constexpr (SerializeContainer<Container>::kContiguous && SerializeTraits<Element>::kIsBasicType &&
                      !std::is_same_v<Element, bool>)
        {
            if (count != 0)
                m_Writer.WriteBytes(data.data(), size_t(count) * sizeof(Element));
        }
        else
        {
            for (auto& element : data)
                Transfer(const_cast<typename Container::value_type&>(element), "data");
        }
    }

    // A blob array of 32-bit elements: the count, then each element.
    void TransferBlobArray(uint32_t count, const void* elements);

    // The instance ID (and 0), or with kTransferFileReferences the file and
    // path ID of the referenced object.
    void TransferPPtr(uintptr_t& word);

private:
    movanta::memory::Allocator* m_Allocator = nullptr;
    uint32_t m_Flags;
    BlockCachedWriter m_Writer;
    int m_TargetPlatform;
};

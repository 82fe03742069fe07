#pragma once

#include <cstdint>

#include "Runtime/Serialize/BlockCachedReader.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/TransferAllocator.h"
#include "Runtime/Serialize/TransferFlags.h"

class CacheReaderBase;

// Reads a class's field list back. A read past the object's bytes is reported
// once by the reader and yields zeros; element counts that cannot fit in the
// remaining bytes are refused the same way and leave the container empty.
class BinaryReadTransfer
{
public:
    static constexpr bool IsReading() { return true; }
    static constexpr bool IsWriting() { return false; }
    static constexpr bool IsRemapPPtrTransfer() { return false; }
    static constexpr bool IsTypeTreeTransfer() { return false; }

    explicit BinaryReadTransfer(uint32_t flags);

    // Reads [start, start + size) of the cacher.
    void SetInput(CacheReaderBase* cacher, size_t start, size_t size) { m_Reader.Init(cacher, start, size); }
    // The final position (the caller compares it with the expected end).
    size_t End() { return m_Reader.End(); }

    uint32_t GetFlags() const { return m_Flags; }
    // The allocator blob fields take their parts from (see TransferAllocator.h).
    void SetAllocator(movanta::memory::Allocator* allocator) { m_Allocator = allocator; }
    movanta::memory::Allocator* GetAllocator() const { return m_Allocator; }
    BlockCachedReader& GetReader() { return m_Reader; }

    void ReadDirect(void* destination, size_t n) { m_Reader.ReadBytes(destination, n); }
    void Align() { m_Reader.Align(); }
    void SetVersion(int version) {}
    void AddMetaFlag(TransferMetaFlags metaFlags) {}
    void TransferTypeless(unsigned* byteCount, const char* name, TransferMetaFlags metaFlags = kMetaNone);
    // Reads into destination, or skips with a null destination; then aligns.
    // Nothing at all for 0 bytes.
    void TransferTypelessData(unsigned byteCount, void* destination);

    template <class T>
    void Transfer(T& data, const char* name, TransferMetaFlags metaFlags = kMetaNone)
    {
        if constexpr (std::is_same_v<T, bool>)
        {
            unsigned char byte;
            m_Reader.Read8(&byte);
            data = byte != 0;
        }
        else if constexpr (SerializeTraits<T>::kIsBasicType)
        {
            m_Reader.ReadSmall<sizeof(T)>(&data);
        }
        else
        {
            SerializeTraits<T>::Transfer(data, *this);
        }
    }

    template <class Container>
    void TransferSTLStyleArray(Container& data)
    {
        typedef SerializeContainer<Container> Adapter;
        typedef typename Adapter::Element Element;
        uint32_t count = 0;
        m_Reader.Read32(&count);
        if (!m_Reader.CheckElementCount(count, SerializeTraits<Element>::kMinimumByteSize))
        {
            data.clear();
            return;
        }
        if constexpr (Adapter::kResizable)
        {
            Adapter::Resize(data, count);
            if constexpr (Adapter::kContiguous && SerializeTraits<Element>::kIsBasicType &&
                          !std::is_same_v<Element, bool>)
            {
                if (count != 0)
                    m_Reader.ReadBytes(data.data(), size_t(count) * sizeof(Element));
            }
            else
            {
                for (auto& element : data)
                    Transfer(element, "data");
            }
        }
        else
        {
            data.clear();
            for (uint32_t i = 0; i < count; ++i)
            {
                Element element{};
                Transfer(element, "data");
                data.insert(std::move(element));
            }
        }
    }

    // A blob array of 32-bit elements: the count, then for a count above 0 a
    // new run of that many elements from the transfer's allocator (alignment
    // 4) holding the stored bytes; count 0 gives null. A count the object's
    // remaining bytes cannot hold is reported by the reader and read as 0.
    void* TransferBlobArray(uint32_t& count);

    // The reference becomes the read instance ID marked with bit 0.
    void TransferPPtr(uintptr_t& word);

private:
    movanta::memory::Allocator* m_Allocator = nullptr;
    uint32_t m_Flags;
    BlockCachedReader m_Reader;
};

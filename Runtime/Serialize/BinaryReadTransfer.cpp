/*
 * Reads the field kinds that need more than a plain copy: sized raw bytes, object references and
 * blob arrays. All of them advance the one block reader, so each must consume what the writer
 * stored for the following field to start in the right place.
 */
#include "Runtime/Serialize/BinaryReadTransfer.h"

#include "Runtime/Core/Assert.h"
#include "Runtime/Objects/PPtr.h"

BinaryReadTransfer::BinaryReadTransfer(uint32_t flags) : m_Flags(flags) {}

void BinaryReadTransfer::TransferTypeless(unsigned* byteCount, const char* name, TransferMetaFlags metaFlags)
{
    m_Reader.Read32(byteCount);
}

void BinaryReadTransfer::TransferTypelessData(unsigned byteCount, void* destination)
{
    if (byteCount == 0)
        return;
    if (destination != nullptr)
        m_Reader.ReadBytes(destination, byteCount);
    else
        m_Reader.Skip(byteCount);
    m_Reader.Align();
}

void BinaryReadTransfer::TransferPPtr(uintptr_t& word)
{
    int32_t first = 0;
    int32_t second = 0;
    m_Reader.Read32(&first);
    // Read even when the flag is off and the value is dropped, since a reference always takes 8
    // bytes.
    m_Reader.Read32(&second);
    const int instanceID =
        (m_Flags & kTransferFileReferences) != 0 ? FileAndPathIDToInstanceID(first, second) : first;
    word = PPtrWord::FromInstanceID(instanceID);
}

void* BinaryReadTransfer::TransferBlobArray(uint32_t& count)
{
    m_Reader.Read32(&count);
    if (count == 0)
        return nullptr;
    ARDYN_ASSERT(m_Allocator != nullptr);
    if (m_Allocator == nullptr || !m_Reader.CheckElementCount(count, 4))
    {
        // Zeroed along with the null result, so the caller's count never promises elements that
        // are not there.
        count = 0;
        return nullptr;
    }
    void* elements = m_Allocator->Allocate(size_t(count) * 4, 4);
    if (elements == nullptr)
    {
        count = 0;
        return nullptr;
    }
    m_Reader.ReadBytes(elements, size_t(count) * 4);
    return elements;
}

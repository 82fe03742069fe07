/*
 * Writes the counterparts of the reader's special fields, sized raw bytes, object references and
 * blob arrays, through one block writer in the order of the calls.
 */
#include "Runtime/Serialize/BinaryWriteTransfer.h"

#include "Runtime/Objects/PPtr.h"

BinaryWriteTransfer::BinaryWriteTransfer(uint32_t flags, int targetPlatform)
    : m_Flags(flags), m_TargetPlatform(targetPlatform)
{
}

void BinaryWriteTransfer::TransferTypeless(unsigned* byteCount, const char* name, TransferMetaFlags metaFlags)
{
    m_Writer.Write32(byteCount);
}

void BinaryWriteTransfer::TransferTypelessData(unsigned byteCount, const void* data)
{
    m_Writer.WriteBytes(data, byteCount);
    m_Writer.Align();
}

void BinaryWriteTransfer::TransferPPtr(uintptr_t& word)
{
    const int instanceID = PPtrWord::GetInstanceID(word);
    int32_t first = instanceID;
    // Stays 0 without file references, which keeps the record at two 32-bit values in both modes.
    int32_t second = 0;
    if ((m_Flags & kTransferFileReferences) != 0)
        InstanceIDToFileAndPathID(instanceID, first, second);
    m_Writer.Write32(&first);
    m_Writer.Write32(&second);
}

void BinaryWriteTransfer::TransferBlobArray(uint32_t count, const void* elements)
{
    m_Writer.Write32(&count);
    // An empty array is just its count, so elements may be null then; three elements take 4 + 12
    // bytes.
    if (count != 0)
        m_Writer.WriteBytes(elements, size_t(count) * 4);
}

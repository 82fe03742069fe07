#include "Runtime/Serialize/BinaryReadTransfer.h"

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
    m_Reader.Read32(&second);
    const int instanceID =
        (m_Flags & kTransferFileReferences) != 0 ? FileAndPathIDToInstanceID(first, second) : first;
    word = PPtrWord::FromInstanceID(instanceID);
}

#include "Runtime/Serialize/ReferenceRemapTransfer.h"

#include "Runtime/Objects/PPtr.h"

ReferenceRemapTransfer::ReferenceRemapTransfer(uint32_t flags, bool writeBack)
    : m_Flags(flags), m_Functor(nullptr), m_MetaStack(kMemSerializationId), m_CurrentMeta(0),
      m_WriteBack(writeBack)
{
    // Room for the usual nesting up front: the unused-asset collection remaps
    // while the other managed threads are held, when allocating may wait on a
    // lock one of them holds.
    m_MetaStack.reserve(16);
    m_MetaStack.push_back(0);
}

void ReferenceRemapTransfer::PushMetaFlag(TransferMetaFlags flags)
{
    m_CurrentMeta = flags | m_MetaStack.back();
    m_MetaStack.push_back(m_CurrentMeta);
}

void ReferenceRemapTransfer::PopMetaFlag()
{
    if (m_MetaStack.size() > 1)
        m_MetaStack.pop_back();
    m_CurrentMeta = m_MetaStack.back();
}

void ReferenceRemapTransfer::TransferPPtr(uintptr_t& word)
{
    if (m_Functor == nullptr)
        return;
    const int instanceID = PPtrWord::GetInstanceID(word);
    const int result = m_Functor->GenerateInstanceID(instanceID, m_CurrentMeta);
    if (m_WriteBack)
        word = PPtrWord::FromInstanceID(result);
}

#include "Runtime/Objects/NamedObject.h"

#include <cstring>

#include "Runtime/Core/EngineString.h"
#include "Runtime/Objects/ImplementObjectClass.h"

NamedObject::NamedObject(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode)
{
}

NamedObject::~NamedObject() = default;

void NamedObject::SetName(const char* name)
{
    if (std::strcmp(name, m_Name.GetText()) == 0)
        return;
    m_Name.Set(name, GetMemoryLabel());
}

template <class TransferFunction>
void NamedObject::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsReading())
    {
        EngineString name;
        transfer.Transfer(name, "m_Name");
        m_Name.Set(name.c_str(), GetMemoryLabel());
    }
    else if constexpr (!TransferFunction::IsRemapPPtrTransfer())
    {
        EngineString name(m_Name.GetText());
        transfer.Transfer(name, "m_Name");
    }
}

IMPLEMENT_ABSTRACT_OBJECT_CLASS(NamedObject)

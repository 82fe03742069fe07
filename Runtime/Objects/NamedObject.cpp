/*
 * Keeps an object's name as an interned string, passing the object's own memory label both when
 * code sets the name and when a transfer runs over it.
 */
#include "Runtime/Objects/NamedObject.h"

#include <cstring>

#include "Runtime/Core/EngineString.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/InternedStringTransfer.h"

NamedObject::NamedObject(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode)
{
}

NamedObject::~NamedObject() = default;

void NamedObject::SetName(const char* name)
{
    // The name must not be null, since strcmp reads it.
    if (std::strcmp(name, m_Name.GetText()) == 0)
        return;
    m_Name.Set(name, GetMemoryLabel());
}

template <class TransferFunction>
void NamedObject::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TransferInternedName(transfer, m_Name, "m_Name", GetMemoryLabel());
}

IMPLEMENT_ABSTRACT_OBJECT_CLASS(NamedObject)

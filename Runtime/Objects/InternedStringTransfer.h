#pragma once

// The stored form of an object's interned name: a plain "string" field.
// Reading assigns it with the owner's memory label; remapping references has
// nothing to visit.

#include "Runtime/Core/EngineString.h"
#include "Runtime/Objects/InternedString.h"

template <class TransferFunction>
void TransferInternedName(TransferFunction& transfer, InternedString& name, const char* fieldName,
                          MemoryLabel label)
{
    if constexpr (TransferFunction::IsReading())
    {
        EngineString text;
        transfer.Transfer(text, fieldName);
        name.Set(text.c_str(), label);
    }
    else if constexpr (!TransferFunction::IsRemapPPtrTransfer())
    {
        EngineString text(name.GetText());
        transfer.Transfer(text, fieldName);
    }
}

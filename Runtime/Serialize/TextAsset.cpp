/*
 * Stores the text as one field, m_Script, written after the base class's fields, so the base part
 * comes first.
 */
#include "Runtime/Serialize/TextAsset.h"

#include "Runtime/Objects/ImplementObjectClass.h"

TextAsset::TextAsset(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode)
{
}

TextAsset::~TextAsset() = default;

template <class TransferFunction>
void TextAsset::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Script, "m_Script");
}

IMPLEMENT_OBJECT_CLASS(TextAsset)

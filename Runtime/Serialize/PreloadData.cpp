/*
 * Transfers the asset references that a level load reads ahead of its scene between a PreloadData
 * object and its serialized form.
 */
#include "Runtime/Serialize/PreloadData.h"

#include "Runtime/Objects/ImplementObjectClass.h"

PreloadData::PreloadData(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode)
{
}

PreloadData::~PreloadData() = default;

template <class TransferFunction>
void PreloadData::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Assets, "m_Assets");
    transfer.Align();
}

IMPLEMENT_OBJECT_CLASS(PreloadData)

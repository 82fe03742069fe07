#include "Runtime/Camera/GraphicsSettings.h"

#include "Runtime/Objects/ImplementObjectClass.h"

GraphicsSettings::GraphicsSettings(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}

GraphicsSettings::~GraphicsSettings() = default;

template <class TransferFunction> void GraphicsSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_AlwaysIncludedShaders, "m_AlwaysIncludedShaders");
}

IMPLEMENT_OBJECT_CLASS(GraphicsSettings)

#include "Runtime/Graphics/MeshRenderer.h"

#include "Runtime/Objects/ImplementObjectClass.h"

MeshRenderer::MeshRenderer(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode, kRendererMesh) {}

MeshRenderer::~MeshRenderer() = default;

template <class TransferFunction> void MeshRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

IMPLEMENT_OBJECT_CLASS(MeshRenderer)

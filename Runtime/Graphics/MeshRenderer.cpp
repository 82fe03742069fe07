#include "Runtime/Graphics/MeshRenderer.h"

#include "Runtime/Objects/DataOnlyComponents.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObjectClass.h"

MeshRenderer::MeshRenderer(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode, kRendererMesh) {}

MeshRenderer::~MeshRenderer() = default;

template <class TransferFunction> void MeshRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

IMPLEMENT_OBJECT_CLASS(MeshRenderer)

void HandMeshFilterMeshToRenderer(MeshFilter& filter, bool force)
{
    Ardyn::GameObject* gameObject = filter.GetGameObject();
    if (gameObject == nullptr)
        return;
    MeshRenderer* renderer = static_cast<MeshRenderer*>(gameObject->GetComponentOfExactClass(ClassID::MeshRenderer));
    if (renderer != nullptr && (force || renderer->GetSharedMesh().GetInstanceID() != filter.GetSharedMesh().GetInstanceID()))
        renderer->SetSharedMesh(filter.GetSharedMesh());
}

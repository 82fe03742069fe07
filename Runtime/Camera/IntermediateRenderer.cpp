#include "Runtime/Camera/IntermediateRenderer.h"

#include "Runtime/Graphics/Mesh.h"

void NotifyIntermediateRenderers(IntermediateRendererList& list, int event)
{
    // A renderer may leave the list while it is told, so the next node is
    // taken first.
    const ListNode<IntermediateRenderer>* end = list.end();
    for (ListNode<IntermediateRenderer>* node = list.front(); node != nullptr && node != end;)
    {
        ListNode<IntermediateRenderer>* next = node->GetNext();
        if (event == kIntermediateRendererAssetDeleted)
            node->GetOwner()->OnAssetDeleted();
        else
            node->GetOwner()->OnAssetBoundsChanged();
        node = next;
    }
}

void MeshIntermediateRenderer::Initialize(Mesh* mesh)
{
    m_Mesh = mesh;
    m_MeshNode.RemoveFromList();
    if (mesh != nullptr)
        mesh->GetIntermediateUsers().push_back(m_MeshNode);
}

void ClearCameraIntermediateRenderers(Camera&) {}

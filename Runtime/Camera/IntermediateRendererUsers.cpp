// What meshes tell the one-frame renderers that draw them; apart from the
// rest of the one-frame renderers, so that code holding meshes alone links
// without the render loops.
#include "Runtime/Camera/IntermediateRenderer.h"

void NotifyIntermediateRenderers(IntermediateRendererList& list, int event)
{
    // A renderer may leave the list while it is told, so the next node is
    // taken first.
    const ListNode<IntermediateRenderer>* end = list.end();
    for (ListNode<IntermediateRenderer>* node = list.front(); node != nullptr && node != end;)
    {
        ListNode<IntermediateRenderer>* next = node->GetNext();
        if (event == kIntermediateRendererAssetDeleted)
            node->GetOwner()->OnMeshDestroyed();
        else
            node->GetOwner()->OnAssetBoundsChanged();
        node = next;
    }
}

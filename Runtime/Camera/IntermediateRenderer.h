#pragma once

// One-frame renderers: what a script's draw request queues for one frame.
// Only the part the assets they draw reach is here: a mesh keeps its
// one-frame renderers in a list and tells them when it dies or its bounds
// change. Queuing and drawing them belongs to the render loops, which are
// not built yet.

#include "Runtime/Objects/ListNode.h"

class Camera;
class Mesh;

class IntermediateRenderer
{
public:
    virtual ~IntermediateRenderer() {}
    // The asset it draws is going away.
    virtual void OnAssetDeleted() {}
    // The asset's bounds changed.
    virtual void OnAssetBoundsChanged() {}
};

typedef List<IntermediateRenderer> IntermediateRendererList;

// Event 0 calls every renderer's OnAssetDeleted, event 1 OnAssetBoundsChanged,
// head to tail.
void NotifyIntermediateRenderers(IntermediateRendererList& list, int event);

enum
{
    kIntermediateRendererAssetDeleted = 0,
    kIntermediateRendererBoundsChanged = 1
};

// Draws a mesh for one frame; holds a plain pointer to it, which the mesh
// clears when it goes away.
class MeshIntermediateRenderer : public IntermediateRenderer
{
public:
    MeshIntermediateRenderer() : m_MeshNode(this) {}

    // Links into the mesh's list of one-frame renderers (leaving any list
    // the renderer was in).
    void Initialize(Mesh* mesh);
    Mesh* GetMesh() const { return m_Mesh; }
    void OnAssetDeleted() override { m_Mesh = nullptr; }

private:
    Mesh* m_Mesh = nullptr;
    ListNode<IntermediateRenderer> m_MeshNode;
};

// Forgets the one-frame draws queued for the camera after it has drawn.
// Queuing one-frame draws is not built yet (it comes with the replacement
// and vertex-lit loops and one-frame renderers): no camera has any.
void ClearCameraIntermediateRenderers(Camera& camera);

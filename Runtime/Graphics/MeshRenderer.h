#pragma once

// The renderer of a game object's mesh filter. It keeps the mesh reference
// its filter hands it, but meshes are not drawn by it yet: it takes part in
// the scene and culling like every renderer, with empty local bounds, and
// draws nothing. The mesh renderer issue adds its bounds from the mesh and
// its drawing.

#include "Runtime/Camera/Renderer.h"
#include "Runtime/Objects/PPtr.h"

class Mesh;
class MeshFilter;

class MeshRenderer : public Renderer
{
    DECLARE_OBJECT_CLASS(MeshRenderer, Renderer)

public:
    MeshRenderer(MemoryLabel label, ObjectCreationMode mode);

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    void Render(int subsetIndex, const ChannelBindings& channels) override {}

    // Set only by the game object's filter; not stored with the renderer.
    void SetSharedMesh(PPtr<Mesh> mesh) { m_Mesh = mesh; }
    PPtr<Mesh> GetSharedMesh() const { return m_Mesh; }

protected:
    ~MeshRenderer() override;

private:
    PPtr<Mesh> m_Mesh;
};

// Hands the filter's reference to its game object's mesh renderer (exact
// class); unless forced, only when the renderer's reference differs.
void HandMeshFilterMeshToRenderer(MeshFilter& filter, bool force);

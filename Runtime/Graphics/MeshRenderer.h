#pragma once

// The renderer of a game object's mesh filter. Meshes are not drawn by it
// yet: it takes part in the scene and culling like every renderer, with
// empty local bounds, and draws nothing. The mesh renderer issue replaces it
// with its bounds from the filter's mesh and its drawing.

#include "Runtime/Camera/Renderer.h"

class MeshRenderer : public Renderer
{
    DECLARE_OBJECT_CLASS(MeshRenderer, Renderer)

public:
    MeshRenderer(MemoryLabel label, ObjectCreationMode mode);

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    void Render(int subsetIndex, const ChannelBindings& channels) override {}

protected:
    ~MeshRenderer() override;
};

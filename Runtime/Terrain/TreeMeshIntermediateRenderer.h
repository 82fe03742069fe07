#pragma once

// A tree's mesh renderer for one submesh: a one-frame mesh renderer that the
// tree renderer keeps across frames in its own block pool, giving it this
// frame's layer, shadows, lightmap slot and properties before the camera
// collects it. Releasing it runs its destructor only: the pool is reset as a
// whole.

#include <new>

#include "Runtime/Camera/IntermediateRenderer.h"

class TreeMeshIntermediateRenderer : public MeshIntermediateRenderer
{
public:
    static TreeMeshIntermediateRenderer* Construct(void* storage)
    {
        return new (storage) TreeMeshIntermediateRenderer();
    }
    ~TreeMeshIntermediateRenderer() override = default;
    void Release() override { this->~TreeMeshIntermediateRenderer(); }
    void SetLayer(int layer) { m_Layer = layer >= 32 || layer < 0 ? 0 : layer; }

private:
    TreeMeshIntermediateRenderer() = default;
};

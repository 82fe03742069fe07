#pragma once

// The per-frame skinning pass as the player loop (selector 1) and the 3D
// physics step (selector 0, renderers that feed a cloth) call it. The
// rendering module installs the real pass (SkinnedMeshRenderer.h); until
// then the null one skins nothing.

#include "Runtime/Core/dynamic_array.h"

class SkinnedMeshRenderer;

class SkinnedMeshes
{
public:
    virtual ~SkinnedMeshes() {}
    // The renderers skinned are appended to outRenderers when given.
    virtual void UpdateSkinnedMeshes(int passSelector, dynamic_array<SkinnedMeshRenderer*>* outRenderers) {}
    // Copies the renderers' CPU output buffers into their vertex buffers.
    virtual void CopySkinnedVerticesToVBO(const dynamic_array<SkinnedMeshRenderer*>& renderers) {}
};

// The installed pass, or the null one; null puts the null one back. The
// caller keeps ownership.
SkinnedMeshes& GetSkinnedMeshes();
void SetSkinnedMeshes(SkinnedMeshes* skinned);

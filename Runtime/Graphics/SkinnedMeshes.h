#pragma once

// The per-frame skinning pass over every registered skinned mesh renderer.
// Skinned meshes are not built yet: the pass in use is the null one, which
// has no renderer registered and does nothing. The mesh module installs its
// own with SetSkinnedMeshes.
class SkinnedMeshes
{
public:
    virtual ~SkinnedMeshes() {}
    virtual void UpdateSkinnedMeshes(bool updateAll, bool forceUpdate) {}
};

// The installed pass, or the null one; null puts the null one back. The
// caller keeps ownership.
SkinnedMeshes& GetSkinnedMeshes();
void SetSkinnedMeshes(SkinnedMeshes* skinned);

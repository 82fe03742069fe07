/*
 * Hands out the installed skinning pass; a reference obtained earlier does not follow a later
 * SetSkinnedMeshes.
 */
#include "Runtime/Player/ModuleInterfaces/SkinnedMeshes.h"

namespace
{
SkinnedMeshes gNullSkinnedMeshes;
SkinnedMeshes* gSkinnedMeshes = nullptr;
} // namespace

SkinnedMeshes& GetSkinnedMeshes()
{
    return gSkinnedMeshes != nullptr ? *gSkinnedMeshes : gNullSkinnedMeshes;
}

void SetSkinnedMeshes(SkinnedMeshes* skinned)
{
    gSkinnedMeshes = skinned;
}

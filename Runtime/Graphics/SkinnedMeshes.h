#pragma once

// The per-frame skinning pass over every registered skinned mesh renderer.
// Skinned meshes are not built yet: none is ever registered, so the pass does
// nothing.
void UpdateSkinnedMeshes(bool updateAll, bool forceUpdate);

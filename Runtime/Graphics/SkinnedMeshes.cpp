/*
 * Defines a free skinning update that ignores both flags and does nothing.
 */
#include "Runtime/Graphics/SkinnedMeshes.h"

void UpdateSkinnedMeshes(bool updateAll, bool forceUpdate) {}

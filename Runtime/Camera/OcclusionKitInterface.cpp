/*
 * Keeps one global kit pointer; installing another replaces it without releasing the first.
 */
#include "Runtime/Camera/OcclusionKitInterface.h"

namespace
{
IOcclusionKit* gOcclusionKit = nullptr;
}

IOcclusionKit* GetOcclusionKit()
{
    return gOcclusionKit;
}

void SetOcclusionKit(IOcclusionKit* kit)
{
    gOcclusionKit = kit;
}

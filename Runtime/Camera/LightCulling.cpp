#include "Runtime/Camera/LightCulling.h"

#include "Runtime/Camera/CullResults.h"

void CullLightsAndObjectLights(CullOutput& results)
{
    results.objectLightIndices.clear();
    results.objectLightOffsets.clear();
    results.shadowLights.clear();
    if (!results.needsPerObjectLights)
        return;
    results.objectLightOffsets.assign(results.nodes.size() + 1, 0);
}

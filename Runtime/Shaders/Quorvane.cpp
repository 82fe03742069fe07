/*
 * Brings the shader runtime's shared tables up and down behind one flag and holds the global limit
 * on shader LOD.
 */
#include "Runtime/Shaders/Quorvane.h"

#include <climits>

#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderParser.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderTags.h"
#include "Runtime/Shaders/TexEnv.h"

namespace
{
bool gQuorvaneInitialized = false;
int gGlobalMaximumLOD = INT_MAX;
} // namespace

void InitQuorvane()
{
    if (gQuorvaneInitialized)
        return;
    gQuorvaneInitialized = true;
    gGlobalMaximumLOD = INT_MAX;
    Quorvane::CreateGlobalProperties();
    CreateDefaultTexEnvs();
}

// Lowering the flag lets a later InitQuorvane create the global sheet and the default environments
// again; until then the LOD limit keeps its last value.
void CleanupQuorvane()
{
    Quorvane::ReleaseGlobalProperties();
    DestroyDefaultTexEnvs();
    CleanupFastPropertyNames();
    CleanupShaderKeywords();
    ClearShaderTags();
    CleanupShaderParser();
    gQuorvaneInitialized = false;
}

namespace Quorvane
{
int GetGlobalMaximumLOD()
{
    return gGlobalMaximumLOD;
}

void SetGlobalMaximumLOD(int lod)
{
    gGlobalMaximumLOD = lod;
}
} // namespace Quorvane

/*
 * Keeps two process-wide values in file-local variables behind getters and setters, storing the
 * fog mode without a range check.
 */
#include "Runtime/Camera/SceneRenderSwitches.h"

namespace
{
bool gPassStencilAllowed = true;
int gSceneFogMode = 0;
} // namespace

int GetSceneFogMode()
{
    return gSceneFogMode;
}

void SetSceneFogMode(int mode)
{
    gSceneFogMode = mode;
}

bool IsPassStencilAllowed()
{
    return gPassStencilAllowed;
}

void SetPassStencilAllowed(bool allowed)
{
    gPassStencilAllowed = allowed;
}

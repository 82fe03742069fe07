#include "Runtime/Camera/SceneRenderSwitches.h"

namespace
{
bool gPassStencilAllowed = true;
} // namespace

int GetSceneFogMode()
{
    return 0;
}

bool IsPassStencilAllowed()
{
    return gPassStencilAllowed;
}

void SetPassStencilAllowed(bool allowed)
{
    gPassStencilAllowed = allowed;
}

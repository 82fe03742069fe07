/*
 * Hands out the installed shader module, or a static do-nothing one when unset.
 */
#include "Runtime/Objects/IShaders.h"

namespace
{
IShaders gNullShaders;
IShaders* gShaders = nullptr;
} // namespace

IShaders& GetIShaders()
{
    return gShaders != nullptr ? *gShaders : gNullShaders;
}

void SetIShaders(IShaders* shaders)
{
    gShaders = shaders;
}

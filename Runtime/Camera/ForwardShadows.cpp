#include "Runtime/Camera/ForwardShadows.h"

bool AreForwardShadowsOn(const RenderLoop&, bool)
{
    return false;
}

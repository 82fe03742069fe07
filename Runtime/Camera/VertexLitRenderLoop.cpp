#include "Runtime/Camera/VertexLitRenderLoop.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderLoop.h"

void VertexLitLoop(RenderLoop& loop, RenderObjectDataContainer&, bool, const CulledLightSet*, bool, bool clear)
{
    if (clear)
        loop.camera->Clear(false);
}

/*
 * Keeps two independent slots, one for the renderer scene and one for the render manager, so
 * either can be installed or reset while the other stays.
 */
#include "Runtime/Player/ModuleInterfaces/RenderLoops.h"

namespace
{
RendererScene gNullScene;
RendererScene* gScene = nullptr;
RenderManager gNullRenderManager;
RenderManager* gRenderManager = nullptr;
} // namespace

RendererScene& GetScene()
{
    return gScene != nullptr ? *gScene : gNullScene;
}

void SetRendererScene(RendererScene* scene)
{
    gScene = scene;
}

RenderManager& GetRenderManager()
{
    return gRenderManager != nullptr ? *gRenderManager : gNullRenderManager;
}

void SetRenderManager(RenderManager* manager)
{
    gRenderManager = manager;
}

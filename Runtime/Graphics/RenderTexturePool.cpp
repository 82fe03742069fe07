#include "Runtime/Graphics/RenderTexturePool.h"

#include "Runtime/Core/MemoryManager.h"

namespace
{
RenderTexturePool* gRenderTexturePool = nullptr;
}

RenderTexturePool* GetRenderTexturePool()
{
    return gRenderTexturePool;
}

void CreateRenderTexturePool()
{
    if (gRenderTexturePool == nullptr)
        gRenderTexturePool = ARDYN_NEW(RenderTexturePool, kMemTexture)();
}

void DestroyRenderTexturePool()
{
    if (gRenderTexturePool == nullptr)
        return;
    gRenderTexturePool->ReleaseAll();
    ARDYN_DELETE(gRenderTexturePool, kMemTexture);
    gRenderTexturePool = nullptr;
}

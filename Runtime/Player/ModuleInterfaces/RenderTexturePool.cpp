/*
 * Holds the pool pointer and falls back to a static do-nothing pool while it is null.
 */
#include "Runtime/Player/ModuleInterfaces/RenderTexturePool.h"

namespace
{
RenderTexturePool gNullPool;
RenderTexturePool* gPool = nullptr;
} // namespace

RenderTexturePool& GetRenderTexturePool()
{
    return gPool != nullptr ? *gPool : gNullPool;
}

void SetRenderTexturePool(RenderTexturePool* pool)
{
    gPool = pool;
}

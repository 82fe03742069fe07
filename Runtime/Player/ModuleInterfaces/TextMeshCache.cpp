/*
 * Chooses between the installed text mesh cache and a static empty one on each call.
 */
#include "Runtime/Player/ModuleInterfaces/TextMeshCache.h"

namespace
{
TextMeshCache gNullCache;
TextMeshCache* gCache = nullptr;
} // namespace

TextMeshCache& GetTextMeshCache()
{
    return gCache != nullptr ? *gCache : gNullCache;
}

void SetTextMeshCache(TextMeshCache* cache)
{
    gCache = cache;
}

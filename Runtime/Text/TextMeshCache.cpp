/*
 * An unowned pointer selects the cache in use, with a static do-nothing object behind it.
 */
#include "Runtime/Text/TextMeshCache.h"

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

#include "Runtime/Text/TextMeshCache.h"

TextMeshCache& GetTextMeshCache()
{
    static TextMeshCache cache;
    return cache;
}

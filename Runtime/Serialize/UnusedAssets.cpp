#include "Runtime/Serialize/UnusedAssets.h"

void UnloadUnusedAssets(bool includeMonoReferences)
{
}

#include "Runtime/Player/HostPlatformQueries.h"

namespace
{
const HostPlatformQueries* gQueries = nullptr;
}

void SetHostPlatformQueries(const HostPlatformQueries* queries)
{
    gQueries = queries;
}

const HostPlatformQueries* GetHostPlatformQueries()
{
    return gQueries;
}

/*
 * Keeps the host's table by pointer, so it must outlive its use, and grades reachability flags.
 */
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

int InternetReachabilityFromFlags(bool flagsRead, unsigned flags)
{
    if (!flagsRead || (flags & kReachable) == 0)
        return 0;
    // 0x2 gives 2, 0x6 gives 0, 0x40006 gives 1.
    if ((flags & kConnectionRequired) != 0 && (flags & kCarrierNetwork) == 0)
        return 0;
    return (flags & kCarrierNetwork) != 0 ? 1 : 2;
}

/*
 * Forwards the query to an installed function pointer, giving 0 without one.
 */
#include "Runtime/Player/DeviceGeneration.h"

namespace
{
DeviceGenerationSource gSource = nullptr;
}

void SetDeviceGenerationSource(DeviceGenerationSource source)
{
    gSource = source;
}

int GetDeviceGeneration()
{
    return gSource != nullptr ? gSource() : 0;
}

#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/GfxDevice/GpuCaps.h"

// 0 before a device is set up, then what the device found.
int SystemInfo_get_npotSupport()
{
    return GetGpuCaps().npotSupport;
}

ARDYN_REGISTER_INTERNAL_CALL(SystemInfo_get_npotSupport, "ArdynEngine.SystemInfo::get_npotSupport")

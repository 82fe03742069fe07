#include "Runtime/Player/ModuleInterfaces/IHost.h"

#include <unistd.h>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Player/ScreenManager.h"

namespace
{
IHost gNullHost;
IHost* gHost = nullptr;
} // namespace

ScreenManager* IHost::CreateScreenManager()
{
    return ARDYN_NEW(ScreenManager, kMemManager)();
}

int IHost::GetProcessorCount()
{
    const long count = sysconf(_SC_NPROCESSORS_ONLN);
    return count >= 1 ? int(count) : 1;
}

IHost& GetIHost()
{
    return gHost != nullptr ? *gHost : gNullHost;
}

void SetIHost(IHost* host)
{
    gHost = host;
}

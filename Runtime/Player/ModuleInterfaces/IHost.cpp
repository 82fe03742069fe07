/*
 * Resolves the engine's host and defines the two defaults that do real work: allocating a plain
 * screen manager and querying the available processor count.
 */
#include "Runtime/Player/ModuleInterfaces/IHost.h"

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Thread.h"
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
    return GetAvailableProcessorCount();
}

IHost& GetIHost()
{
    return gHost != nullptr ? *gHost : gNullHost;
}

void SetIHost(IHost* host)
{
    gHost = host;
}

// The entry point of the kit built as a module. Only the module compiles
// this file: the kit's code allocates through the engine's memory manager by
// its usual names, which here reach the manager of the process that opened
// the module.

#include "Platform/PhysicsKit/PhysicsKitModule.h"

#include "Platform/PhysicsKit/PlatformPhysicsKit.h"

namespace
{
PhysicsKitModuleHost gHost = {};
}

void* MallocWithLabel(size_t size, size_t align, MemoryLabel label, int options, const char* file, int line)
{
    return gHost.mallocWithLabel(size, align, label, options, file, line);
}

void FreeWithLabel(void* ptr, MemoryLabel label)
{
    gHost.freeWithLabel(ptr, label);
}

extern "C" __attribute__((visibility("default"))) const NxPhysicsKit*
ArdynOpenPhysicsKitModule(const PhysicsKitModuleHost* host)
{
    if (host == nullptr || host->mallocWithLabel == nullptr || host->freeWithLabel == nullptr)
        return nullptr;
    gHost = *host;
    return &GetPlatformPhysicsKit();
}

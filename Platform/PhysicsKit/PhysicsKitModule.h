#pragma once

// The physics kit over Bullet built as a module of its own
// (libardyn_physicskit.so), which the loader's kit opens at the first 3D
// physics object: the module's one entry point, and what the module takes
// from the process that opens it.

#include <cstddef>

#include "Runtime/Core/MemoryManager.h"

struct NxPhysicsKit;

// The engine's memory manager: the module's blocks are the engine's, under
// the engine's labels.
struct PhysicsKitModuleHost
{
    void* (*mallocWithLabel)(size_t size, size_t align, MemoryLabel label, int options, const char* file,
                             int line);
    void (*freeWithLabel)(void* memory, MemoryLabel label);
};

// Answers the kit's entry points; the host must outlive the module's use.
using PhysicsKitModuleEntry = const NxPhysicsKit* (*)(const PhysicsKitModuleHost* host);
#define ARDYN_PHYSICS_KIT_MODULE_ENTRY "ArdynOpenPhysicsKitModule"
#define ARDYN_PHYSICS_KIT_MODULE_FILE "libardyn_physicskit.so"

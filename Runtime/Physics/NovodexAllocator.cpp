/*
 * Routes the kit's memory calls to the engine's labelled heap functions; blocks from each
 * allocating method go back through realloc or free under the same label, which must stay matched.
 */
#include "Runtime/Physics/NovodexAllocator.h"

#include "Runtime/Core/MemoryManager.h"

void* NovodexAllocator::mallocDEBUG(size_t size, const char* fileName, int line)
{
    return MallocWithLabel(size, 16, kMemPhysicsId, kAllocateOptionNone, fileName, line);
}

// The class name and type are ignored; file and line still go to the allocator.
void* NovodexAllocator::mallocDEBUG(size_t size, const char* fileName, int line, const char*, int)
{
    return MallocWithLabel(size, 16, kMemPhysicsId, kAllocateOptionNone, fileName, line);
}

void* NovodexAllocator::malloc(size_t size)
{
    return MallocWithLabel(size, 16, kMemPhysicsId);
}

void* NovodexAllocator::malloc(size_t size, int)
{
    return MallocWithLabel(size, 16, kMemPhysicsId);
}

void* NovodexAllocator::realloc(void* memory, size_t size)
{
    return ReallocWithLabel(memory, size, 16, kMemPhysicsId);
}

void NovodexAllocator::free(void* memory)
{
    FreeWithLabel(memory, kMemPhysicsId);
}

/*
 * Puts a prefix of kHeaderSize bytes before each system heap block, records the requested size in
 * its first word and hands out the address just past it, so that resizing, freeing and size
 * queries can step back by the same distance and accept only pointers made here.
 */
#include "Runtime/Core/Allocator/LowLevelAllocator.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

void* LowLevelAllocator::Malloc(size_t size)
{
    if (size > SIZE_MAX - kHeaderSize)
        return nullptr;
    char* block = static_cast<char*>(std::malloc(size + kHeaderSize));
    if (block == nullptr)
        return nullptr;
    *reinterpret_cast<size_t*>(block) = size;
    return block + kHeaderSize;
}

void* LowLevelAllocator::Calloc(size_t count, size_t size)
{
    // Dividing keeps the test itself from overflowing; a size of 0 skips it and yields a block of
    // the prefix alone.
    if (size != 0 && count > (SIZE_MAX - kHeaderSize) / size)
        return nullptr;
    size_t total = count * size;
    char* block = static_cast<char*>(std::calloc(1, total + kHeaderSize));
    if (block == nullptr)
        return nullptr;
    *reinterpret_cast<size_t*>(block) = total;
    return block + kHeaderSize;
}

void* LowLevelAllocator::Realloc(void* ptr, size_t size)
{
    if (ptr == nullptr)
        return Malloc(size);
    if (size > SIZE_MAX - kHeaderSize)
        return nullptr;
    char* block = static_cast<char*>(std::realloc(static_cast<char*>(ptr) - kHeaderSize, size + kHeaderSize));
    // On failure the system leaves the old block alone, so ptr and its recorded size stay valid.
    if (block == nullptr)
        return nullptr;
    *reinterpret_cast<size_t*>(block) = size;
    return block + kHeaderSize;
}

void LowLevelAllocator::Free(void* ptr)
{
    if (ptr == nullptr)
        return;
    std::free(static_cast<char*>(ptr) - kHeaderSize);
}

size_t LowLevelAllocator::GetSize(const void* ptr)
{
    return *reinterpret_cast<const size_t*>(static_cast<const char*>(ptr) - kHeaderSize);
}

/*
 * Supplies the LZMA decoder's memory through a pair of callbacks and keeps one dictionary-sized
 * block alive between decoders. A mutex guards that block and its in-use flag. The block is
 * allocated on first demand, lent to one decoder at a time, and freed at clean-up unless it is
 * still lent out.
 */
#include "Runtime/Core/Streams/LzmaAllocator.h"

#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Mutex.h"

namespace
{
struct SharedDictionary
{
    Mutex mutex;
    void* block = nullptr;
    bool inUse = false;
};

SharedDictionary& GetSharedDictionary()
{
    // Never destroyed: decoders may still free into it during exit.
    static SharedDictionary* shared = new SharedDictionary();
    return *shared;
}

void* LzmaAlloc(void*, size_t size)
{
    if (size == kSharedLzmaDictionarySize)
    {
        SharedDictionary& shared = GetSharedDictionary();
        Mutex::AutoLock lock(shared.mutex);
        // A second decoder running at the same time finds the block lent out and gets an ordinary
        // allocation below.
        if (!shared.inUse)
        {
            if (shared.block == nullptr)
                shared.block = MallocWithLabel(size, 16, kMemFile, kAllocateOptionReturnNullIfOutOfMemory,
                                               __FILE__, __LINE__);
            if (shared.block != nullptr)
            {
                shared.inUse = true;
                return shared.block;
            }
        }
    }
    return MallocWithLabel(size, 16, kMemFile, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
}

void LzmaFree(void*, void* address)
{
    if (address == nullptr)
        return;
    SharedDictionary& shared = GetSharedDictionary();
    {
        Mutex::AutoLock lock(shared.mutex);
        // The address alone tells the shared block from ordinary ones. Returning it only clears
        // the flag, so the memory stays for the next request of this size.
        if (address == shared.block)
        {
            shared.inUse = false;
            return;
        }
    }
    FreeWithLabel(address, kMemFile);
}

void ReleaseSharedDictionary()
{
    SharedDictionary& shared = GetSharedDictionary();
    Mutex::AutoLock lock(shared.mutex);
    if (shared.block != nullptr && !shared.inUse)
    {
        FreeWithLabel(shared.block, kMemFile);
        shared.block = nullptr;
    }
}

ISzAlloc gLzmaAllocator = {LzmaAlloc, LzmaFree};
RegisterInitAndCleanup gRegisterSharedDictionary(nullptr, ReleaseSharedDictionary);
} // namespace

ISzAlloc* GetLzmaAllocator()
{
    return &gLzmaAllocator;
}

/*
 * Serves fixed-size blocks from a singly linked free list whose links are stored inside the free
 * blocks themselves, so the list needs no memory of its own. Allocate pops the head and turns to
 * AddBubble only when the list is empty; Deallocate pushes a block back onto the head. The second
 * half keeps a process-wide list of pools, created on demand and destroyed through the cleanup
 * callback.
 */
#include "Runtime/Core/MemoryPool.h"

#include <cstdio>
#include <cstring>

#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Core/Log.h"

namespace
{
// Copied with memcpy because a block may be unaligned for a pointer: with 12-byte blocks the
// second one starts at offset 12.
inline void* NextFreeBlock(const void* block)
{
    void* next;
    memcpy(&next, block, sizeof(next));
    return next;
}

inline void SetNextFreeBlock(void* block, void* next)
{
    memcpy(block, &next, sizeof(next));
}
}

MemoryPool::MemoryPool(const char* name, int blockSize, int bubbleSize, MemoryLabel label)
    : m_BlockSize(blockSize < static_cast<int>(sizeof(void*)) ? static_cast<int>(sizeof(void*)) : blockSize),
      m_BubbleSize(bubbleSize),
      m_BlocksPerBubble(0),
      m_Bubbles(label),
      m_HeadOfFreeList(nullptr),
      m_Label(label)
{
    // A bubble smaller than a block would hold nothing and be allocated again
    // on every request.
    if (m_BubbleSize < m_BlockSize)
        m_BubbleSize = m_BlockSize;
    // The division drops any remainder: a 100-byte bubble of 24-byte blocks holds 4 and leaves 4
    // bytes unused.
    m_BlocksPerBubble = m_BubbleSize / m_BlockSize;
}

MemoryPool::~MemoryPool()
{
    FreeAllBubbles();
}

void MemoryPool::FreeAllBubbles()
{
    for (void* bubble : m_Bubbles)
        FreeWithLabel(bubble, m_Label);
    m_Bubbles.ClearAndFree();
    // The old head points into a freed bubble; with null, the next Allocate starts a new bubble.
    m_HeadOfFreeList = nullptr;
}

void MemoryPool::AddBubble()
{
    // The null-returning option lets a failed request reach Allocate's caller as null instead of
    // ending the process.
    char* bubble = static_cast<char*>(
        MallocWithLabel(m_BubbleSize, 16, m_Label, kAllocateOptionReturnNullIfOutOfMemory, "", 102));
    if (bubble == nullptr)
    {
        LogMessage("out of memory!", 0, "", 125, kLogModeError, 0, 0);
        return;
    }
    m_Bubbles.push_back(bubble);

    // Blocks link in address order; the last one continues with the old list.
    char* block = bubble;
    // With 4 blocks this links three and leaves block at the fourth; with one block it does not
    // run.
    for (int i = 0; i < m_BlocksPerBubble - 1; ++i, block += m_BlockSize)
        SetNextFreeBlock(block, block + m_BlockSize);
    SetNextFreeBlock(block, m_HeadOfFreeList);
    m_HeadOfFreeList = bubble;
}

void* MemoryPool::Allocate(size_t requested)
{
    if (requested > static_cast<size_t>(m_BlockSize))
    {
        char message[128];
        snprintf(message, sizeof(message), "requested larger amount than block size! requested: %d, blocksize: %d",
                 static_cast<int>(requested), m_BlockSize);
        LogMessage(message, 0, "", 144, kLogModeError, 0, 0);
        return nullptr;
    }
    if (m_HeadOfFreeList == nullptr)
        AddBubble();
    if (m_HeadOfFreeList == nullptr)
        return nullptr;
    void* block = m_HeadOfFreeList;
    m_HeadOfFreeList = NextFreeBlock(block);
    return block;
}

void MemoryPool::Deallocate(void* block)
{
    if (block == nullptr)
        return;
    // The link overwrites the block's first bytes, so the block must come from this pool and no
    // longer be in use.
    SetNextFreeBlock(block, m_HeadOfFreeList);
    m_HeadOfFreeList = block;
}

// The registered pools

namespace
{
typedef dynamic_array<MemoryPool*> MemoryPoolList;
MemoryPoolList* s_RegisteredPools = nullptr;

void CreateRegisteredPools()
{
    if (s_RegisteredPools == nullptr)
        s_RegisteredPools = ARDYN_NEW(MemoryPoolList, kMemPoolAllocId)(kMemPoolAllocId);
}

void DestroyRegisteredPools()
{
    if (s_RegisteredPools == nullptr)
        return;
    // The pools go before the list that holds their pointers.
    for (MemoryPool* pool : *s_RegisteredPools)
        ARDYN_DELETE(pool, kMemPoolAllocId);
    ARDYN_DELETE(s_RegisteredPools, kMemPoolAllocId);
    s_RegisteredPools = nullptr;
}

RegisterInitAndCleanup s_RegisterMemoryPools(CreateRegisteredPools, DestroyRegisteredPools, 0);
}

void RegisterMemoryPool(MemoryPool* pool)
{
    // A pool registered before the init callbacks ran still gets a list.
    CreateRegisteredPools();
    s_RegisteredPools->push_back(pool);
}

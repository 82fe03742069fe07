#pragma once

#include <cstddef>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/dynamic_array.h"

// A free list of equal-sized blocks carved from larger bubbles. Bubbles are
// allocated with the pool's label and kept until the pool is destroyed or
// FreeAllBubbles runs; freed blocks stay in the pool for reuse. No lock: a
// pool is used by one thread at a time or under its owner's mutex.
class MemoryPool
{
public:
    // A free block holds the link to the next one, so blocks are at least a
    // pointer wide; the name is for the caller's reference only.
    MemoryPool(const char* name, int blockSize, int bubbleSize, MemoryLabel label);
    ~MemoryPool();
    MemoryPool(const MemoryPool&) = delete;
    MemoryPool& operator=(const MemoryPool&) = delete;

    // Null (and an error in the log) when requested exceeds the block size or
    // memory is exhausted. The block's contents are not cleared.
    void* Allocate(size_t requested);
    void* AllocateBlock() { return Allocate(m_BlockSize); }
    // Null is ignored. The block freed last is the next one handed out.
    void Deallocate(void* block);
    // Every block becomes invalid.
    void FreeAllBubbles();

    int GetBlockSize() const { return m_BlockSize; }
    int GetBubbleSize() const { return m_BubbleSize; }
    int GetBlocksPerBubble() const { return m_BlocksPerBubble; }
    size_t GetBubbleCount() const { return m_Bubbles.size(); }

private:
    void AddBubble();

    int m_BlockSize;
    int m_BubbleSize;
    int m_BlocksPerBubble;
    dynamic_array<void*> m_Bubbles;
    void* m_HeadOfFreeList;
    MemoryLabel m_Label;
};

// Hands a pool allocated with label PoolAlloc to the process-wide list, which
// frees it at shutdown.
void RegisterMemoryPool(MemoryPool* pool);

#pragma once

#include <cstddef>

#include "Runtime/Core/MemoryLabels.h"

// Hands out many short-lived pieces by bumping a position through large
// blocks, and releases them all at once.
class LinearBlockAllocator
{
public:
    LinearBlockAllocator(int defaultBlockSize, MemoryLabel label);
    ~LinearBlockAllocator();
    LinearBlockAllocator(const LinearBlockAllocator&) = delete;
    LinearBlockAllocator& operator=(const LinearBlockAllocator&) = delete;

    // size bytes at the alignment (a power of two, at most 16).
    void* Allocate(size_t size, size_t alignment);
    // freeAll false keeps the first block for reuse.
    void Reset(bool freeAll);

    int GetBlockCount() const;

private:
    struct Block
    {
        Block* prev;
        Block* next;
        char* begin;
        char* current;
        int size;
        MemoryLabel label;
    };
    Block* AddBlock(size_t request);
    void FreeBlock(Block* block);

    // Circular list: head->prev is the last block.
    Block* m_Head = nullptr;
    int m_DefaultBlockSize;
    MemoryLabel m_Label;
};

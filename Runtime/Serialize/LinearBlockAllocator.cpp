/*
 * Carves allocations out of large blocks kept in a circular list, always from the last block.
 * Single pieces cannot be freed; Reset releases or rewinds everything at once, which ends the life
 * of every pointer handed out before.
 */
#include "Runtime/Serialize/LinearBlockAllocator.h"

#include <cstdint>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/MemoryManager.h"

LinearBlockAllocator::LinearBlockAllocator(int defaultBlockSize, MemoryLabel label)
    : m_DefaultBlockSize(defaultBlockSize), m_Label(label)
{
}

LinearBlockAllocator::~LinearBlockAllocator()
{
    Reset(true);
}

LinearBlockAllocator::Block* LinearBlockAllocator::AddBlock(size_t request)
{
    Block* block = static_cast<Block*>(MallocWithLabel(sizeof(Block), 16, kMemPoolAlloc, kAllocateOptionNone,
                                                       __FILE__, __LINE__));
    // A request above the default size gets a block of its own size: with a default of 1024, a
    // request of 5000 makes a block of 5000 bytes.
    block->size = int(request > size_t(m_DefaultBlockSize) ? request : size_t(m_DefaultBlockSize));
    block->label = m_Label;
    block->begin = static_cast<char*>(ARDYN_MALLOC_ALIGNED(m_Label, size_t(block->size), 16));
    block->current = block->begin;
    if (m_Head == nullptr)
    {
        block->prev = block->next = block;
        m_Head = block;
    }
    else
    {
        Block* last = m_Head->prev;
        block->prev = last;
        block->next = m_Head;
        last->next = block;
        m_Head->prev = block;
    }
    return block;
}

void LinearBlockAllocator::FreeBlock(Block* block)
{
    FreeWithLabel(block->begin, block->label);
    FreeWithLabel(block, kMemPoolAlloc);
}

void* LinearBlockAllocator::Allocate(size_t size, size_t alignment)
{
    ARDYN_ASSERT(alignment != 0 && alignment <= 16 && (alignment & (alignment - 1)) == 0);
    if (m_Head == nullptr)
        AddBlock(size);
    Block* block = m_Head->prev;
    // A position ending in 13 with alignment 8 gives a gap of (8 - 5) % 8 = 3; the outer modulo
    // turns a full 8 into 0 for an aligned position.
    size_t gap = (alignment - uintptr_t(block->current) % alignment) % alignment;
    const size_t room = size_t(block->begin + block->size - block->current);
    if (gap + size > room)
    {
        block = AddBlock(size);
        // A new block starts on a 16-byte boundary, which satisfies each permitted alignment. The
        // unused end of the previous block stays unused until a reset.
        gap = 0;
    }
    char* result = block->current + gap;
    block->current += gap + size;
    return result;
}

void LinearBlockAllocator::Reset(bool freeAll)
{
    if (m_Head == nullptr)
        return;
    Block* block = m_Head->next;
    while (block != m_Head)
    {
        // The link is read before the block that holds it is freed.
        Block* next = block->next;
        FreeBlock(block);
        block = next;
    }
    if (freeAll)
    {
        FreeBlock(m_Head);
        m_Head = nullptr;
        return;
    }
    m_Head->prev = m_Head->next = m_Head;
    m_Head->current = m_Head->begin;
}

int LinearBlockAllocator::GetBlockCount() const
{
    if (m_Head == nullptr)
        return 0;
    int count = 1;
    for (const Block* block = m_Head->next; block != m_Head; block = block->next)
        ++count;
    return count;
}

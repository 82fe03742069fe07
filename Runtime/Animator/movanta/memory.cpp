/*
 * Hands out memory in three ways: from the engine heap, from a fixed arena and from a growing
 * chain of blocks. The arena and the chain round their position up with AlignUp and then step it
 * past the bytes returned, so neither can free a single piece. In the chain, NewBlock gets the
 * memory, and Append links it and makes it the block that Allocate serves from.
 */
#include "Runtime/Animator/movanta/memory.h"

#include "Runtime/Core/MemoryManager.h"

namespace movanta
{
namespace memory
{
namespace
{
// Goes by the remainder, so the alignment need not be a power of two. Address 20 with alignment 16
// leaves 4 and moves up 12 to 32, while the outer remainder turns a step of 16 into 0 for an
// address already aligned.
char* AlignUp(char* position, size_t alignment)
{
    if (alignment <= 1)
        return position;
    const uintptr_t address = reinterpret_cast<uintptr_t>(position);
    return position + ((alignment - address % alignment) % alignment);
}

// The data area starts at the first multiple of 16 after the header.
constexpr size_t kBlockHeaderSize = (sizeof(void*) * 2 + sizeof(size_t) + 15) / 16 * 16;
} // namespace

void* MovantaAllocator::Allocate(size_t size, size_t alignment)
{
    return MallocWithLabel(size, alignment, m_Label, kAllocateOptionNone, __FILE__, __LINE__);
}

void MovantaAllocator::Deallocate(void* pointer)
{
    FreeWithLabel(pointer, m_Label);
}

void* InPlaceAllocator::Allocate(size_t size, size_t alignment)
{
    char* result = AlignUp(m_Position, alignment);
    // The offset is tested first because rounding up can pass the arena's end, and the subtraction
    // after it would then wrap. On failure m_Position stays put, so a smaller request may still
    // fit.
    if (size_t(result - m_Start) > m_Size || size > m_Size - size_t(result - m_Start))
        return nullptr;
    m_Position = result + size;
    return result;
}

ChainedAllocator::Block* ChainedAllocator::NewBlock(size_t capacity)
{
    void* memory = MallocWithLabel(kBlockHeaderSize + capacity, 16, kMemAnimationId, kAllocateOptionNone, __FILE__,
                                   __LINE__);
    Block* block = static_cast<Block*>(memory);
    block->next = nullptr;
    block->dataStart = static_cast<char*>(memory) + kBlockHeaderSize;
    block->capacity = capacity;
    return block;
}

void ChainedAllocator::Append(Block* block)
{
    if (m_Current == nullptr)
    {
        m_First = block;
    }
    else
    {
        // A block opened after a reservation goes behind the current one,
        // ahead of anything that followed it.
        block->next = m_Current->next;
        m_Current->next = block;
    }
    m_Current = block;
    m_Position = block->dataStart;
}

void* ChainedAllocator::Allocate(size_t size, size_t alignment)
{
    if (alignment == 0)
        alignment = 1;
    if (m_Current == nullptr)
        Append(NewBlock(m_BlockSize));
    const char* end = m_Current->dataStart + m_Current->capacity;
    if (size + alignment - 1 > size_t(end - m_Position))
        Append(NewBlock(size > m_BlockSize ? size : m_BlockSize));
    char* result = AlignUp(m_Position, alignment);
    m_Position = result + size;
    return result;
}

void ChainedAllocator::AddBlock(size_t n)
{
    if (n == 0)
        return;
    if (m_Current == nullptr)
        Append(NewBlock(n));
    else
        Append(NewBlock(n > m_BlockSize ? n : m_BlockSize));
}

void ChainedAllocator::Reset()
{
    Block* block = m_First;
    while (block != nullptr)
    {
        // The link lives inside the block, so it is read before the block is freed.
        Block* next = block->next;
        FreeWithLabel(block, kMemAnimationId);
        block = next;
    }
    // With the pointers cleared, the allocator can be used again and the next Allocate opens a new
    // first block.
    m_First = nullptr;
    m_Current = nullptr;
    m_Position = nullptr;
}

size_t ChainedAllocator::GetBlockCount() const
{
    size_t count = 0;
    for (const Block* block = m_First; block != nullptr; block = block->next)
        ++count;
    return count;
}

size_t ChainedAllocator::GetBlockCapacity(size_t index) const
{
    const Block* block = m_First;
    while (block != nullptr && index-- > 0)
        block = block->next;
    return block != nullptr ? block->capacity : 0;
}
} // namespace memory
} // namespace movanta

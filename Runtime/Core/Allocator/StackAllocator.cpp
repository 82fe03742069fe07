/*
 * Serves temporary memory from one preallocated block, moving upwards, and from the labelled heap
 * when a request does not fit. A header directly below each caller pointer holds the size, a freed
 * bit and a link to the previous allocation, so m_Top heads a chain of everything not yet
 * reclaimed. Allocate pushes onto it; Deallocate pops the top and the freed entries right under
 * it, but only marks an allocation deeper down. Overflow blocks always lie above those in the
 * block, which ends the walks in Reallocate and Contains. The chain is changed without a lock, so
 * one thread must own it.
 */
#include "Runtime/Core/Allocator/StackAllocator.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Allocator/LowLevelAllocator.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"

namespace
{
// align must be a power of two: AlignUp(20, 16) is 35 with its low four bits cleared, 32.
inline uintptr_t AlignUp(uintptr_t value, size_t align)
{
    return (value + align - 1) & ~(uintptr_t(align) - 1);
}

// With the header rounded up to align, an aligned start plus this area is an aligned caller
// pointer, and the header still fits directly below it.
inline size_t HeaderAreaFor(size_t align)
{
    return AlignUp(StackAllocator::kHeaderSize, align);
}

// Only the owning thread writes the statistics; others only read them, so a
// plain load and store (no locked instruction) is enough.
inline void AddRelaxed(std::atomic<size_t>& counter, size_t delta)
{
    counter.store(counter.load(std::memory_order_relaxed) + delta, std::memory_order_relaxed);
}
}

// Without a block the capacity is 0 and every accepted request goes to the heap. m_Capacity reads
// m_Block, so m_Block must be declared before it.
StackAllocator::StackAllocator(size_t capacity, const char* name)
    : BaseAllocator(name),
      m_Block(static_cast<char*>(LowLevelAllocator::Malloc(capacity))),
      m_Capacity(m_Block != nullptr ? capacity : 0),
      m_Top(nullptr),
      m_ChainBytes(0),
      m_ChainLength(0)
{
    m_ReservedBytes = m_Capacity;
}

StackAllocator::~StackAllocator()
{
    // Overflow blocks still in the chain go back to the heap one by one; the others go with
    // m_Block.
    while (m_Top != nullptr)
        Pop();
    LowLevelAllocator::Free(m_Block);
}

StackAllocator::Header* StackAllocator::HeaderOf(const void* ptr)
{
    return reinterpret_cast<Header*>(const_cast<char*>(static_cast<const char*>(ptr)) - kHeaderSize);
}

size_t StackAllocator::SizeOf(const void* ptr)
{
    return HeaderOf(ptr)->sizeAndFreed >> 1;
}

bool StackAllocator::IsFreed(const void* ptr)
{
    return (HeaderOf(ptr)->sizeAndFreed & 1) != 0;
}

char* StackAllocator::StartOf(const void* ptr)
{
    return const_cast<char*>(static_cast<const char*>(ptr)) - HeaderOf(ptr)->headerArea;
}

bool StackAllocator::InBlock(const void* ptr) const
{
    const char* address = static_cast<const char*>(ptr);
    return m_Block != nullptr && address >= m_Block && address < m_Block + m_Capacity;
}

void* StackAllocator::TopEnd() const
{
    if (m_Top == nullptr)
        return m_Block;
    return static_cast<char*>(m_Top) + SizeOf(m_Top);
}

void StackAllocator::Push(void* ptr, size_t size, size_t headerArea)
{
    Header* header = HeaderOf(ptr);
    // Bit 0 is the freed mark: size 100 is stored as 200 and becomes 201 once freed. The shift
    // fits 32 bits because Allocate refuses sizes above 0x7FFFFFFF.
    header->sizeAndFreed = static_cast<uint32_t>(size << 1);
    header->headerArea = static_cast<uint32_t>(headerArea);
    header->previous = m_Top;
    m_Top = ptr;
    AddRelaxed(m_ChainBytes, size);
    AddRelaxed(m_ChainLength, 1);
}

// Removes the top allocation, returning an overflow block to the heap.
void StackAllocator::Pop()
{
    void* top = m_Top;
    Header* header = HeaderOf(top);
    m_Top = header->previous;
    // Adding the negated size wraps round to a subtraction. The header must be read before the
    // free below, since it lies in the memory given back.
    AddRelaxed(m_ChainBytes, 0 - size_t(header->sizeAndFreed >> 1));
    AddRelaxed(m_ChainLength, 0 - size_t(1));
    if (!InBlock(top))
        FreeWithLabel(StartOf(top), kMemTempOverflowId);
}

void* StackAllocator::Allocate(size_t size, size_t align)
{
    if (size > 0x7FFFFFFF)
        return nullptr;
    uintptr_t start = AlignUp(reinterpret_cast<uintptr_t>(TopEnd()), align);
    size_t headerArea = HeaderAreaFor(align);
    size_t total = AlignUp(size + headerArea, align);

    uintptr_t blockEnd = reinterpret_cast<uintptr_t>(m_Block) + m_Capacity;
    // Once an overflow block is the top everything overflows until it is
    // freed, so the chain never runs from the block into the heap and back.
    bool topInBlock = m_Top == nullptr || InBlock(m_Top);
    char* memory;
    // start is compared with blockEnd first so that the subtraction cannot wrap. The test of total
    // is strict, so a request that would exactly fill the block overflows.
    if (topInBlock && m_Block != nullptr && start >= reinterpret_cast<uintptr_t>(m_Block) && start < blockEnd &&
        total < blockEnd - start)
        memory = reinterpret_cast<char*>(start);
    else
    {
        memory = static_cast<char*>(MallocWithLabel(total, align, kMemTempOverflowId, kAllocateOptionNone, "", 61));
        if (memory == nullptr)
            return nullptr;
    }
    void* ptr = memory + headerArea;
    Push(ptr, size, headerArea);
    return ptr;
}

void StackAllocator::Deallocate(void* ptr)
{
    if (ptr == nullptr)
        return;
    if (ptr != m_Top)
    {
#ifndef NDEBUG
        // Contains answers for the whole block, so a stale pointer would get
        // here; debug builds make sure it is a live allocation.
        void* allocation = m_Top;
        while (allocation != nullptr && allocation != ptr)
            allocation = HeaderOf(allocation)->previous;
        // IsFreed reads the header, so it is asked only once the walk has found ptr in the chain.
        if (allocation == nullptr || IsFreed(ptr))
        {
            LogMessageFormat("", 0, kLogModeError, "Temporary memory %p freed twice or never allocated", ptr);
            return;
        }
#endif
        // Reclaimed once everything above it is gone.
        HeaderOf(ptr)->sizeAndFreed |= 1;
        return;
    }
    Pop();
    // With A, B and C allocated in that order, freeing B only marks it; freeing C then pops C and
    // B and stops at A.
    while (m_Top != nullptr && IsFreed(m_Top))
        Pop();
}

void* StackAllocator::Reallocate(void* ptr, size_t size, size_t align)
{
    if (ptr == nullptr)
        return Allocate(size, align);
    if (size > 0x7FFFFFFF)
        return nullptr;
    size_t oldSize = SizeOf(ptr);
    size_t headerArea = HeaderAreaFor(align);
    uintptr_t address = reinterpret_cast<uintptr_t>(ptr);

    if (InBlock(ptr))
    {
        uintptr_t blockEnd = reinterpret_cast<uintptr_t>(m_Block) + m_Capacity;
        // For the top, this is the distance from ptr to the block's end, less the rounding of its
        // end. In an aligned block of 1024 bytes, a top at offset 800 with size 100 ends at 900,
        // rounded to 912 for align 16, which leaves 1024 - 812 = 212.
        uintptr_t room = blockEnd - (AlignUp(reinterpret_cast<uintptr_t>(TopEnd()), align) - oldSize);
        // Shrinking works at any depth because nothing moves; growing needs the top, as another
        // allocation would otherwise be overrun.
        if ((size <= oldSize || ptr == m_Top) && address % align == 0 && size < room)
        {
            Header* header = HeaderOf(ptr);
            header->sizeAndFreed = static_cast<uint32_t>(size << 1) | (header->sizeAndFreed & 1);
            AddRelaxed(m_ChainBytes, size - oldSize);
            return ptr;
        }
    }
    else if (HeaderOf(ptr)->headerArea == headerArea)
    {
        // An overflow block is resized by the heap, header and all.
        char* start = static_cast<char*>(ReallocWithLabel(StartOf(ptr), AlignUp(size + headerArea, align), align,
                                                          kMemTempOverflowId, kAllocateOptionNone, "", 102));
        if (start == nullptr)
            return nullptr;
        // The payload keeps its offset from the block's start, which is why a different header
        // area takes the copying path below. The header moved along with its link and freed bit.
        void* moved = start + headerArea;
        Header* header = HeaderOf(moved);
        header->sizeAndFreed = static_cast<uint32_t>(size << 1) | (header->sizeAndFreed & 1);
        AddRelaxed(m_ChainBytes, size - oldSize);
        if (ptr == m_Top)
        {
            m_Top = moved;
            return moved;
        }
        // Relink the allocation above it; only overflow blocks lie above one.
        for (void* above = m_Top; above != nullptr && !InBlock(above); above = HeaderOf(above)->previous)
            if (HeaderOf(above)->previous == ptr)
            {
                HeaderOf(above)->previous = moved;
                return moved;
            }
        LogMessage("Allocation no found in temp allocation list", 0, "", 182, 0x8011, 0, 0);
        return moved;
    }

    void* moved = Allocate(size, align);
    if (moved == nullptr)
        return nullptr;
    memcpy(moved, ptr, std::min(oldSize, size));
    // moved is the top by now, so this only marks ptr; its memory is reclaimed once moved is
    // popped.
    Deallocate(ptr);
    return moved;
}

bool StackAllocator::Contains(const void* ptr)
{
    if (m_Top == nullptr)
        return false;
    if (ptr == m_Top || InBlock(ptr))
        return true;
    // Below the first allocation in the block there are only others in the block, already answered
    // for by InBlock, so only overflow blocks are walked. One freed out of order still counts
    // until it is popped.
    for (void* allocation = m_Top; allocation != nullptr && !InBlock(allocation);
         allocation = HeaderOf(allocation)->previous)
        if (allocation == ptr)
            return true;
    return false;
}

size_t StackAllocator::GetPtrSize(const void* ptr) const
{
    return SizeOf(ptr);
}

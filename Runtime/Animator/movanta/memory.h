#pragma once

// The allocators blob memory comes from. Each belongs to one owner at a time
// and takes no lock.

#include <cstddef>
#include <cstdint>
#include <new>

#include "Runtime/Core/MemoryLabels.h"
#include "Runtime/Serialize/TransferAllocator.h"

namespace movanta
{
namespace memory
{
// The engine heap under one memory label; it never returns null, since the
// engine reports running out of memory itself.
class MovantaAllocator : public Allocator
{
public:
    explicit MovantaAllocator(MemoryLabel label) : m_Label(label) {}
    void* Allocate(size_t size, size_t alignment) override;
    void Deallocate(void* pointer) override;

private:
    MemoryLabel m_Label;
};

// Hands out an arena its creator owns, front to back; null once it is full.
class InPlaceAllocator : public Allocator
{
public:
    InPlaceAllocator(void* arena, size_t size)
        : m_Position(static_cast<char*>(arena)), m_Start(static_cast<char*>(arena)), m_Size(size)
    {
    }
    void* Allocate(size_t size, size_t alignment) override;
    void Deallocate(void* pointer) override {}

    char* GetPosition() const { return m_Position; }

private:
    char* m_Position;
    char* m_Start;
    size_t m_Size;
};

// A chain of blocks under the Animation label, released only as a whole by
// Reset. An asset reserves one block of its constant's stored size before it
// reads the constant, so the constant lands in one contiguous block.
class ChainedAllocator : public Allocator
{
public:
    enum
    {
        kDefaultBlockSize = 4096
    };

    explicit ChainedAllocator(size_t blockSize = kDefaultBlockSize) : m_BlockSize(blockSize) {}
    ChainedAllocator(const ChainedAllocator&) = delete;
    ChainedAllocator& operator=(const ChainedAllocator&) = delete;
    ~ChainedAllocator() { Reset(); }

    void* Allocate(size_t size, size_t alignment) override;
    void Deallocate(void* pointer) override {}

    // Opens a block of at least n bytes (exactly n as the first block).
    void AddBlock(size_t n);
    void Reset();

    // The capacities of the blocks in chain order, for checks of the layout.
    size_t GetBlockCount() const;
    size_t GetBlockCapacity(size_t index) const;

private:
    struct Block
    {
        Block* next;
        char* dataStart;
        size_t capacity;
    };
    Block* NewBlock(size_t capacity);
    void Append(Block* block);

    Block* m_First = nullptr;
    Block* m_Current = nullptr;
    char* m_Position = nullptr;
    size_t m_BlockSize;
};

// A default-made structure of type T from the allocator.
template <class T>
T* NewBlob(Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(T), alignof(T));
    return memory != nullptr ? new (memory) T() : nullptr;
}

// count default-made elements of type T from the allocator; null for 0.
template <class T>
T* NewBlobArray(Allocator& allocator, size_t count)
{
    if (count == 0)
        return nullptr;
    void* memory = allocator.Allocate(sizeof(T) * count, alignof(T));
    if (memory == nullptr)
        return nullptr;
    T* elements = static_cast<T*>(memory);
    for (size_t i = 0; i < count; ++i)
        new (elements + i) T();
    return elements;
}
} // namespace memory
} // namespace movanta

#pragma once

#include "Runtime/Core/Allocator/BaseAllocator.h"
#include "Runtime/Core/Allocator/MembershipTable.h"

// The allocator behind the global operator new and delete: the system heap,
// without statistics. It remembers its own blocks in a membership table,
// since the system cannot tell a block of its own from any other pointer;
// the table needs no lock, so neither does this allocator.
class IphoneNewLabelAllocator : public BaseAllocator
{
public:
    IphoneNewLabelAllocator();
    ~IphoneNewLabelAllocator() override;

    void* Allocate(size_t size, size_t align) override;
    void* Reallocate(void* ptr, size_t size, size_t align) override;
    void Deallocate(void* ptr) override;
    // Takes no lock: the membership table answers readers on any thread.
    bool Contains(const void* ptr) override;
    bool TryDeallocate(void* ptr) override;
    // The system's usable size of the block (at least the size asked for).
    size_t GetPtrSize(const void* ptr) const override;

private:
    void* SystemAllocate(size_t size, size_t align);

    MembershipTable m_Table;
};

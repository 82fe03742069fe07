#pragma once

#include "Runtime/Core/Allocator/BaseAllocator.h"
#include "Runtime/Core/Allocator/MembershipTable.h"
#include "Runtime/Core/FastLock.h"

// The general heap allocator: blocks come from LLAlloc with the shared heap
// block header, and a membership table answers whether a pointer is one of
// this allocator's live blocks.
//
// Every allocation and every free takes the lock once, for the table update
// and the counters; ownership questions take no lock.
template <class LLAlloc>
class ArdynDefaultAllocator : public BaseAllocator
{
public:
    explicit ArdynDefaultAllocator(const char* name);
    ~ArdynDefaultAllocator() override;

    void* Allocate(size_t size, size_t align) override;
    void* Reallocate(void* ptr, size_t size, size_t align) override;
    void Deallocate(void* ptr) override;
    bool Contains(const void* ptr) override;
    bool TryDeallocate(void* ptr) override;
    size_t GetPtrSize(const void* ptr) const override;
    void* GetBlockHeader(void* ptr) override { return ptr; }

private:
    // Under the lock. False when the table could not grow.
    bool Register(void* ptr, size_t size);
    // Under the lock. False when the block is not recorded here.
    bool Unregister(void* ptr);

    MembershipTable m_Table;
    FastLock m_Lock;
};

class LowLevelAllocator;
extern template class ArdynDefaultAllocator<LowLevelAllocator>;

#pragma once

#include "Runtime/Core/Allocator/BaseAllocator.h"
#include "Runtime/Core/Allocator/MembershipTable.h"
#include "Runtime/Core/Mutex.h"

// The general heap allocator: blocks come from LLAlloc with the shared heap
// block header, and a membership table answers whether a pointer is one of
// this allocator's live blocks.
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
    size_t GetPtrSize(const void* ptr) const override;
    void* GetBlockHeader(void* ptr) override { return ptr; }

private:
    bool Register(void* ptr, size_t size);
    void Unregister(void* ptr, size_t size);

    MembershipTable m_Table;
    Mutex m_Mutex;
};

class LowLevelAllocator;
extern template class ArdynDefaultAllocator<LowLevelAllocator>;

#pragma once

#include <atomic>

#include "Runtime/Core/Allocator/BaseAllocator.h"
#include "Runtime/Core/Mutex.h"

// Gives every thread its own UnderlyingAllocator (a StackAllocator) and
// forwards each request to the calling thread's one. Threads without one are
// answered with null and false. The table of all threads' allocators serves
// the statistics only.
template <class UnderlyingAllocator>
class TLSAllocator final : public BaseAllocator
{
public:
    enum
    {
        kMaxThreads = 128
    };

    explicit TLSAllocator(const char* name);
    ~TLSAllocator() override;

    void* Allocate(size_t size, size_t align) override;
    void* Reallocate(void* ptr, size_t size, size_t align) override;
    void Deallocate(void* ptr) override;
    bool Contains(const void* ptr) override;
    bool IsActiveOnThread() override;
    bool VerifyHeap() override { return true; }
    size_t GetUsedBytes() const override;
    size_t GetUsedBytesWithOverhead() const override;
    size_t GetReservedBytes() const override;
    size_t GetPtrSize(const void* ptr) const override;
    void* GetBlockHeader(void* ptr) override;
    // Makes allocator (an UnderlyingAllocator) the calling thread's own.
    void ThreadInitialize(BaseAllocator* allocator) override;
    // Destroys the calling thread's allocator and frees it with label Manager.
    void ThreadCleanup() override;
    void FrameMaintenance(bool cleanup) override {}

    // Frees ptr and answers true when it belongs to the calling thread's
    // allocator.
    bool TryDeallocate(void* ptr) override;
    UnderlyingAllocator* GetCurrentAllocator() const;
    // True when ptr lies in the block of another thread's allocator: memory
    // that must be freed by that thread.
    bool IsInAnotherThreadsBlock(const void* ptr) const;

private:
    // Only touched in the source file: the thread-local must not be reached
    // through an inline function of an explicitly instantiated template.
    static thread_local UnderlyingAllocator* s_Current;
    static std::atomic<int> s_InstanceCount;

    // Guards the table against a thread ending while statistics are read.
    mutable Mutex m_TableMutex;
    UnderlyingAllocator* m_Table[kMaxThreads];
};

class StackAllocator;
extern template class TLSAllocator<StackAllocator>;

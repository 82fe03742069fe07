/*
 * Routes each request to the stack allocator of the calling thread, found through one thread-local
 * pointer, so the allocation paths take no lock. ThreadInitialize must run on a thread before its
 * requests can be served, and ThreadCleanup undoes it on that same thread. Both also keep a
 * mutex-guarded table of the threads' allocators, which the statistics and the cross-thread block
 * test scan.
 */
#include "Runtime/Core/Allocator/TLSAllocator.h"

#include "Runtime/Core/Allocator/StackAllocator.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"

template <class UnderlyingAllocator>
thread_local UnderlyingAllocator* TLSAllocator<UnderlyingAllocator>::s_Current = nullptr;

template <class UnderlyingAllocator>
std::atomic<int> TLSAllocator<UnderlyingAllocator>::s_InstanceCount{0};

template <class UnderlyingAllocator>
TLSAllocator<UnderlyingAllocator>::TLSAllocator(const char* name) : BaseAllocator(name), m_Table()
{
    // All instances share the one per-thread slot.
    if (s_InstanceCount.fetch_add(1) != 0)
        LogMessage("Only one instance of the TLS allocator is allowed because of TLS implementation", 0, "", 18,
                   kLogModeError, 0, 0);
}

template <class UnderlyingAllocator>
TLSAllocator<UnderlyingAllocator>::~TLSAllocator()
{
    s_InstanceCount.fetch_sub(1);
}

template <class UnderlyingAllocator>
bool TLSAllocator<UnderlyingAllocator>::IsActiveOnThread()
{
    return s_Current != nullptr;
}

template <class UnderlyingAllocator>
UnderlyingAllocator* TLSAllocator<UnderlyingAllocator>::GetCurrentAllocator() const
{
    return s_Current;
}

template <class UnderlyingAllocator>
void* TLSAllocator<UnderlyingAllocator>::Allocate(size_t size, size_t align)
{
    UnderlyingAllocator* current = s_Current;
    return current != nullptr ? current->Allocate(size, align) : nullptr;
}

template <class UnderlyingAllocator>
void* TLSAllocator<UnderlyingAllocator>::Reallocate(void* ptr, size_t size, size_t align)
{
    // Memory that the calling thread's allocator does not own is refused with null and left as it
    // was. The top is compared first because that is a plain pointer test; an empty stack has a
    // null top, so a null ptr matches there and is passed on.
    UnderlyingAllocator* current = s_Current;
    if (current == nullptr)
        return nullptr;
    if (ptr == current->GetTop() || current->Contains(ptr))
        return current->Reallocate(ptr, size, align);
    return nullptr;
}

// Passes ptr on without an ownership test, unlike TryDeallocate, so the caller must already know
// that it belongs to this thread.
template <class UnderlyingAllocator>
void TLSAllocator<UnderlyingAllocator>::Deallocate(void* ptr)
{
    UnderlyingAllocator* current = s_Current;
    if (current != nullptr)
        current->Deallocate(ptr);
}

template <class UnderlyingAllocator>
bool TLSAllocator<UnderlyingAllocator>::TryDeallocate(void* ptr)
{
    UnderlyingAllocator* current = s_Current;
    if (current == nullptr || !current->Contains(ptr))
        return false;
    current->Deallocate(ptr);
    return true;
}

template <class UnderlyingAllocator>
bool TLSAllocator<UnderlyingAllocator>::Contains(const void* ptr)
{
    UnderlyingAllocator* current = s_Current;
    return current != nullptr && current->Contains(ptr);
}

// Tests InBlock, not Contains, so another thread's overflow memory on the heap does not count. The
// lock keeps a found allocator alive during the test, since ThreadCleanup needs the same mutex to
// clear a slot before it deletes.
template <class UnderlyingAllocator>
bool TLSAllocator<UnderlyingAllocator>::IsInAnotherThreadsBlock(const void* ptr) const
{
    Mutex::AutoLock lock(m_TableMutex);
    for (UnderlyingAllocator* allocator : m_Table)
        if (allocator != nullptr && allocator != s_Current && allocator->InBlock(ptr))
            return true;
    return false;
}

// Owners go on allocating while the sum is taken, as the mutex guards only the table, so the total
// is approximate and not a snapshot of one moment.
template <class UnderlyingAllocator>
size_t TLSAllocator<UnderlyingAllocator>::GetUsedBytes() const
{
    Mutex::AutoLock lock(m_TableMutex);
    size_t total = 0;
    for (UnderlyingAllocator* allocator : m_Table)
        if (allocator != nullptr)
            total += allocator->GetUsedBytes();
    return total;
}

template <class UnderlyingAllocator>
size_t TLSAllocator<UnderlyingAllocator>::GetUsedBytesWithOverhead() const
{
    Mutex::AutoLock lock(m_TableMutex);
    size_t total = 0;
    for (UnderlyingAllocator* allocator : m_Table)
        if (allocator != nullptr)
            total += allocator->GetUsedBytesWithOverhead();
    return total;
}

template <class UnderlyingAllocator>
size_t TLSAllocator<UnderlyingAllocator>::GetReservedBytes() const
{
    Mutex::AutoLock lock(m_TableMutex);
    size_t total = 0;
    for (UnderlyingAllocator* allocator : m_Table)
        if (allocator != nullptr)
            total += allocator->GetReservedBytes();
    return total;
}

template <class UnderlyingAllocator>
size_t TLSAllocator<UnderlyingAllocator>::GetPtrSize(const void* ptr) const
{
    UnderlyingAllocator* current = s_Current;
    return current != nullptr ? current->GetPtrSize(ptr) : 0;
}

template <class UnderlyingAllocator>
void* TLSAllocator<UnderlyingAllocator>::GetBlockHeader(void* ptr)
{
    UnderlyingAllocator* current = s_Current;
    return current != nullptr ? current->GetBlockHeader(ptr) : nullptr;
}

template <class UnderlyingAllocator>
void TLSAllocator<UnderlyingAllocator>::ThreadInitialize(BaseAllocator* allocator)
{
    // The cast is unchecked: the argument must really be an UnderlyingAllocator.
    UnderlyingAllocator* stack = static_cast<UnderlyingAllocator*>(allocator);
    s_Current = stack;
    Mutex::AutoLock lock(m_TableMutex);
    for (UnderlyingAllocator*& slot : m_Table)
        if (slot == nullptr)
        {
            // The first empty slot is taken, so slots of ended threads are reused.
            slot = stack;
            break;
        }
}

template <class UnderlyingAllocator>
void TLSAllocator<UnderlyingAllocator>::ThreadCleanup()
{
    UnderlyingAllocator* stack = s_Current;
    if (stack == nullptr)
        return;
    s_Current = nullptr;
    {
        // The slot is cleared under the lock before the delete below, so a thread scanning the
        // table can't reach a destroyed allocator.
        Mutex::AutoLock lock(m_TableMutex);
        for (UnderlyingAllocator*& slot : m_Table)
            if (slot == stack)
                slot = nullptr;
    }
    ARDYN_DELETE(stack, kMemManagerId);
}

// The member definitions live in this source file and the header declares this instantiation
// extern, so another underlying type needs its own line here.
template class TLSAllocator<StackAllocator>;

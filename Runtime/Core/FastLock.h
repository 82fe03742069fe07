#pragma once

#include "Runtime/Core/Semaphore.h"

#include <atomic>
#include <cstdint>

// A lock that costs one atomic operation when nobody else holds it; contended
// lockers sleep on a semaphore. Not recursive.
class FastLock
{
public:
    FastLock() : m_Counter(0) {}
    FastLock(const FastLock&) = delete;
    FastLock& operator=(const FastLock&) = delete;

    void Lock()
    {
        // 1 means we were alone; otherwise the holder's Unlock signals us.
        if (m_Counter.fetch_add(1) + 1 != 1)
            m_Semaphore.WaitForSignal();
    }

    void Unlock()
    {
        // 0 means nobody waits; otherwise hand the lock to one waiter.
        if (m_Counter.fetch_sub(1) - 1 != 0)
            m_Semaphore.Signal();
    }

private:
    // 0 = free, otherwise the holder plus the number of waiters.
    std::atomic<int32_t> m_Counter;
    Semaphore m_Semaphore;
};

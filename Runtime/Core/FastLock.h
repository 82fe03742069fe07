#pragma once

#include <atomic>
#include <cstdint>

// Tells the processor that the thread is spinning on a shared location.
inline void CpuRelax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

// A lock that costs one atomic operation to take and one to release when
// nobody else wants it. A locker that finds it held spins briefly, since
// holders keep it for a few instructions, and only then sleeps until a
// release wakes it. A release never hands the lock to a sleeper: whoever
// comes first takes it, so a lock passed around quickly does not wait for
// threads to wake up. Not recursive.
class FastLock
{
public:
    enum
    {
        // A few microseconds of spinning: longer than the sections this lock
        // guards, shorter than a sleep and wake-up.
        kSpinCount = 64
    };

    FastLock() : m_State(kFree) {}
    FastLock(const FastLock&) = delete;
    FastLock& operator=(const FastLock&) = delete;

    void Lock()
    {
        int32_t state = kFree;
        if (m_State.compare_exchange_strong(state, kLocked, std::memory_order_acquire, std::memory_order_relaxed))
            return;
        for (int spin = 0; spin < kSpinCount; ++spin)
        {
            CpuRelax();
            state = kFree;
            if (m_State.load(std::memory_order_relaxed) == kFree &&
                m_State.compare_exchange_weak(state, kLocked, std::memory_order_acquire, std::memory_order_relaxed))
                return;
        }
        // Marked as wanted by sleepers; whoever takes it this way keeps the
        // mark, so its release wakes the next sleeper.
        while (m_State.exchange(kLockedWithSleepers, std::memory_order_acquire) != kFree)
            m_State.wait(kLockedWithSleepers, std::memory_order_relaxed);
    }

    void Unlock()
    {
        if (m_State.exchange(kFree, std::memory_order_release) == kLockedWithSleepers)
            m_State.notify_one();
    }

    class AutoLock
    {
    public:
        explicit AutoLock(FastLock& lock) : m_Lock(lock) { m_Lock.Lock(); }
        ~AutoLock() { m_Lock.Unlock(); }
        AutoLock(const AutoLock&) = delete;
        AutoLock& operator=(const AutoLock&) = delete;

    private:
        FastLock& m_Lock;
    };

private:
    enum : int32_t
    {
        kFree = 0,
        kLocked = 1,
        kLockedWithSleepers = 2
    };
    std::atomic<int32_t> m_State;
};

/*
 * Checks the locking primitives with real threads: a recursive mutex with its scoped lock, a fast
 * lock, and a counting semaphore. Ownership questions are put from a second thread, since the
 * owner may always re-enter. Exclusion is shown by threads incrementing a plain int, where a lost
 * update would leave the total short.
 */
#include "Runtime/Core/FastLock.h"
#include "Runtime/Core/Mutex.h"
#include "Runtime/Core/Semaphore.h"
#include "Tests/Support/CapturedLog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
// Answers from another thread, so the mutex's recursion cannot help.
bool TryLockFromOtherThread(Mutex& mutex)
{
    bool acquired = false;
    std::thread other([&] {
        acquired = mutex.TryLock();
        // The thread that acquired the mutex must also release it, so a successful probe leaves it
        // free.
        if (acquired)
            mutex.Unlock();
    });
    // Joining first makes the write to the plain bool visible here and keeps the captured
    // references alive for the thread.
    other.join();
    return acquired;
}

bool IsLockedSeenFromOtherThread(Mutex& mutex)
{
    bool locked = false;
    std::thread other([&] { locked = mutex.IsLockedByOtherThread(); });
    other.join();
    return locked;
}
}

TEST(MutexTest, RecursiveLockIsFreeOnlyAfterAsManyUnlocks)
{
    Mutex mutex;
    mutex.Lock();
    mutex.Lock();
    // A TryLock by the owner counts as a third hold, so the holds go 3, 2, 1, 0 and other threads
    // get in only after the third Unlock.
    EXPECT_TRUE(mutex.TryLock());
    mutex.Unlock();
    EXPECT_FALSE(TryLockFromOtherThread(mutex));
    mutex.Unlock();
    EXPECT_FALSE(TryLockFromOtherThread(mutex));
    mutex.Unlock();
    EXPECT_TRUE(TryLockFromOtherThread(mutex));
}

TEST(MutexTest, IsLockedByOtherThreadIgnoresTheCallersOwnHold)
{
    Mutex mutex;
    EXPECT_FALSE(mutex.IsLockedByOtherThread());
    {
        Mutex::AutoLock lock(mutex);
        // The same held mutex gives false to its owner and true to another thread.
        EXPECT_FALSE(mutex.IsLockedByOtherThread());
        EXPECT_TRUE(IsLockedSeenFromOtherThread(mutex));
    }
    // The scoped lock released it; the probe itself left it free too.
    EXPECT_FALSE(IsLockedSeenFromOtherThread(mutex));
    EXPECT_TRUE(TryLockFromOtherThread(mutex));
}

TEST(MutexTest, AutoLockSerialisesThreads)
{
    Mutex mutex;
    int counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 10000; ++i)
            {
                Mutex::AutoLock lock(mutex);
                // The second lock on the same thread relies on recursion; a plain mutex would
                // deadlock here. Both holds end with each pass of the loop.
                Mutex::AutoLock again(mutex);
                ++counter;
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    // 4 threads times 10000 increments.
    EXPECT_EQ(counter, 40000);
}

TEST(FastLockTest, ContendedLockersExcludeEachOther)
{
    FastLock lock;
    int counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i)
            {
                // Taken once per pass and released by hand, with no nested lock as in the mutex
                // test.
                lock.Lock();
                ++counter;
                lock.Unlock();
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(counter, 80000);
}

TEST(SemaphoreTest, SignalsAreCountedAndWakeWaiters)
{
    CapturedLog log;
    Semaphore semaphore;
    // Signals before anyone waits are kept, one per wait.
    semaphore.Signal();
    semaphore.Signal();
    semaphore.WaitForSignal();
    semaphore.WaitForSignal();

    std::atomic<int> woken{0};
    std::thread waiter([&] {
        semaphore.WaitForSignal();
        woken.store(1);
        semaphore.WaitForSignal();
        woken.store(2);
    });
    // The waiter may not have started yet or may already be blocked; both signals must get through
    // either way. A lost one would leave join waiting for ever.
    semaphore.Signal();
    semaphore.Signal();
    waiter.join();
    EXPECT_EQ(woken.load(), 2);
    EXPECT_TRUE(log.GetLines().empty());
}

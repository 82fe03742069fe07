#pragma once

#include <pthread.h>

// The engine's general lock: a recursive POSIX mutex. The thread that holds it
// may lock it again and must unlock it as often as it locked it.
class Mutex
{
public:
    // Holds the mutex for the lifetime of a scope.
    class AutoLock
    {
    public:
        explicit AutoLock(Mutex& mutex) : m_Mutex(mutex) { m_Mutex.Lock(); }
        ~AutoLock() { m_Mutex.Unlock(); }
        AutoLock(const AutoLock&) = delete;
        AutoLock& operator=(const AutoLock&) = delete;

    private:
        Mutex& m_Mutex;
    };

    Mutex();
    ~Mutex();
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void Lock();
    void Unlock();
    // True when the lock was acquired.
    bool TryLock();
    // Releases one hold when the calling thread has one; false otherwise.
    bool TryUnlock();
    // True when another thread holds the mutex; the calling thread's own
    // holds do not count because the mutex is recursive.
    bool IsLockedByOtherThread();

private:
    pthread_mutex_t m_Mutex;
};

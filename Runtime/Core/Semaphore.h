#pragma once

#include <semaphore.h>

// A counting semaphore starting at 0. Failures of the system calls are logged
// and the operation is treated as done, so callers never see an error.
class Semaphore
{
public:
    Semaphore();
    ~Semaphore();
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    // Blocks until the count is above 0, then takes one.
    void WaitForSignal();
    // Waits at most seconds; true when a signal was taken.
    bool WaitForSignal(double seconds);
    // Takes every signal already given without waiting.
    void DropSignals();
    // Adds one to the count, waking one waiter.
    void Signal();

private:
    sem_t m_Semaphore;
};

/*
 * Wraps a process-private POSIX semaphore, whose count remembers signals given before anyone
 * waits. Both waits resume after an interruption by a signal handler, and failures of the system
 * calls go to the log through one helper.
 */
#include "Runtime/Core/Semaphore.h"

#include "Runtime/Core/Log.h"

#include <cerrno>
#include <ctime>

namespace
{
void ReportSemaphoreFailure(const char* verb, int result, int line)
{
    LogMessageFormat("", line, kLogModeError, "Failed to %s a semaphore (errno:%d)\n", verb, result);
}
}

Semaphore::Semaphore()
{
    if (sem_init(&m_Semaphore, 0, 0) != 0)
        ReportSemaphoreFailure("open", errno, 36);
}

Semaphore::~Semaphore()
{
    if (sem_destroy(&m_Semaphore) != 0)
        ReportSemaphoreFailure("close", errno, 46);
}

void Semaphore::WaitForSignal()
{
    // A signal handler interrupting the wait is not a wake-up: returning then
    // would let a waiter run ahead of the work it waits for.
    int result;
    do
        result = sem_wait(&m_Semaphore);
    while (result != 0 && errno == EINTR);
    if (result != 0)
        ReportSemaphoreFailure("wait on", errno, 56);
}

bool Semaphore::WaitForSignal(double seconds)
{
    // An absolute deadline on the monotonic clock: retrying after an interruption does not
    // lengthen the wait, and setting the wall clock does not affect it.
    timespec deadline;
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    const long long nanoseconds = seconds > 0.0 ? (long long)(seconds * 1e9) : 0;
    deadline.tv_sec += time_t(nanoseconds / 1000000000LL);
    deadline.tv_nsec += long(nanoseconds % 1000000000LL);
    // tv_nsec must stay below one second: 0.7 s plus 0.5 s carries into 1 s and 0.2 s.
    if (deadline.tv_nsec >= 1000000000L)
    {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1000000000L;
    }
    int result;
    do
        result = sem_clockwait(&m_Semaphore, CLOCK_MONOTONIC, &deadline);
    while (result != 0 && errno == EINTR);
    if (result == 0)
        return true;
    // Running out of time is an ordinary result and is not logged.
    if (errno != ETIMEDOUT)
        ReportSemaphoreFailure("wait on", errno, 56);
    return false;
}

void Semaphore::DropSignals()
{
    while (sem_trywait(&m_Semaphore) == 0)
    {
    }
}

void Semaphore::Signal()
{
    if (sem_post(&m_Semaphore) != 0)
        ReportSemaphoreFailure("post to", errno, 66);
}

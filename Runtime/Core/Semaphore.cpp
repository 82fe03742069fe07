#include "Runtime/Core/Semaphore.h"

#include "Runtime/Core/Log.h"

#include <cerrno>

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

void Semaphore::Signal()
{
    if (sem_post(&m_Semaphore) != 0)
        ReportSemaphoreFailure("post to", errno, 66);
}

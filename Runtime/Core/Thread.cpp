#include "Runtime/Core/Thread.h"

#include <cmath>

namespace
{
// Written once by the start-up before other engine threads exist; atomic so
// threads that start earlier (tests, library threads) read it race-free.
std::atomic<pthread_t> s_MainThreadID{pthread_t()};
std::atomic<bool> s_MainThreadRecorded{false};
}

Thread::Thread()
    : m_Thread()
    , m_HasThread(false)
    , m_DefaultPriority(0)
    , m_Processor(-1)
    , m_UserData(nullptr)
    , m_EntryPoint(nullptr)
    , m_Running(false)
    , m_QuitRequested(false)
    , m_Priority(kNormalPriority)
    , m_Name(nullptr)
{
}

Thread::~Thread()
{
}

void Thread::SetMainThreadID()
{
    s_MainThreadID.store(pthread_self());
    s_MainThreadRecorded.store(true);
}

Thread::ThreadID Thread::GetMainThreadID()
{
    return s_MainThreadID.load();
}

Thread::ThreadID Thread::GetCurrentThreadID()
{
    return pthread_self();
}

bool Thread::EqualsCurrentThreadID(ThreadID thread)
{
    return pthread_equal(thread, pthread_self()) != 0;
}

bool CurrentThread::IsMainThread()
{
    return s_MainThreadRecorded.load(std::memory_order_acquire) &&
           pthread_equal(s_MainThreadID.load(std::memory_order_relaxed), pthread_self()) != 0;
}

timespec Thread::GetSleepInterval(double seconds)
{
    // Negative values round down so the fractional rest stays positive.
    double rounded = seconds < 0.0 ? seconds + -0.99999994 : seconds;
    long wholeSeconds = static_cast<long>(std::trunc(static_cast<float>(rounded)));
    long nanoseconds = static_cast<long>((seconds - static_cast<double>(wholeSeconds)) * 1000000.0) * 1000;
    // For large values the single-precision step can round the whole seconds
    // up past the value; borrow instead of handing nanosleep a negative
    // interval, which it would refuse without sleeping at all.
    if (nanoseconds < 0)
    {
        wholeSeconds -= 1;
        nanoseconds += 1000000000L;
    }
    timespec interval;
    interval.tv_sec = wholeSeconds;
    interval.tv_nsec = nanoseconds;
    return interval;
}

void Thread::Sleep(double seconds)
{
    timespec interval = GetSleepInterval(seconds);
    nanosleep(&interval, nullptr);
}

int Thread::GetSchedulingPriority(ThreadPriority priority, int defaultPriority, int minPriority, int maxPriority)
{
    switch (priority)
    {
        case kHighPriority: return maxPriority;
        case kNormalPriority: return defaultPriority;
        case kBelowNormalPriority: return minPriority + (defaultPriority - minPriority) / 2;
        default: return minPriority;
    }
}

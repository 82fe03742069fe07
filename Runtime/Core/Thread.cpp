#include "Runtime/Core/Thread.h"

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"

#include <cerrno>
#include <cmath>
#include <sched.h>
#include <unistd.h>

namespace
{
// Written once by the start-up before other engine threads exist; atomic so
// threads that start earlier (tests, library threads) read it race-free.
std::atomic<pthread_t> s_MainThreadID{pthread_t()};
std::atomic<bool> s_MainThreadRecorded{false};
std::atomic<const ScriptThreadFunctions*> s_ScriptThreadFunctions{nullptr};
}

void SetScriptThreadFunctions(const ScriptThreadFunctions* functions)
{
    s_ScriptThreadFunctions.store(functions);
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
    , m_RunsScripts(false)
    , m_Join(pthread_join)
{
}

Thread::~Thread()
{
}

void* Thread::RunThreadWrapper(void* argument)
{
    Thread* thread = static_cast<Thread*>(argument);
    GetMemoryManager().ThreadInitialize(0);
    int result = thread->m_EntryPoint(thread->m_UserData);
    // The barrier publishes everything the entry function wrote before the
    // joiner sees the thread as stopped.
    thread->m_Running.store(false, std::memory_order_release);
    std::atomic_thread_fence(std::memory_order_seq_cst);
    GetMemoryManager().ThreadCleanup();
    return reinterpret_cast<void*>(static_cast<intptr_t>(result));
}

void Thread::Run(EntryFunction entry, void* userData, uint32_t stackSize, int processor)
{
    m_QuitRequested.store(false);
    m_EntryPoint = entry;
    m_UserData = userData;
    m_Processor = processor;
    m_Running.store(true);

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    if (stackSize != 0)
        pthread_attr_setstacksize(&attributes, stackSize);
    const ScriptThreadFunctions* script = m_RunsScripts ? s_ScriptThreadFunctions.load() : nullptr;
    m_Join = script != nullptr ? script->join : pthread_join;
    int error = (script != nullptr ? script->create : pthread_create)(&m_Thread, &attributes, RunThreadWrapper, this);
    pthread_attr_destroy(&attributes);
    if (error != 0)
    {
        // The entry never runs: the thread must not look running, and a
        // later join finds no handle to wait for.
        m_HasThread = false;
        m_Running.store(false);
        ErrorStringMsg("Failed to create thread '%s' (error %d)", m_Name ? m_Name : "", error);
        return;
    }
    m_HasThread = true;

    int policy;
    sched_param param;
    if (pthread_getschedparam(m_Thread, &policy, &param) == 0)
        m_DefaultPriority = param.sched_priority;
    if (m_Priority != kNormalPriority)
        ApplyPriority(m_Priority);
}

void Thread::WaitForExit(bool signalQuit)
{
    if (m_Running.load() && signalQuit)
        m_QuitRequested.store(true);

    bool joiningItself = m_HasThread && EqualsCurrentThreadID(m_Thread);
    if (joiningItself)
        LogMessageFormat("", 103, kLogModeError, "***Thread '%s' tried to join itself!***", m_Name ? m_Name : "");
    if (!m_HasThread)
        return;
    // Joining itself would deadlock; report it as the join's own error and
    // detach, since nobody can join a thread that forgot its own handle.
    int error = joiningItself ? EDEADLK : m_Join(m_Thread, nullptr);
    if (error != 0)
        LogMessageFormat("", 110, kLogModeError, "Error joining threads: %d", error);
    if (joiningItself)
        pthread_detach(m_Thread);
    m_Thread = pthread_t();
    m_HasThread = false;
    m_Running.store(false);
}

void Thread::SetPriority(ThreadPriority priority)
{
    if (priority == m_Priority)
        return;
    // Stored even before the thread starts, so Run applies it.
    m_Priority = priority;
    if (m_Running.load() && m_HasThread)
        ApplyPriority(priority);
}

void Thread::ApplyPriority(ThreadPriority priority)
{
    // A short entry may already have ended (ESRCH): a thread that is gone
    // has no priority left to change, which is not a failure.
    int policy;
    sched_param param;
    int error = pthread_getschedparam(m_Thread, &policy, &param);
    if (error == ESRCH)
        return;
    if (error != 0)
    {
        LogMessage("pthread_getschedparam(m_Thread, &policy, &param)", 0, "", 133, kLogModeError);
        return;
    }
    int target = GetSchedulingPriority(priority, m_DefaultPriority, sched_get_priority_min(policy),
                                       sched_get_priority_max(policy));
    if (target == param.sched_priority)
        return;
    param.sched_priority = target;
    error = pthread_setschedparam(m_Thread, policy, &param);
    if (error != 0 && error != ESRCH)
        LogMessage("pthread_setschedparam(m_Thread, policy, &param)", 0, "", 170, kLogModeError);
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

int GetAvailableProcessorCount()
{
    // The mask is read in a set sized for the configured processors, so that
    // machines with more than the default set's 1,024 are counted whole.
    const long configured = sysconf(_SC_NPROCESSORS_CONF);
    const int setSize = configured > 1024 ? int(configured) : 1024;
    cpu_set_t* set = CPU_ALLOC(setSize);
    if (set != nullptr)
    {
        const size_t bytes = CPU_ALLOC_SIZE(setSize);
        CPU_ZERO_S(bytes, set);
        const int count = sched_getaffinity(0, bytes, set) == 0 ? CPU_COUNT_S(bytes, set) : 0;
        CPU_FREE(set);
        if (count >= 1)
            return count;
    }
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online >= 1 ? int(online) : 1;
}

#pragma once

#include <atomic>
#include <cstdint>
#include <ctime>
#include <pthread.h>

// Scheduling priorities of engine threads. The gap at 3 is intentional: the
// values are stored by callers and only these four are mapped.
enum ThreadPriority
{
    kLowPriority = 0,
    kBelowNormalPriority = 1,
    kNormalPriority = 2,
    kHighPriority = 4
};

// How a thread that runs managed code is started and joined. The scripting
// runtime's collector keeps a record of every thread it started until that
// thread is joined through it, and the runtime joins its own threads past
// it: the records of ended script threads stay behind, and a new thread
// that the system gives the same ID is taken for the dead one when it
// attaches, without the collector's per-thread set-up (its first managed
// allocation crashes). A thread started by the collector gets a fresh
// record first. The scripting runtime installs its functions while it runs.
struct ScriptThreadFunctions
{
    int (*create)(pthread_t* thread, const pthread_attr_t* attributes, void* (*entry)(void*), void* argument);
    int (*join)(pthread_t thread, void** result);
};
// Null goes back to pthread's own.
void SetScriptThreadFunctions(const ScriptThreadFunctions* functions);

// An engine thread over POSIX threads. Every engine thread sets up its
// per-thread memory before its entry function runs and tears it down after,
// so engine code may allocate temporary memory on any of them.
class Thread
{
public:
    typedef pthread_t ThreadID;
    // The entry function's result becomes the thread's exit value.
    typedef int (*EntryFunction)(void* userData);

    Thread();
    // Does nothing: a running thread must have been joined first.
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Starts the thread. stackSize 0 uses the system's default; the processor
    // number is kept for callers but no affinity is set (-1 = any).
    void Run(EntryFunction entry, void* userData, uint32_t stackSize = 0, int processor = -1);
    // A thread that attaches to the scripting runtime starts through the
    // runtime's functions (see ScriptThreadFunctions), when it runs. Set
    // before Run.
    void SetRunsScripts(bool runsScripts) { m_RunsScripts = runsScripts; }
    // Optionally asks the thread to quit, then joins it. A thread that was
    // never started (or failed to start) is ignored.
    void WaitForExit(bool signalQuit);

    bool IsRunning() const { return m_Running.load(); }
    // Entry functions of long-running threads poll this to know when to stop.
    bool IsQuitRequested() const { return m_QuitRequested.load(); }

    ThreadPriority GetPriority() const { return m_Priority; }
    void SetPriority(ThreadPriority priority);

    // The name is owned by the creator and only used in messages.
    void SetName(const char* name) { m_Name = name; }
    const char* GetName() const { return m_Name; }
    int GetProcessor() const { return m_Processor; }

    static void Sleep(double seconds);
    static ThreadID GetCurrentThreadID();
    static bool EqualsCurrentThreadID(ThreadID thread);
    // Records the calling thread as the engine's main thread.
    static void SetMainThreadID();
    static ThreadID GetMainThreadID();

    // The interval Sleep hands to nanosleep: microsecond resolution, negative
    // values rounded down to whole seconds.
    static timespec GetSleepInterval(double seconds);
    // The scheduling parameter that a priority maps to, given the policy's
    // bounds and the priority the system gave the thread at creation.
    static int GetSchedulingPriority(ThreadPriority priority, int defaultPriority, int minPriority, int maxPriority);

private:
    static void* RunThreadWrapper(void* thread);
    void ApplyPriority(ThreadPriority priority);

    pthread_t m_Thread;
    bool m_HasThread;
    int m_DefaultPriority;
    int m_Processor;
    void* m_UserData;
    EntryFunction m_EntryPoint;
    // Written by the thread itself and by the joiner; atomics so the hand-over
    // is ordered without a lock.
    std::atomic<bool> m_Running;
    std::atomic<bool> m_QuitRequested;
    ThreadPriority m_Priority;
    const char* m_Name;
    bool m_RunsScripts;
    // The join that matches how the running thread was started.
    int (*m_Join)(pthread_t thread, void** result);
};

// The processors the calling thread may run on (its affinity mask, which a
// process started under taskset or in a limited container inherits), at
// least 1. Worker pools size themselves from it: the online count would
// start workers that only take turns on the same processors.
int GetAvailableProcessorCount();

namespace CurrentThread
{
// True on the thread that the engine start-up recorded with
// Thread::SetMainThreadID; false everywhere before it was recorded.
bool IsMainThread();
}

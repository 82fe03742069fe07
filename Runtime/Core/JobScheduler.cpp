#include "Runtime/Core/JobScheduler.h"

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Thread.h"

#include <algorithm>
#include <chrono>
#include <new>
#include <sched.h>

namespace
{
JobScheduler* s_JobScheduler = nullptr;

int64_t NowNanoseconds()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
}
}

JobScheduler::JobGroup::JobGroup()
    : pendingCount(-1)
    , jobs(kMemDynamicArrayId)
    , jobsAnnounced(0)
    , nextJob(0)
    , jobsAdded(0)
    , jobsWritten(0)
    , activeWorkers(0)
    , resetting(false)
{
}

JobScheduler::JobScheduler(int workerCount)
    : m_GroupCount(kGroupCount)
    , m_WorkerCount(std::clamp(workerCount, 0, static_cast<int>(kMaxWorkerThreads)))
    , m_Workers(nullptr)
    , m_Quit(false)
    , m_IdleWorkers(0)
    , m_SearchingWorkers(0)
    , m_LastUsedGroup(0)
{
    if (m_WorkerCount == 0)
        return;
    void* block = MallocWithLabel(sizeof(Thread) * m_WorkerCount, alignof(Thread), kMemThreadId,
                                  kAllocateOptionNone, __FILE__, __LINE__);
    m_Workers = static_cast<Thread*>(block);
    for (int i = 0; i < m_WorkerCount; ++i)
    {
        Thread* worker = new (&m_Workers[i]) Thread();
        worker->SetName("ArdynWorker");
        worker->Run(WorkerLoop, this, 0, -1);
        // A thread that could not be made never starts (it was logged).
        if (!worker->IsRunning())
            m_StartedWorkers.fetch_add(1);
    }
    for (int started = m_StartedWorkers.load(); started < m_WorkerCount; started = m_StartedWorkers.load())
        m_StartedWorkers.wait(started);
}

JobScheduler::~JobScheduler()
{
    if (m_WorkerCount > 0)
    {
        m_Quit.store(true);
        std::atomic_thread_fence(std::memory_order_seq_cst);
        for (int i = 0; i < m_WorkerCount; ++i)
            m_WorkSemaphore.Signal();
        for (int i = 0; i < m_WorkerCount; ++i)
        {
            m_Workers[i].WaitForExit(true);
            m_Workers[i].~Thread();
        }
        FreeWithLabel(m_Workers, kMemThreadId);
        m_Workers = nullptr;
    }
    for (int i = 0; i < m_GroupCount; ++i)
        m_Groups[i].jobs.ClearAndFree();
    // The semaphores close with their members.
}

JobScheduler::JobGroupID JobScheduler::BeginGroup(int jobCount)
{
    if (jobCount < 0)
        jobCount = 0;
    m_Lock.Lock();
    int chosen = -1;
    // Prefer a group no worker still looks at, so nobody has to wait.
    for (int i = 0; i < m_GroupCount && chosen < 0; ++i)
        if (m_Groups[i].pendingCount.load() == -1 && m_Groups[i].activeWorkers.load() == 0)
            chosen = i;
    for (int i = 0; i < m_GroupCount && chosen < 0; ++i)
        if (m_Groups[i].pendingCount.load() == -1)
            chosen = i;
    if (chosen < 0)
    {
        m_Lock.Unlock();
        LogMessage("JobScheduler: too many job groups", 0, "", 301, kLogModeError);
        return -1;
    }

    JobGroup& group = m_Groups[chosen];
    // The reservation plus every announced job, counted at once so that a
    // submission costs the submitter no read-modify-write; WaitForGroup takes
    // back the jobs that were announced but never submitted.
    group.pendingCount.store(1 + jobCount);
    // Workers still attached may be reading the group's counters without the
    // lock; no new one attaches from here on, and those attached leave once
    // they see the flag.
    group.resetting.store(true);
    while (group.activeWorkers.load() != 0)
    {
        m_Lock.Unlock();
        sched_yield();
        m_Lock.Lock();
    }
    // The submitted count first: a taker that reads the counters in between
    // sees no job rather than an old one.
    group.jobsAdded.store(0);
    group.jobsWritten.store(0);
    group.nextJob.store(0);
    size_t reserve = (static_cast<size_t>(jobCount) + kJobListGranularity - 1) / kJobListGranularity *
                     kJobListGranularity;
    // Records are written in place by index, never appended.
    group.jobs.resize_uninitialized(reserve / kPublishBlock);
    group.jobsAnnounced = jobCount;
    group.resetting.store(false);
    m_Lock.Unlock();
    return chosen;
}

bool JobScheduler::SubmitJob(JobGroupID groupID, JobFunction function, void* userData, uintptr_t* result)
{
    if (m_WorkerCount == 0)
    {
        uintptr_t value = function(userData);
        if (result != nullptr)
            *result = value;
        return true;
    }
    if (groupID < 0 || groupID >= m_GroupCount || m_Groups[groupID].pendingCount.load() < 1)
    {
        LogMessage("Invalid job group ID", 0, "", 272, kLogModeError);
        return false;
    }

    JobGroup& group = m_Groups[groupID];
    // Only this thread raises the written count.
    int32_t index = group.jobsWritten.load(std::memory_order_relaxed);
    if (static_cast<size_t>(index) >= group.Capacity())
    {
        // Growing the list would move records that workers may be reading;
        // run the surplus job here instead so nothing is lost.
        ErrorStringMsg("JobScheduler: more jobs submitted than announced (%d)", group.jobsAnnounced);
        uintptr_t value = function(userData);
        if (result != nullptr)
            *result = value;
        return true;
    }

    // Jobs within the announced count are already pending.
    if (index >= group.jobsAnnounced)
        group.pendingCount.fetch_add(1);
    JobInfo& job = group.Job(index);
    job.function = function;
    job.userData = userData;
    job.result = result;
    const int32_t written = index + 1;
    group.jobsWritten.store(written, std::memory_order_release);
    // Awake takers poll the shown count: raised at every job, each raise
    // would cost this thread a cache miss. It is raised per block, at the
    // first and the last announced job, and at once when a worker sleeps
    // (only sleepers need a signal). Attached workers that wait show the
    // rest themselves, and so does WaitForGroup.
    const bool sleepers = m_IdleWorkers.load(std::memory_order_relaxed) > 0;
    if (sleepers || written == 1 || written % kPublishBlock == 0 || written >= group.jobsAnnounced)
    {
        // Takers that showed jobs themselves showed fewer than this.
        group.jobsAdded.store(written, std::memory_order_release);
        if (sleepers)
            WakeForJobs(written - group.nextJob.load(std::memory_order_relaxed));
    }
    return true;
}

void JobScheduler::WaitForGroup(JobGroupID groupID)
{
    if (groupID < 0 || groupID >= m_GroupCount || m_Groups[groupID].pendingCount.load() < 1)
    {
        // A free group has no reservation to remove; waiting on it would
        // never return.
        LogMessage("Invalid job group ID", 0, "", 351, kLogModeError);
        return;
    }
    JobGroup& group = m_Groups[groupID];
    const int32_t written = group.jobsWritten.load(std::memory_order_acquire);
    if (group.jobsAdded.load(std::memory_order_relaxed) < written)
        group.jobsAdded.store(written, std::memory_order_release);
    // The reservation, and the announced jobs that never came.
    int32_t unsubmitted = std::max(0, group.jobsAnnounced - written);
    if (m_WorkerCount == 0)
        unsubmitted = group.jobsAnnounced;
    if (group.pendingCount.fetch_sub(1 + unsubmitted) - (1 + unsubmitted) != 0)
    {
        if (m_LastUsedGroup.load(std::memory_order_relaxed) != groupID)
            m_LastUsedGroup.store(groupID);
        JobInfo jobs[kMaxJobsPerTake];
        TakePace pace;
        pace.mark = NowNanoseconds();
        int finished = 0;
        while (int count = TakeJobs(group, jobs, pace.jobs))
        {
            RunJobs(jobs, count, pace);
            finished += count;
        }
        FinishJobs(group, finished);
        // The last jobs are usually a moment from done: waiting for them
        // awake saves the sleep and the wake-up. The thread that finishes the
        // last job signals either way.
        for (int spin = 0; spin < kWaitSpinCount && group.pendingCount.load(std::memory_order_relaxed) != 0; ++spin)
            CpuRelax();
        group.doneSemaphore.WaitForSignal();
    }
    group.pendingCount.fetch_sub(1);
}

void JobScheduler::TakePace::Ran(int count)
{
    const int64_t now = NowNanoseconds();
    // Short jobs go out a few at a time, so that their takers do not meet on
    // the index (and on each other's results) once per job; long ones one
    // at a time, so that they spread over every thread.
    if (now - mark < static_cast<int64_t>(count) * kShortJobNanoseconds)
        jobs = std::min<int>(jobs * 2, kMaxJobsPerTake);
    else
        jobs = 1;
    mark = now;
}

int JobScheduler::TakeJobs(JobGroup& group, JobInfo* jobs, int wanted)
{
    int32_t next = group.nextJob.load();
    for (;;)
    {
        int32_t untaken = group.jobsAdded.load(std::memory_order_acquire) - next;
        if (untaken <= 0)
            return 0;
        int32_t count = std::min<int32_t>(untaken, wanted);
        if (group.nextJob.compare_exchange_weak(next, next + count))
        {
            for (int32_t i = 0; i < count; ++i)
                jobs[i] = group.Job(next + i);
            return count;
        }
    }
}

void JobScheduler::RunJobs(const JobInfo* jobs, int count, TakePace& pace)
{
    for (int i = 0; i < count; ++i)
    {
        uintptr_t value = jobs[i].function(jobs[i].userData);
        if (jobs[i].result != nullptr)
            *jobs[i].result = value;
    }
    pace.Ran(count);
}

bool JobScheduler::ShowWrittenJobs(JobGroup& group)
{
    int32_t shown = group.jobsAdded.load(std::memory_order_relaxed);
    // Jobs beyond the announced ones are shown as they come.
    if (shown >= group.jobsAnnounced)
        return false;
    const int32_t written = group.jobsWritten.load(std::memory_order_acquire);
    // The submitter only ever shows its whole written count, so a count
    // raised in between is never lowered: the exchange fails instead.
    while (shown < written)
        if (group.jobsAdded.compare_exchange_weak(shown, written, std::memory_order_acq_rel))
            return true;
    return false;
}

void JobScheduler::FinishJobs(JobGroup& group, int count)
{
    if (count == 0)
        return;
    // Releases the results stored by the jobs to whoever sees the count.
    if (group.pendingCount.fetch_sub(count, std::memory_order_acq_rel) - count == 0)
        group.doneSemaphore.Signal();
}

void JobScheduler::WakeForJobs(int untaken)
{
    // Each searching worker will take one of the untaken jobs; wake another
    // only when they are too few, and one at most per call, so no more
    // workers wake than there are jobs.
    if (m_SearchingWorkers.load() >= untaken)
        return;
    int32_t idle = m_IdleWorkers.load();
    while (idle > 0)
    {
        if (m_IdleWorkers.compare_exchange_weak(idle, idle - 1))
        {
            m_SearchingWorkers.fetch_add(1);
            m_WorkSemaphore.Signal();
            return;
        }
    }
}

bool JobScheduler::HasUntakenJob() const
{
    for (int i = 0; i < m_GroupCount; ++i)
        if (m_Groups[i].nextJob.load() < m_Groups[i].jobsAdded.load())
            return true;
    return false;
}

bool JobScheduler::SpinForWork(int& attached)
{
    const int64_t start = NowNanoseconds();
    const int64_t until = start + kWorkerSpinMicroseconds * 1000;
    int64_t peek = start + kPeekMicroseconds * 1000;
    for (int spin = 1;; ++spin)
    {
        if (m_Quit.load(std::memory_order_relaxed))
            return false;
        if (attached >= 0 && m_Groups[attached].resetting.load(std::memory_order_relaxed))
        {
            m_Groups[attached].activeWorkers.fetch_sub(1);
            attached = -1;
        }
        if (HasUntakenJob())
            return true;
        CpuRelax();
        // Now and then the processor goes to whoever else is runnable: on a
        // busy machine that may be the thread about to submit the jobs.
        if (spin % kSpinsPerYield == 0)
            sched_yield();
        if (spin % kSpinsPerClockRead != 0)
            continue;
        const int64_t now = NowNanoseconds();
        // A submitter may be busy between two jobs of a block; its written
        // jobs need not wait for it. Rarely, as the look costs it a miss.
        if (now >= peek && attached >= 0)
        {
            if (ShowWrittenJobs(m_Groups[attached]))
                return true;
            peek = now + kPeekMicroseconds * 1000;
        }
        if (now >= until)
            return false;
    }
}

void JobScheduler::Sleep(int& attached)
{
    m_IdleWorkers.fetch_add(1);
    // A job submitted just before this worker counted itself idle woke
    // nobody, nor was it shown: the worker stays awake for it, unless a
    // submitter has already claimed it (its signal is then on the way).
    if (HasUntakenJob() || m_Quit.load() || (attached >= 0 && ShowWrittenJobs(m_Groups[attached])))
    {
        int32_t idle = m_IdleWorkers.load();
        while (idle > 0)
        {
            if (m_IdleWorkers.compare_exchange_weak(idle, idle - 1))
            {
                m_SearchingWorkers.fetch_add(1);
                return;
            }
        }
    }
    // A sleeper holds up no BeginGroup.
    if (attached >= 0)
        m_Groups[attached].activeWorkers.fetch_sub(1);
    attached = -1;
    // The waker counted this worker as searching.
    m_WorkSemaphore.WaitForSignal();
}

bool JobScheduler::Attach(int index)
{
    JobGroup& group = m_Groups[index];
    group.activeWorkers.fetch_add(1);
    // Pairs with BeginGroup raising the flag before it counts the attached
    // workers: one of the two sees the other.
    if (group.resetting.load())
    {
        group.activeWorkers.fetch_sub(1);
        return false;
    }
    return true;
}

int JobScheduler::FindJobs(int& attached, JobInfo* jobs, TakePace& pace)
{
    int start = m_LastUsedGroup.load(std::memory_order_relaxed);
    for (int i = 0; i < m_GroupCount; ++i)
    {
        int index = (start + i) % m_GroupCount;
        JobGroup& group = m_Groups[index];
        if (group.nextJob.load(std::memory_order_relaxed) >= group.jobsAdded.load(std::memory_order_relaxed))
            continue;
        if (index != attached)
        {
            if (attached >= 0)
                m_Groups[attached].activeWorkers.fetch_sub(1);
            attached = -1;
            if (!Attach(index))
                continue;
            attached = index;
            pace.Start();
        }
        if (int count = TakeJobs(group, jobs, pace.jobs))
        {
            if (index != start)
                m_LastUsedGroup.store(index, std::memory_order_relaxed);
            return count;
        }
    }
    return 0;
}

int JobScheduler::WorkerLoop(void* argument)
{
    JobScheduler& scheduler = *static_cast<JobScheduler*>(argument);
    scheduler.m_StartedWorkers.fetch_add(1);
    scheduler.m_StartedWorkers.notify_all();
    // The group the worker takes jobs from without the lock, or -1. It stays
    // attached while it spins, so the next jobs of the group cost it one
    // compare-and-swap.
    int attached = -1;
    // Jobs run since the worker last counted them finished in the group it
    // is attached to; counted once per run of jobs rather than per job.
    int finished = 0;
    // A worker counts as searching from the moment it has no job until it
    // finds one or sleeps; submitters wake sleepers only for jobs that the
    // searching workers will not take.
    bool searching = true;
    scheduler.m_SearchingWorkers.fetch_add(1);
    JobInfo jobs[kMaxJobsPerTake];
    TakePace pace;
    while (!scheduler.m_Quit.load(std::memory_order_relaxed))
    {
        int count = 0;
        if (attached >= 0)
            count = scheduler.TakeJobs(scheduler.m_Groups[attached], jobs, pace.jobs);
        if (count == 0)
        {
            const int previous = attached;
            count = scheduler.FindJobs(attached, jobs, pace);
            // Counted before the worker spins, sleeps or serves another
            // group (the group's waiter waits for them), not at every take
            // that comes up empty: the count's cache line is the submitter's
            // too. The group cannot complete, and so be reset, before.
            if (previous >= 0 && (count == 0 || attached != previous))
            {
                scheduler.FinishJobs(scheduler.m_Groups[previous], finished);
                finished = 0;
            }
            // The time spent looking is not the jobs'.
            if (count != 0)
                pace.mark = NowNanoseconds();
        }
        if (count != 0)
        {
            JobGroup& group = scheduler.m_Groups[attached];
            if (searching)
            {
                searching = false;
                scheduler.m_SearchingWorkers.fetch_sub(1);
                // This worker takes its share; more may be waiting for others.
                if (scheduler.m_IdleWorkers.load(std::memory_order_relaxed) > 0)
                    scheduler.WakeForJobs(group.jobsAdded.load() - group.nextJob.load());
            }
            scheduler.RunJobs(jobs, count, pace);
            finished += count;
            continue;
        }
        if (!searching)
        {
            searching = true;
            scheduler.m_SearchingWorkers.fetch_add(1);
        }
        if (scheduler.SpinForWork(attached))
            continue;
        if (scheduler.m_Quit.load())
            break;
        searching = false;
        scheduler.m_SearchingWorkers.fetch_sub(1);
        scheduler.Sleep(attached);
        searching = true;
    }
    if (attached >= 0)
    {
        scheduler.FinishJobs(scheduler.m_Groups[attached], finished);
        scheduler.m_Groups[attached].activeWorkers.fetch_sub(1);
    }
    if (searching)
        scheduler.m_SearchingWorkers.fetch_sub(1);
    return 0;
}

void CreateJobScheduler(int processorCount)
{
    if (s_JobScheduler != nullptr)
        return;
    s_JobScheduler = ARDYN_NEW(JobScheduler, kMemThreadId)(processorCount - 1);
}

JobScheduler* GetJobScheduler()
{
    return s_JobScheduler;
}

void DestroyJobScheduler()
{
    ARDYN_DELETE(s_JobScheduler, kMemThreadId);
    s_JobScheduler = nullptr;
}

#include "Runtime/Core/JobScheduler.h"

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Thread.h"

#include <algorithm>
#include <new>
#include <sched.h>

namespace
{
JobScheduler* s_JobScheduler = nullptr;
}

JobScheduler::JobGroup::JobGroup()
    : pendingCount(-1)
    , activeWorkers(0)
    , nextJob(0)
    , jobsAdded(0)
    , jobs(kMemDynamicArrayId)
    , jobsAnnounced(0)
{
}

JobScheduler::JobScheduler(int workerCount)
    : m_GroupCount(kGroupCount)
    , m_WorkerCount(std::clamp(workerCount, 0, static_cast<int>(kMaxWorkerThreads)))
    , m_Workers(nullptr)
    , m_Quit(false)
    , m_IdleWorkers(0)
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
    }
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
        if (m_Groups[i].pendingCount.load() == -1 && m_Groups[i].activeWorkers == 0)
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
    group.pendingCount.store(1);
    // Workers still attached may be reading the group's counters without the
    // lock; let them detach before the counters are reset.
    while (group.activeWorkers != 0)
    {
        m_Lock.Unlock();
        sched_yield();
        m_Lock.Lock();
    }
    group.nextJob.store(0);
    group.jobsAdded.store(0);
    size_t reserve = (static_cast<size_t>(jobCount) + kJobListGranularity - 1) / kJobListGranularity *
                     kJobListGranularity;
    // Records are written in place by index, never appended.
    group.jobs.resize_uninitialized(std::max<size_t>(reserve, jobCount));
    group.jobsAnnounced = jobCount;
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
    int32_t index = group.jobsAdded.load(std::memory_order_relaxed);
    if (static_cast<size_t>(index) >= group.jobs.size())
    {
        // Growing the list would move records that workers may be reading;
        // run the surplus job here instead so nothing is lost.
        ErrorStringMsg("JobScheduler: more jobs submitted than announced (%d)", group.jobsAnnounced);
        uintptr_t value = function(userData);
        if (result != nullptr)
            *result = value;
        return true;
    }

    group.pendingCount.fetch_add(1);
    JobInfo& job = group.jobs[index];
    job.function = function;
    job.userData = userData;
    job.result = result;
    // Raising the count publishes the record to the takers.
    int32_t added = group.jobsAdded.fetch_add(1) + 1;
    WakeWorkers(added - group.nextJob.load());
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
    if (group.pendingCount.fetch_sub(1) - 1 != 0)
    {
        m_LastUsedGroup.store(groupID);
        JobInfo job;
        while (TakeJob(group, job))
            RunJob(group, job);
        // The thread that finishes the last job signals.
        group.doneSemaphore.WaitForSignal();
    }
    group.pendingCount.fetch_sub(1);
}

bool JobScheduler::TakeJob(JobGroup& group, JobInfo& job)
{
    int32_t next = group.nextJob.load();
    while (next < group.jobsAdded.load())
    {
        if (group.nextJob.compare_exchange_weak(next, next + 1))
        {
            job = group.jobs[next];
            return true;
        }
    }
    return false;
}

void JobScheduler::RunJob(JobGroup& group, const JobInfo& job)
{
    uintptr_t value = job.function(job.userData);
    if (job.result != nullptr)
    {
        std::atomic_thread_fence(std::memory_order_seq_cst);
        *job.result = value;
    }
    if (group.pendingCount.fetch_sub(1) - 1 == 0)
        group.doneSemaphore.Signal();
}

void JobScheduler::WakeWorkers(int count)
{
    for (int i = 0; i < count; ++i)
    {
        if (m_IdleWorkers.load() < 1)
            return;
        if (m_IdleWorkers.fetch_sub(1) - 1 < 0)
        {
            m_IdleWorkers.fetch_add(1);
            return;
        }
        m_WorkSemaphore.Signal();
    }
}

int JobScheduler::WorkerLoop(void* argument)
{
    JobScheduler& scheduler = *static_cast<JobScheduler*>(argument);
    int attached = -1;
    while (!scheduler.m_Quit.load())
    {
        JobInfo job;
        bool haveJob = false;
        // Staying on the group everybody works on costs one compare-and-swap.
        if (attached >= 0 && attached == scheduler.m_LastUsedGroup.load())
            haveJob = scheduler.TakeJob(scheduler.m_Groups[attached], job);
        if (!haveJob)
        {
            scheduler.m_Lock.Lock();
            if (attached >= 0)
                scheduler.m_Groups[attached].activeWorkers--;
            attached = -1;
            int start = scheduler.m_LastUsedGroup.load();
            for (int i = 0; i < scheduler.m_GroupCount; ++i)
            {
                int index = (start + i) % scheduler.m_GroupCount;
                if (scheduler.TakeJob(scheduler.m_Groups[index], job))
                {
                    scheduler.m_Groups[index].activeWorkers++;
                    scheduler.m_LastUsedGroup.store(index);
                    attached = index;
                    haveJob = true;
                    break;
                }
            }
            scheduler.m_Lock.Unlock();
        }
        if (haveJob)
        {
            scheduler.RunJob(scheduler.m_Groups[attached], job);
            continue;
        }
        scheduler.m_IdleWorkers.fetch_add(1);
        scheduler.m_WorkSemaphore.WaitForSignal();
    }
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

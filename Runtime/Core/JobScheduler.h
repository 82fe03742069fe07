#pragma once

#include "Runtime/Core/FastLock.h"
#include "Runtime/Core/Semaphore.h"
#include "Runtime/Core/dynamic_array.h"

#include <atomic>
#include <cstdint>

class Thread;

// Runs short independent jobs in parallel on a fixed set of worker threads.
// A caller reserves a group with BeginGroup, submits the jobs it announced
// with SubmitJob (all from that one thread), then WaitForGroup, which runs
// jobs of the group on the calling thread until the group is done.
class JobScheduler
{
public:
    typedef int JobGroupID;
    // The result word is an integer or a pointer, as the caller chooses.
    typedef uintptr_t (*JobFunction)(void* userData);

    enum
    {
        kGroupCount = 16,
        kMaxWorkerThreads = 128,
        // Job lists are reserved in steps of this many records.
        kJobListGranularity = 256,
        // How long an idle worker looks for jobs before it sleeps, in
        // microseconds: about a sleep and wake-up. It is counted on the clock
        // (read every few rounds of the processor's spin-wait hint), since a
        // round takes from a few cycles to over a hundred, by processor.
        kWorkerSpinMicroseconds = 30,
        kSpinsPerClockRead = 16,
        kSpinsPerYield = 128,
        // Rounds of the spin-wait hint that a waiting caller waits for the
        // group's last jobs before it sleeps.
        kWaitSpinCount = 6000,
        // The most jobs one take hands out.
        kMaxJobsPerTake = 8
    };

    // Returns once every worker runs its loop, its thread memory set up: a
    // worker never touches the engine's memory tables after that, so a
    // process may fork (as tests do) without a half-started worker holding
    // their locks.
    explicit JobScheduler(int workerCount);
    ~JobScheduler();
    JobScheduler(const JobScheduler&) = delete;
    JobScheduler& operator=(const JobScheduler&) = delete;

    // A group ready for jobCount jobs, or -1 when all groups are in use.
    JobGroupID BeginGroup(int jobCount);
    // Queues a job; without workers it runs at once. The result is stored at
    // result (when not null) before the group completes.
    bool SubmitJob(JobGroupID group, JobFunction function, void* userData, uintptr_t* result);
    // Returns once every job of the group has finished; the group is free
    // again afterwards.
    void WaitForGroup(JobGroupID group);

    int GetWorkerCount() const { return m_WorkerCount; }

private:
    struct JobInfo
    {
        JobFunction function;
        void* userData;
        uintptr_t* result;
    };

    // The counters that different threads write sit on their own cache
    // lines: the submitter raises jobsAdded, takers advance nextJob, and
    // finishers count down pendingCount.
    struct JobGroup
    {
        JobGroup();
        // -1 free; 1 reserved; plus one per submitted, unfinished job.
        alignas(64) std::atomic<int32_t> pendingCount;
        dynamic_array<JobInfo> jobs;
        int jobsAnnounced;
        Semaphore doneSemaphore;
        alignas(64) std::atomic<int32_t> nextJob;
        alignas(64) std::atomic<int32_t> jobsAdded;
        // Workers attached to the group: they may read its counters and jobs
        // without the lock. A worker attaches only while the group is not
        // being reset, and BeginGroup resets it only once none is attached.
        alignas(64) std::atomic<int32_t> activeWorkers;
        std::atomic<bool> resetting;
    };

    static int WorkerLoop(void* scheduler);
    // Takes one or (when many wait) a few consecutive jobs of the group into
    // jobs; the number taken, 0 when none is left.
    int TakeJobs(JobGroup& group, JobInfo* jobs);
    void RunJob(const JobInfo& job);
    // Counts count run jobs as finished; the last one signals the waiter.
    void FinishJobs(JobGroup& group, int count);
    // Attaches the calling worker to the group; false when it is being reset.
    bool Attach(int group);
    // Takes jobs of the first group that has some, starting at the most
    // recently used group, attaching the worker to it (and detaching it from
    // attached first when that is another group).
    int FindJobs(int& attached, JobInfo* jobs);
    // A hint read without the lock: some group has an untaken job.
    bool HasUntakenJob() const;
    // Waits without sleeping, for kWorkerSpinMicroseconds, until a job
    // may be there; false when none came or the scheduler is quitting. A
    // worker still attached to a group that is being reset leaves it.
    bool SpinForWork(int& attached);
    // Wakes one sleeping worker when fewer workers look for jobs than there
    // are untaken jobs.
    void WakeForJobs(int untaken);
    void Sleep();

    JobGroup m_Groups[kGroupCount];
    int m_GroupCount;
    int m_WorkerCount;
    Thread* m_Workers;
    std::atomic<bool> m_Quit;
    FastLock m_Lock;
    Semaphore m_WorkSemaphore;
    alignas(64) std::atomic<int32_t> m_IdleWorkers;
    // Workers awake and looking for a job (spinning, or woken and not yet
    // at work): each will take one of the untaken jobs.
    std::atomic<int32_t> m_SearchingWorkers;
    // Workers that have entered their loop; the constructor waits for all.
    std::atomic<int32_t> m_StartedWorkers{0};
    alignas(64) std::atomic<int32_t> m_LastUsedGroup;
};

// The process's scheduler, built at the engine's graphics start-up with one
// worker fewer than processorCount (the device's processor count), at most
// 128; a single processor gives no workers, so jobs run on their submitter.
void CreateJobScheduler(int processorCount);
// Null before CreateJobScheduler and after DestroyJobScheduler.
JobScheduler* GetJobScheduler();
void DestroyJobScheduler();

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
        kMaxJobsPerTake = 8,
        // While workers are awake a submitter shows its jobs to the takers
        // this many at a time, so that the counter they all read changes once
        // per block rather than once per job.
        kPublishBlock = 32,
        // Jobs that ran shorter than this each (nanoseconds) are taken
        // several at a time by the next take.
        kShortJobNanoseconds = 500,
        // How often a spinning worker looks for jobs written but not yet
        // shown, in microseconds.
        kPeekMicroseconds = 2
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
    // The job list holds its records in blocks of whole cache lines, a
    // block per showing: the records a submitter writes never share a line
    // with those that takers read.
    struct alignas(64) JobBlock
    {
        JobInfo jobs[kPublishBlock];
    };
    static_assert(sizeof(JobBlock) % 64 == 0, "a block is whole cache lines");
    static_assert(kJobListGranularity % kPublishBlock == 0, "the list grows by whole blocks");

    // The counters that different threads write sit on their own cache
    // lines: the submitter raises jobsWritten and jobsAdded, takers advance
    // nextJob, and finishers count down pendingCount.
    struct JobGroup
    {
        JobGroup();
        // -1 free; 1 reserved; plus one per submitted, unfinished job.
        alignas(64) std::atomic<int32_t> pendingCount;
        // Read by every taker, written only by BeginGroup.
        alignas(64) dynamic_array<JobBlock> jobs;
        int jobsAnnounced;
        JobInfo& Job(int32_t index) { return jobs[index / kPublishBlock].jobs[index % kPublishBlock]; }
        size_t Capacity() const { return jobs.size() * kPublishBlock; }
        Semaphore doneSemaphore;
        alignas(64) std::atomic<int32_t> nextJob;
        // The jobs shown to takers: only they may be taken.
        alignas(64) std::atomic<int32_t> jobsAdded;
        // The jobs whose records are written, ahead of jobsAdded by less than
        // a block. Raised by the submitter at every job, read rarely by
        // attached workers that wait for a job and then show the written
        // jobs themselves, so that a submitter that pauses between jobs
        // leaves none unseen.
        alignas(64) std::atomic<int32_t> jobsWritten;
        // Workers attached to the group: they may read its counters and jobs
        // without the lock. A worker attaches only while the group is not
        // being reset, and BeginGroup resets it only once none is attached.
        alignas(64) std::atomic<int32_t> activeWorkers;
        std::atomic<bool> resetting;
    };

    // A taker's pace in one group: how many jobs its next take asks for,
    // from how long its last ones ran.
    struct TakePace
    {
        int jobs = 1;
        // When the last take's jobs started.
        int64_t mark = 0;
        // A first take in a group: one job.
        void Start() { jobs = 1; }
        // Counts the count jobs run since the mark.
        void Ran(int count);
    };

    static int WorkerLoop(void* scheduler);
    // Takes up to wanted (at least one) consecutive jobs of the group into
    // jobs; the number taken, 0 when none is left.
    int TakeJobs(JobGroup& group, JobInfo* jobs, int wanted);
    // Runs the taken jobs and tells the pace how long they took.
    void RunJobs(const JobInfo* jobs, int count, TakePace& pace);
    // Shows the takers every job written to the group; true when it showed
    // any. Only a thread attached to the group (or its submitter) may.
    bool ShowWrittenJobs(JobGroup& group);
    // Counts count run jobs as finished; the last one signals the waiter.
    void FinishJobs(JobGroup& group, int count);
    // Attaches the calling worker to the group; false when it is being reset.
    bool Attach(int group);
    // Takes jobs of the first group that has some, starting at the most
    // recently used group, attaching the worker to it (and detaching it from
    // attached first when that is another group).
    int FindJobs(int& attached, JobInfo* jobs, TakePace& pace);
    // A hint read without the lock: some group has an untaken job.
    bool HasUntakenJob() const;
    // Waits without sleeping, for kWorkerSpinMicroseconds, until a job
    // may be there; false when none came or the scheduler is quitting. A
    // worker still attached to a group that is being reset leaves it.
    // An attached worker also shows its group's written jobs now and then.
    bool SpinForWork(int& attached);
    // Wakes one sleeping worker when fewer workers look for jobs than there
    // are untaken jobs.
    void WakeForJobs(int untaken);
    // Sleeps on the work semaphore unless a job came meanwhile; detaches
    // the worker from its group first.
    void Sleep(int& attached);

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
    // Changed by workers as they start and stop looking: off the line of
    // the idle count, which every submission reads.
    alignas(64) std::atomic<int32_t> m_SearchingWorkers;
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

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
        kJobListGranularity = 256
    };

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

    struct JobGroup
    {
        JobGroup();
        // -1 free; 1 reserved; plus one per submitted, unfinished job.
        std::atomic<int32_t> pendingCount;
        // Workers attached to the group; changed under the scheduler's lock.
        int activeWorkers;
        std::atomic<int32_t> nextJob;
        std::atomic<int32_t> jobsAdded;
        dynamic_array<JobInfo> jobs;
        int jobsAnnounced;
        Semaphore doneSemaphore;
    };

    static int WorkerLoop(void* scheduler);
    bool TakeJob(JobGroup& group, JobInfo& job);
    void RunJob(JobGroup& group, const JobInfo& job);
    void WakeWorkers(int count);

    JobGroup m_Groups[kGroupCount];
    int m_GroupCount;
    int m_WorkerCount;
    Thread* m_Workers;
    std::atomic<bool> m_Quit;
    FastLock m_Lock;
    Semaphore m_WorkSemaphore;
    std::atomic<int32_t> m_IdleWorkers;
    std::atomic<int32_t> m_LastUsedGroup;
};

// The process's scheduler, built at the engine's graphics start-up with one
// worker fewer than processorCount (the device's processor count), at most
// 128; a single processor gives no workers, so jobs run on their submitter.
void CreateJobScheduler(int processorCount);
// Null before CreateJobScheduler and after DestroyJobScheduler.
JobScheduler* GetJobScheduler();
void DestroyJobScheduler();

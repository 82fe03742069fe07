// Throughput of the job scheduler: one caller submits a group of jobs and
// waits for it, as skinning and particle updates do every frame.
//
// One run (RelWithDebInfo, 8-processor VM shared with other work, load ~6):
//
// | benchmark (jobs/steps)        | real time | jobs per second |
// |-------------------------------|-----------|-----------------|
// | AllProcessors/16/64           |   35 us   |   0.46 M        |
// | AllProcessors/256/64          |  699 us   |   0.37 M        |
// | AllProcessors/4096/64         | 5126 us   |   0.80 M        |
// | AllProcessors/16/8192         |  201 us   |   80 k          |
// | AllProcessors/256/8192        | 2843 us   |   90 k          |
// | SingleProcessor/16/64         |  0.8 us   |   20 M          |
// | SingleProcessor/256/64        |   11 us   |   23 M          |
// | SingleProcessor/4096/64       |  185 us   |   22 M          |
// | SingleProcessor/16/8192       |  173 us   |   92 k          |
// | SingleProcessor/256/8192      | 2535 us   |  101 k          |
//
// Nearly every submitted job wakes a sleeping worker through the work
// semaphore (about 1.2 futex calls per job), and on this VM a wake costs
// several microseconds, so the submitter is the bottleneck.
#include "Runtime/Core/JobScheduler.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Thread.h"

#include <benchmark/benchmark.h>

#include <thread>
#include <vector>

namespace
{
struct JobData
{
    uintptr_t seed;
    int steps;
};

// A dependent chain of multiply-adds: steps set the job's length, from a few
// dozen nanoseconds (the scheduler's own cost shows) to tens of microseconds
// (a skinning or particle batch).
uintptr_t ArithmeticJob(void* data)
{
    const JobData& job = *static_cast<JobData*>(data);
    uintptr_t value = job.seed;
    for (int i = 0; i < job.steps; ++i)
        value = value * 6364136223846793005ull + 1442695040888963407ull;
    return value;
}

int ProcessorCount()
{
    unsigned count = std::thread::hardware_concurrency();
    return count == 0 ? 1 : static_cast<int>(count);
}

void BM_SubmitAndWaitGroup(benchmark::State& state, int processors)
{
    const int jobCount = static_cast<int>(state.range(0));
    const int steps = static_cast<int>(state.range(1));
    CreateJobScheduler(processors);
    JobScheduler& scheduler = *GetJobScheduler();
    std::vector<uintptr_t> results(jobCount);
    std::vector<JobData> data(jobCount);
    for (int i = 0; i < jobCount; ++i)
        data[i] = {static_cast<uintptr_t>(i), steps};
    for (auto _ : state)
    {
        JobScheduler::JobGroupID group = scheduler.BeginGroup(jobCount);
        for (int i = 0; i < jobCount; ++i)
            scheduler.SubmitJob(group, ArithmeticJob, &data[i], &results[i]);
        scheduler.WaitForGroup(group);
        benchmark::DoNotOptimize(results.data());
    }
    state.SetItemsProcessed(state.iterations() * jobCount);
    state.counters["workers"] = scheduler.GetWorkerCount();
    DestroyJobScheduler();
}

void BM_JobSchedulerAllProcessors(benchmark::State& state)
{
    BM_SubmitAndWaitGroup(state, ProcessorCount());
}

// One processor: jobs run on the submitter, the floor the workers must beat.
void BM_JobSchedulerSingleProcessor(benchmark::State& state)
{
    BM_SubmitAndWaitGroup(state, 1);
}
}

// {jobs per group, steps per job}
#define JOB_SHAPES ->Args({16, 64})->Args({256, 64})->Args({4096, 64})->Args({16, 8192})->Args({256, 8192})
BENCHMARK(BM_JobSchedulerAllProcessors) JOB_SHAPES->UseRealTime();
BENCHMARK(BM_JobSchedulerSingleProcessor) JOB_SHAPES->UseRealTime();

int main(int argc, char** argv)
{
    Thread::SetMainThreadID();
    InitializeThreadMemory();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

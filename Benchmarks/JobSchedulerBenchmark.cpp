// The job scheduler against three ways of running the same batch of jobs in
// the same binary: on the calling thread alone, on a plain std::thread pool
// with one mutex and condition variable, and with oneTBB's parallel_for when
// it is installed. A batch is one group: jobs of about 0.1 us, 1 us and
// 100 us of arithmetic each, submitted by one caller that then waits.
// A fourth benchmark runs one small batch a millisecond and counts the
// workers' CPU per batch, their looking for jobs included.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <time.h>
#include <thread>
#include <vector>

#ifdef ARDYN_HAVE_TBB
#include <tbb/blocked_range.h>
#include <tbb/global_control.h>
#include <tbb/parallel_for.h>
#endif

#include "Benchmarks/BenchmarkRatios.h"
#include "Runtime/Core/JobScheduler.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Thread.h"

namespace
{
struct JobData
{
    uintptr_t seed;
    int steps;
};

// A dependent chain of multiply-adds, so a job's length is its step count.
uintptr_t ArithmeticJob(void* data)
{
    const JobData& job = *static_cast<JobData*>(data);
    uintptr_t value = job.seed;
    for (int i = 0; i < job.steps; ++i)
    {
        value = value * 6364136223846793005ull + 1442695040888963407ull;
        benchmark::DoNotOptimize(value);
    }
    return value;
}

// Steps per microsecond on this machine, measured once: the fastest of
// several short runs, so that a run the system interrupted does not count.
double StepsPerMicrosecond()
{
    static double steps = [] {
        JobData job = {1, 1 << 16};
        double fastest = 1e30;
        for (int run = 0; run < 50; ++run)
        {
            auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(ArithmeticJob(&job));
            double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
            fastest = std::min(fastest, us);
        }
        return job.steps / fastest;
    }();
    return steps;
}

// The processors this run may use (a run pinned with taskset gets fewer).
int ProcessorCount()
{
    return GetAvailableProcessorCount();
}

// A batch: state.range(0) nanoseconds per job, state.range(1) jobs.
struct Batch
{
    explicit Batch(const benchmark::State& state)
        : data(state.range(1)), results(state.range(1))
    {
        int steps = static_cast<int>(StepsPerMicrosecond() * state.range(0) / 1000.0 + 0.5);
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = {i, steps < 1 ? 1 : steps};
    }
    int Size() const { return static_cast<int>(data.size()); }
    void Run(int i) { results[i] = ArithmeticJob(&data[i]); }

    std::vector<JobData> data;
    std::vector<uintptr_t> results;
};

void Finish(benchmark::State& state, Batch& batch)
{
    benchmark::DoNotOptimize(batch.results.data());
    state.SetItemsProcessed(state.iterations() * batch.Size());
}

void BM_OnCaller(benchmark::State& state)
{
    Batch batch(state);
    for (auto _ : state)
        for (int i = 0; i < batch.Size(); ++i)
            batch.Run(i);
    Finish(state, batch);
}

void BM_Scheduler(benchmark::State& state)
{
    Batch batch(state);
    CreateJobScheduler(ProcessorCount());
    JobScheduler& scheduler = *GetJobScheduler();
    for (auto _ : state)
    {
        JobScheduler::JobGroupID group = scheduler.BeginGroup(batch.Size());
        for (int i = 0; i < batch.Size(); ++i)
            scheduler.SubmitJob(group, ArithmeticJob, &batch.data[i], &batch.results[i]);
        scheduler.WaitForGroup(group);
    }
    Finish(state, batch);
    DestroyJobScheduler();
}

// CPU seconds of the whole process or of the calling thread.
double CpuSeconds(clockid_t clock)
{
    timespec now;
    clock_gettime(clock, &now);
    return now.tv_sec + now.tv_nsec * 1e-9;
}

// One small batch a millisecond, as a frame's jobs come, the workers idle in
// between: besides the batch's time, the counter is what the workers use per
// batch, the jobs and the looking for more before they sleep (microseconds of
// CPU).
void BM_SchedulerBetweenFrames(benchmark::State& state)
{
    Batch batch(state);
    CreateJobScheduler(ProcessorCount());
    JobScheduler& scheduler = *GetJobScheduler();
    double workerSeconds = 0;
    for (auto _ : state)
    {
        const double process = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        const double caller = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        JobScheduler::JobGroupID group = scheduler.BeginGroup(batch.Size());
        for (int i = 0; i < batch.Size(); ++i)
            scheduler.SubmitJob(group, ArithmeticJob, &batch.data[i], &batch.results[i]);
        scheduler.WaitForGroup(group);
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        workerSeconds += (CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process) - (CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - caller);
        state.ResumeTiming();
    }
    state.counters["worker_us_per_batch"] = workerSeconds * 1e6 / static_cast<double>(state.iterations());
    Finish(state, batch);
    DestroyJobScheduler();
}

// The plain pool: one queue behind one mutex, workers woken through one
// condition variable per job, and the caller waiting on another until the
// batch is done.
class MutexPool
{
public:
    explicit MutexPool(int workers)
    {
        for (int i = 0; i < workers; ++i)
            m_Threads.emplace_back([this] { Work(); });
    }
    ~MutexPool()
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Quit = true;
        }
        m_WorkReady.notify_all();
        for (std::thread& thread : m_Threads)
            thread.join();
    }
    void Submit(Batch* batch, int index)
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Queue.push_back({batch, index});
            ++m_Unfinished;
        }
        m_WorkReady.notify_one();
    }
    void Wait()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Done.wait(lock, [this] { return m_Unfinished == 0; });
    }

private:
    struct Task
    {
        Batch* batch;
        int index;
    };
    void Work()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        for (;;)
        {
            m_WorkReady.wait(lock, [this] { return m_Quit || !m_Queue.empty(); });
            if (m_Quit)
                return;
            Task task = m_Queue.front();
            m_Queue.pop_front();
            lock.unlock();
            task.batch->Run(task.index);
            lock.lock();
            if (--m_Unfinished == 0)
                m_Done.notify_all();
        }
    }

    std::mutex m_Mutex;
    std::condition_variable m_WorkReady;
    std::condition_variable m_Done;
    std::deque<Task> m_Queue;
    int m_Unfinished = 0;
    bool m_Quit = false;
    std::vector<std::thread> m_Threads;
};

void BM_MutexPool(benchmark::State& state)
{
    Batch batch(state);
    MutexPool pool(ProcessorCount() - 1);
    for (auto _ : state)
    {
        for (int i = 0; i < batch.Size(); ++i)
            pool.Submit(&batch, i);
        pool.Wait();
    }
    Finish(state, batch);
}

#ifdef ARDYN_HAVE_TBB
void BM_TBB(benchmark::State& state)
{
    Batch batch(state);
    tbb::global_control threads(tbb::global_control::max_allowed_parallelism, ProcessorCount());
    for (auto _ : state)
        tbb::parallel_for(tbb::blocked_range<int>(0, batch.Size()), [&batch](const tbb::blocked_range<int>& range) {
            for (int i = range.begin(); i != range.end(); ++i)
                batch.Run(i);
        });
    Finish(state, batch);
}
#endif
}

// {nanoseconds per job, jobs per batch}
#define JOB_SHAPES ->Args({100, 1024})->Args({1000, 256})->Args({100000, 64})->UseRealTime()
BENCHMARK(BM_OnCaller)->Name("Jobs/OnCaller") JOB_SHAPES;
BENCHMARK(BM_Scheduler)->Name("Jobs/Scheduler") JOB_SHAPES;
BENCHMARK(BM_MutexPool)->Name("Jobs/MutexPool") JOB_SHAPES;
BENCHMARK(BM_SchedulerBetweenFrames)->Name("Jobs/SchedulerBetweenFrames")->Args({1000, 16})->UseRealTime();
#ifdef ARDYN_HAVE_TBB
BENCHMARK(BM_TBB)->Name("Jobs/TBB") JOB_SHAPES;
#endif

int main(int argc, char** argv)
{
    Thread::SetMainThreadID();
    InitializeThreadMemory();
    return BenchmarkRatios::Run(argc, argv,
                                {
                                    {"Jobs/Scheduler", "Jobs/OnCaller", BenchmarkRatios::kRealTime},
                                    {"Jobs/Scheduler", "Jobs/MutexPool", BenchmarkRatios::kRealTime},
                                    {"Jobs/Scheduler", "Jobs/TBB", BenchmarkRatios::kRealTime},
                                    {"Jobs/MutexPool", "Jobs/OnCaller", BenchmarkRatios::kRealTime},
                                    {"Jobs/TBB", "Jobs/OnCaller", BenchmarkRatios::kRealTime},
                                });
}

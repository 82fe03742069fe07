#pragma once

// Times headless player-loop frames in the calling thread's CPU time, with the
// scripted clock advancing one fixed step (0.02 s) per frame, so the time
// other threads or the machine's load take is not counted.
#include <benchmark/benchmark.h>

#include <ctime>

#include "Runtime/Player/PlayerLoop.h"
#include "Tests/Support/ScriptedClock.h"

namespace PlayerFrameTiming
{
inline double ThreadCpuNanoseconds()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e9 + double(now.tv_nsec);
}

// Runs the benchmark's frames and answers the CPU time of one.
inline double RunFrames(benchmark::State& state)
{
    const double start = ThreadCpuNanoseconds();
    for (auto _ : state)
    {
        TestSupport::ScriptedClock::Advance(0.02);
        benchmark::DoNotOptimize(PlayerLoop());
    }
    state.SetItemsProcessed(state.iterations());
    return (ThreadCpuNanoseconds() - start) / double(state.iterations());
}
} // namespace PlayerFrameTiming

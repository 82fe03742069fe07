// Labelled allocation through the memory manager against the system heap
// (glibc malloc and free) in the same binary: one allocate-and-free of a
// fixed size, and churn that keeps 1,024 blocks of 16 to 256 bytes live
// while replacing them at random, on 1, 4 and 8 threads at once (aggregate
// operations per second).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "Benchmarks/ActiveMemoryManager.h"
#include "Benchmarks/BenchmarkRatios.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Thread.h"

namespace
{
ActivateMemoryManager gActivateMemoryManager;

struct SystemHeap
{
    static void* Allocate(size_t size) { return std::malloc(size); }
    static void Free(void* ptr) { std::free(ptr); }
};

template <MemoryLabelIdentifier Label>
struct Labelled
{
    static void* Allocate(size_t size) { return MallocWithLabel(size, 16, Label); }
    static void Free(void* ptr) { FreeWithLabel(ptr, Label); }
};

template <class Heap>
void BM_AllocateFree(benchmark::State& state)
{
    size_t size = static_cast<size_t>(state.range(0));
    for (auto _ : state)
    {
        void* block = Heap::Allocate(size);
        benchmark::DoNotOptimize(block);
        Heap::Free(block);
    }
    state.SetItemsProcessed(state.iterations());
}

// Each thread replaces one of its 1,024 live blocks per iteration; an
// operation is one free and one allocation.
template <class Heap>
void BM_Churn(benchmark::State& state)
{
    constexpr unsigned kLive = 1024;
    std::vector<void*> live(kLive);
    unsigned seed = 12345u + static_cast<unsigned>(state.thread_index()) * 7919u;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (void*& block : live)
        block = Heap::Allocate(16 + next() % 241);
    for (auto _ : state)
    {
        unsigned slot = next() % kLive;
        Heap::Free(live[slot]);
        live[slot] = Heap::Allocate(16 + next() % 241);
        benchmark::DoNotOptimize(live[slot]);
    }
    for (void* block : live)
        Heap::Free(block);
    state.SetItemsProcessed(state.iterations());
}
}

BENCHMARK_TEMPLATE(BM_AllocateFree, SystemHeap)->Name("AllocateFree/Malloc")->Arg(16)->Arg(256)->Arg(4096);
BENCHMARK_TEMPLATE(BM_AllocateFree, Labelled<kMemDefaultId>)->Name("AllocateFree/Default")->Arg(16)->Arg(256)->Arg(4096);
BENCHMARK_TEMPLATE(BM_AllocateFree, Labelled<kMemTempAllocId>)
    ->Name("AllocateFree/TempAlloc")
    ->Arg(16)
    ->Arg(256)
    ->Arg(4096);
BENCHMARK_TEMPLATE(BM_AllocateFree, Labelled<kMemNewDeleteId>)->Name("AllocateFree/NewDelete")->Arg(16)->Arg(256);
BENCHMARK_TEMPLATE(BM_Churn, SystemHeap)->Name("Churn/Malloc")->Threads(1)->Threads(4)->Threads(8)->UseRealTime();
BENCHMARK_TEMPLATE(BM_Churn, Labelled<kMemDefaultId>)
    ->Name("Churn/Default")
    ->Threads(1)
    ->Threads(4)
    ->Threads(8)
    ->UseRealTime();

int main(int argc, char** argv)
{
    return BenchmarkRatios::Run(argc, argv,
                                {
                                    {"AllocateFree/Default", "AllocateFree/Malloc", BenchmarkRatios::kCpuTime},
                                    {"AllocateFree/TempAlloc", "AllocateFree/Malloc", BenchmarkRatios::kCpuTime},
                                    {"AllocateFree/NewDelete", "AllocateFree/Malloc", BenchmarkRatios::kCpuTime},
                                    {"Churn/Default", "Churn/Malloc", BenchmarkRatios::kRate},
                                    // Scaling: the aggregate rate on 4 and 8 threads against one.
                                    {"Churn/Default/real_time/threads:4", "Churn/Default/real_time/threads:1",
                                     BenchmarkRatios::kRate},
                                    {"Churn/Default/real_time/threads:8", "Churn/Default/real_time/threads:1",
                                     BenchmarkRatios::kRate},
                                    {"Churn/Malloc/real_time/threads:8", "Churn/Malloc/real_time/threads:1",
                                     BenchmarkRatios::kRate},
                                });
}

// Labelled allocation through the memory manager against the plain system
// heap, for the sizes engine code asks for most.
//
// One run (x86_64, g++ 12 RelWithDebInfo, shared 8-core machine):
//   benchmark                              time/op
//   BM_MallocFree/16                        7.5 ns
//   BM_MallocFree/4096                     15.1 ns
//   BM_LabelledMallocFree/Default/16       59.6 ns
//   BM_LabelledMallocFree/Default/4096      122 ns
//   BM_LabelledMallocFree/TempAlloc/16     14.3 ns
//   BM_LabelledMallocFree/TempAlloc/4096   26.3 ns
//   BM_OperatorNewDelete/16                65.6 ns
//   BM_MallocBatch/32                       988 ns  (64 blocks)
//   BM_LabelledBatch/32                    5101 ns

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "Benchmarks/ActiveMemoryManager.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Thread.h"

namespace
{
ActivateMemoryManager gActivateMemoryManager;

void BM_MallocFree(benchmark::State& state)
{
    size_t size = static_cast<size_t>(state.range(0));
    for (auto _ : state)
    {
        void* block = std::malloc(size);
        benchmark::DoNotOptimize(block);
        std::free(block);
    }
}

void BM_LabelledMallocFree(benchmark::State& state, MemoryLabelIdentifier label)
{
    size_t size = static_cast<size_t>(state.range(0));
    for (auto _ : state)
    {
        void* block = MallocWithLabel(size, 16, label);
        benchmark::DoNotOptimize(block);
        FreeWithLabel(block, label);
    }
}

void BM_OperatorNewDelete(benchmark::State& state)
{
    size_t size = static_cast<size_t>(state.range(0));
    for (auto _ : state)
    {
        void* block = ::operator new(size);
        benchmark::DoNotOptimize(block);
        ::operator delete(block);
    }
}

// 64 live blocks freed in allocation order, as containers do.
void BM_LabelledBatch(benchmark::State& state)
{
    size_t size = static_cast<size_t>(state.range(0));
    void* blocks[64];
    for (auto _ : state)
    {
        for (void*& block : blocks)
            block = MallocWithLabel(size, 16, kMemDefault);
        for (void* block : blocks)
            FreeWithLabel(block, kMemDefault);
    }
    state.SetItemsProcessed(state.iterations() * 64);
}

void BM_MallocBatch(benchmark::State& state)
{
    size_t size = static_cast<size_t>(state.range(0));
    void* blocks[64];
    for (auto _ : state)
    {
        for (void*& block : blocks)
            block = std::malloc(size);
        for (void* block : blocks)
            std::free(block);
    }
    state.SetItemsProcessed(state.iterations() * 64);
}
}

BENCHMARK(BM_MallocFree)->Arg(16)->Arg(256)->Arg(4096);
BENCHMARK_CAPTURE(BM_LabelledMallocFree, Default, kMemDefaultId)->Arg(16)->Arg(256)->Arg(4096);
BENCHMARK_CAPTURE(BM_LabelledMallocFree, TempAlloc, kMemTempAllocId)->Arg(16)->Arg(256)->Arg(4096);
BENCHMARK(BM_OperatorNewDelete)->Arg(16)->Arg(256);
BENCHMARK(BM_MallocBatch)->Arg(32)->Arg(512);
BENCHMARK(BM_LabelledBatch)->Arg(32)->Arg(512);

BENCHMARK_MAIN();

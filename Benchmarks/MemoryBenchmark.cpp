// Labelled allocation through the memory manager against the plain system
// heap, for the sizes engine code asks for most.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Thread.h"

namespace
{
struct ActivateMemoryManager
{
    ActivateMemoryManager()
    {
        Thread::SetMainThreadID();
        InitializeThreadMemory();
    }
} gActivateMemoryManager;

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

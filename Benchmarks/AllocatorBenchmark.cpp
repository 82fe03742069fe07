// The allocators behind the labels against the system heap, for the two
// patterns the engine lives on: churn of small objects, and the per-frame
// temporary scratch memory that is freed before the frame ends.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "Benchmarks/ActiveMemoryManager.h"
#include "Runtime/Core/Allocator/ArdynDefaultAllocator.h"
#include "Runtime/Core/Allocator/DynamicHeapAllocator.h"
#include "Runtime/Core/Allocator/LowLevelAllocator.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Thread.h"

namespace
{
ActivateMemoryManager gActivateMemoryManager;

constexpr int kSlots = 1024;

// Random replacement of live small objects (8..256 bytes).
template <class Allocate, class Free>
void Churn(benchmark::State& state, Allocate allocate, Free free)
{
    std::vector<void*> slots(kSlots, nullptr);
    unsigned seed = 1;
    for (auto _ : state)
    {
        seed = seed * 1664525u + 1013904223u;
        unsigned slot = (seed >> 8) % kSlots;
        if (slots[slot] != nullptr)
            free(slots[slot]);
        slots[slot] = allocate(8 + (seed >> 20) % 249);
        benchmark::DoNotOptimize(slots[slot]);
    }
    for (void* block : slots)
        if (block != nullptr)
            free(block);
    state.SetItemsProcessed(state.iterations());
}

void BM_ChurnSystemMalloc(benchmark::State& state)
{
    Churn(state, [](size_t size) { return std::malloc(size); }, [](void* p) { std::free(p); });
}

void BM_ChurnLabelDefault(benchmark::State& state)
{
    Churn(state, [](size_t size) { return MallocWithLabel(size, 16, kMemDefault); },
          [](void* p) { FreeWithLabel(p, kMemDefault); });
}

void BM_ChurnOperatorNew(benchmark::State& state)
{
    Churn(state, [](size_t size) { return ::operator new(size); }, [](void* p) { ::operator delete(p); });
}

void BM_ChurnPoolHeap(benchmark::State& state)
{
    static DynamicHeapAllocator<LowLevelAllocator> heap(1048576, 0, true, "bench pools");
    Churn(state, [](size_t size) { return heap.Allocate(size, 16); }, [](void* p) { heap.Deallocate(p); });
}

void BM_ChurnDefaultHeap(benchmark::State& state)
{
    static ArdynDefaultAllocator<LowLevelAllocator> heap("bench default");
    Churn(state, [](size_t size) { return heap.Allocate(size, 16); }, [](void* p) { heap.Deallocate(p); });
}

// One frame's scratch memory: 256 blocks of 16 bytes up to maxSize, freed
// newest first before the frame ends. With 512 bytes the frame fits the
// main thread's 128 KiB stack; with 4,096 most of it overflows to the heap.
template <class Allocate, class Free>
void Frame(benchmark::State& state, Allocate allocate, Free free)
{
    void* blocks[256];
    unsigned seed = 7;
    unsigned range = static_cast<unsigned>(state.range(0)) - 15;
    for (auto _ : state)
    {
        for (void*& block : blocks)
        {
            seed = seed * 1664525u + 1013904223u;
            block = allocate(16 + (seed >> 8) % range);
            benchmark::DoNotOptimize(block);
        }
        for (int i = 255; i >= 0; --i)
            free(blocks[i]);
    }
    state.SetItemsProcessed(state.iterations() * 256);
}

void BM_FrameSystemMalloc(benchmark::State& state)
{
    Frame(state, [](size_t size) { return std::malloc(size); }, [](void* p) { std::free(p); });
}

void BM_FrameTempAlloc(benchmark::State& state)
{
    Frame(state, [](size_t size) { return MallocWithLabel(size, 16, kMemTempAlloc); },
          [](void* p) { FreeWithLabel(p, kMemTempAlloc); });
}

void BM_FrameLabelDefault(benchmark::State& state)
{
    Frame(state, [](size_t size) { return MallocWithLabel(size, 16, kMemDefault); },
          [](void* p) { FreeWithLabel(p, kMemDefault); });
}
}

BENCHMARK(BM_ChurnSystemMalloc);
BENCHMARK(BM_ChurnLabelDefault);
BENCHMARK(BM_ChurnOperatorNew);
BENCHMARK(BM_ChurnPoolHeap);
BENCHMARK(BM_ChurnDefaultHeap);
BENCHMARK(BM_FrameSystemMalloc)->Arg(512)->Arg(4096);
BENCHMARK(BM_FrameTempAlloc)->Arg(512)->Arg(4096);
BENCHMARK(BM_FrameLabelDefault)->Arg(512)->Arg(4096);

BENCHMARK_MAIN();

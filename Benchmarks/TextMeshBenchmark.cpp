// Text meshes: a frame of 200 labels that are all in the cache already,
// looked up through GetTextMeshGenerator, against comparing the same strings
// with their cached copies alone; one cache miss (layout and mesh fill)
// against TextFormatter::Layout alone into an array; and the scripts' text
// generator populating a 40-character label against the layout alone. A
// dynamic DejaVu Sans font (size 16) whose characters are already packed.

#include <benchmark/benchmark.h>

#include <cfloat>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Benchmarks/BenchmarkRatios.h"
#include "Benchmarks/DynamicFontSetup.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/NativeTextGenerator.h"
#include "Runtime/Text/TextFormatter.h"
#include "Runtime/Text/TextMeshGenerator.h"

namespace
{
const int kLabels = 200;
const ColorRGBA32 kWhite(255, 255, 255, 255);
const char kLabelText[] = "Kick-off in 3 seconds: blue team serves!";
const char kMissText[] = "Score: 12 - 7, time left 01:23; press <b>Space</b> to kick off!";

struct TextFixture
{
    Font* font = nullptr;
    std::vector<UTF16String> labels;
    // What a caller would compare against: a copy of each label.
    std::vector<UTF16String> copies;
    UTF16String missText;
    UTF16String labelText;

    TextFixture()
    {
        DynamicFontSetup::StartEngine();
        font = DynamicFontSetup::MakeDejaVuSans(16);
        for (int i = 0; i < kLabels; ++i)
        {
            char text[64];
            std::snprintf(text, sizeof(text), "Player %d: %d goals, %d saves", i, i % 13, i % 7);
            labels.emplace_back(text);
            copies.emplace_back(text);
        }
        missText = UTF16String(kMissText);
        labelText = UTF16String(kLabelText);
        // Every label in the cache, every character in the texture.
        for (const UTF16String& label : labels)
            Lookup(label);
        Lookup(missText);
        Lookup(labelText);
        ClearTextMeshGenerators();
    }

    TextMeshGenerator* Lookup(const UTF16String& text) const
    {
        return GetTextMeshGenerator(text, font, kUpperLeft, 0, 0, 16, 1, true, true, kWhite, 0, 0);
    }
};

TextFixture& Shared()
{
    static TextFixture shared;
    return shared;
}

void BM_CachedLabels(benchmark::State& state)
{
    TextFixture& fixture = Shared();
    ClearTextMeshGenerators();
    for (const UTF16String& label : fixture.labels)
        fixture.Lookup(label);
    for (auto _ : state)
    {
        for (const UTF16String& label : fixture.labels)
            benchmark::DoNotOptimize(fixture.Lookup(label));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kLabels);
    ClearTextMeshGenerators();
}

// Each label found by comparing it with the copies in the same order a cache
// scan would: the string compares alone.
void BM_CompareLabels(benchmark::State& state)
{
    TextFixture& fixture = Shared();
    for (auto _ : state)
    {
        for (const UTF16String& label : fixture.labels)
        {
            const UTF16String* found = nullptr;
            for (const UTF16String& copy : fixture.copies)
            {
                if (copy.length == label.length &&
                    std::memcmp(copy.text, label.text, size_t(label.length) * sizeof(uint16_t)) == 0)
                {
                    found = &copy;
                    break;
                }
            }
            benchmark::DoNotOptimize(found);
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kLabels);
}

void BM_CacheMiss(benchmark::State& state)
{
    TextFixture& fixture = Shared();
    ClearTextMeshGenerators();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(fixture.Lookup(fixture.missText));
        state.PauseTiming();
        ClearTextMeshGenerators();
        state.ResumeTiming();
    }
}

void BM_LayoutAlone(benchmark::State& state)
{
    TextFixture& fixture = Shared();
    const UTF16String& text = fixture.missText;
    for (auto _ : state)
    {
        dynamic_array<UIVertex> vertices(kMemTempAllocId);
        vertices.reserve(4 * (size_t(text.length) + 1));
        TextFormatter formatter(text.text, text.length, *fixture.font, kWhite, 0, 0, FLT_MAX, true, 0, 1, 0, 16, true,
                                1, vertices);
        formatter.Prepare();
        formatter.Layout();
        benchmark::DoNotOptimize(vertices.data());
    }
}
void BM_GeneratorPopulate(benchmark::State& state)
{
    TextFixture& fixture = Shared();
    NativeTextGenerator generator;
    for (auto _ : state)
    {
        generator.Populate(kLabelText, fixture.font, kWhite, 0, 0, true, kFitNone, 4, Vector2f(400, 40),
                           Vector2f(0.5f, 0.5f));
        benchmark::DoNotOptimize(generator.m_Vertices.data());
    }
}

// The same layout as the populate does: size 16, tab 4, no pixel correction.
void BM_GeneratorLayoutAlone(benchmark::State& state)
{
    TextFixture& fixture = Shared();
    const UTF16String& text = fixture.labelText;
    dynamic_array<UIVertex> vertices(kMemDynamicArrayId);
    for (auto _ : state)
    {
        vertices.clear();
        vertices.reserve(4 * (size_t(text.length) + 1));
        TextFormatter formatter(text.text, text.length, *fixture.font, kWhite, 16, 400, 40, true, 0, 1, 1, 4, false,
                                1, vertices);
        formatter.Prepare();
        formatter.Layout();
        benchmark::DoNotOptimize(vertices.data());
    }
}
} // namespace

BENCHMARK(BM_CachedLabels);
BENCHMARK(BM_CompareLabels);
BENCHMARK(BM_CacheMiss);
BENCHMARK(BM_LayoutAlone);
BENCHMARK(BM_GeneratorPopulate);
BENCHMARK(BM_GeneratorLayoutAlone);

int main(int argc, char** argv)
{
    return BenchmarkRatios::Run(argc, argv,
                                {{"BM_CachedLabels", "BM_CompareLabels", BenchmarkRatios::kCpuTime},
                                 {"BM_CacheMiss", "BM_LayoutAlone", BenchmarkRatios::kCpuTime},
                                 {"BM_GeneratorPopulate", "BM_GeneratorLayoutAlone", BenchmarkRatios::kCpuTime}});
}

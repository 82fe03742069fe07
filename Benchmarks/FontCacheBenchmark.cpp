// A dynamic font asked to cache a text whose characters are all in its
// texture already (what text layout does for every string it draws), against
// a bare lookup of the same characters' render rectangles.

#include <benchmark/benchmark.h>

#include <vector>

#include "Benchmarks/BenchmarkRatios.h"
#include "Benchmarks/DynamicFontSetup.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextFormat.h"

namespace
{
// Times a repeated request to cache a text against reading the render rectangle of each of its
// characters. Both benchmarks share one CachedFont, whose constructor starts the engine, makes the
// font and caches the text once, so the timed calls find the glyphs already there.
const char kText[] = "The quick brown fox jumps over the lazy dog, 0123456789 times; THE QUICK BROWN FOX!";

struct CachedFont
{
    Font* font = nullptr;
    std::vector<uint16_t> text;
    dynamic_array<TextFormatChange> changes{kMemTempAllocId};

    CachedFont()
    {
        DynamicFontSetup::StartEngine();
        font = DynamicFontSetup::MakeDejaVuSans(16);
        // The cast to uint8_t keeps a byte from being sign-extended when widened to 16 bits. The
        // text is ASCII, so one byte gives one code unit, 83 in all.
        for (const char* c = kText; *c != 0; ++c)
            text.push_back(uint8_t(*c));
        font->CacheFontForText(text.data(), int(text.size()), 0, 0, changes);
    }
};

CachedFont& Shared()
{
    // Constructed on the first call, so the engine starts when the first benchmark runs, and just
    // once for both.
    static CachedFont shared;
    return shared;
}

void BM_CacheFontForText(benchmark::State& state)
{
    CachedFont& cached = Shared();
    for (auto _ : state)
    {
        bool ok = cached.font->CacheFontForText(cached.text.data(), int(cached.text.size()), 0, 0, cached.changes);
        benchmark::DoNotOptimize(ok);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(cached.text.size()));
}

void BM_BareLookup(benchmark::State& state)
{
    CachedFont& cached = Shared();
    for (auto _ : state)
    {
        float sum = 0;
        for (uint16_t code : cached.text)
        {
            Rectf vert, uv;
            bool flipped;
            cached.font->GetCharacterRenderInfo(code, 0, 0, vert, uv, flipped);
            // Summing a result of each lookup, and handing the sum to DoNotOptimize, keeps the
            // loop from being discarded.
            sum += uv.x;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(cached.text.size()));
}
} // namespace

BENCHMARK(BM_CacheFontForText);
BENCHMARK(BM_BareLookup);

int main(int argc, char** argv)
{
    return BenchmarkRatios::Run(argc, argv, {{"BM_CacheFontForText", "BM_BareLookup", BenchmarkRatios::kCpuTime}});
}

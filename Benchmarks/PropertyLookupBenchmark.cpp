// Gathering one sprite program's values for a draw: two matrices (one in
// the material's sheet, one only in the global sheet), a colour and a
// texture, written into the program's value buffer through the lookup order
// of built-ins, the draw's sheet, the global sheet and defaults; against
// copying the same bytes from flat arrays into the same layout, same run.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "Benchmarks/BenchmarkRatios.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/Quorvane.h"

namespace
{
struct SpriteProgram
{
    SpriteProgram()
    {
        InitQuorvane();
        float uv[16], scene[16];
        for (int i = 0; i < 16; ++i)
        {
            uv[i] = float(i) * 0.5f;
            scene[i] = float(16 - i);
        }
        material.SetArray(FastPropertyName("_UVMatrix"), 16, uv);
        material.SetVector(FastPropertyName("_Color"), Vector4f(1.0f, 0.5f, 0.25f, 1.0f));
        material.SetTextureByID(FastPropertyName("_MainTex"), 11, 64, 64, 1.0f / 64, 1.0f / 64, 1.0f, 1.0f);
        Quorvane::GetGlobalProperties()->SetArray(FastPropertyName("_SceneMatrix"), 16, scene);

        params.AddMatrixParam(0, "_UVMatrix", 4, 4, -1, nullptr);
        params.AddMatrixParam(1, "_SceneMatrix", 4, 4, -1, nullptr);
        params.AddVectorParam(2, 0, 4, "_Color", -1, nullptr);
        params.AddTextureParam(0, 0, "_MainTex", 2, nullptr);
        params.MakeReady();
        buffer.resize(size_t(params.GetValuesSize()) + 256);
        const size_t written = size_t(params.WriteValues(&material, buffer.data()) - buffer.data());
        flat.assign(buffer.begin(), buffer.begin() + long(written));
        if (written != 2 * (4 + 64) + 16 + sizeof(TextureBinding))
            std::fprintf(stderr, "the sprite program's values are not laid out as the flat copy assumes\n");
    }
    ~SpriteProgram() { CleanupQuorvane(); }

    Quorvane::PropertySheet material;
    GpuProgramParameters params;
    std::vector<uint8_t> buffer;
    // The same values laid out as the program reads them.
    std::vector<uint8_t> flat;
};

SpriteProgram& Program()
{
    static SpriteProgram program;
    return program;
}

void BM_GatherSpriteValues(benchmark::State& state)
{
    SpriteProgram& program = Program();
    for (auto _ : state)
    {
        uint8_t* end = program.params.WriteValues(&program.material, program.buffer.data());
        benchmark::DoNotOptimize(end);
        benchmark::ClobberMemory();
    }
}

void BM_CopyFlatSpriteValues(benchmark::State& state)
{
    SpriteProgram& program = Program();
    // The copies the gather makes, value by value, from arrays already in
    // place: two counted matrices, a colour and a texture binding.
    const size_t pieces[] = {4, 64, 4, 64, 16, sizeof(TextureBinding)};
    for (auto _ : state)
    {
        const uint8_t* from = program.flat.data();
        uint8_t* to = program.buffer.data();
        for (size_t piece : pieces)
        {
            std::memcpy(to, from, piece);
            to += piece;
            from += piece;
        }
        benchmark::DoNotOptimize(to);
        benchmark::ClobberMemory();
    }
}
} // namespace

BENCHMARK(BM_GatherSpriteValues);
BENCHMARK(BM_CopyFlatSpriteValues);

int main(int argc, char** argv)
{
    return BenchmarkRatios::Run(
        argc, argv, {{"BM_GatherSpriteValues", "BM_CopyFlatSpriteValues", BenchmarkRatios::kCpuTime}});
}

// Generic clip evaluation: EvaluateClip of 100 streamed curves (5 Hermite
// keys each over 2 s) played forward at 60 frames per second, and of the
// same curves sampled as a dense clip at 30 frames per second, against
// AnimationCurve::Evaluate of the same 100 curves at the same times, same
// run.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Benchmarks/BenchmarkRatios.h"
#include "Runtime/Animation/GenericClipBuilder.h"
#include "Runtime/Animator/movanta/ClipRuntime.h"

using namespace movanta;
using namespace movanta::animation;

namespace
{
const uint32_t kCurves = 100;
const float kLength = 2.0f;
const float kFrame = 1.0f / 60.0f;

// Built from fixed formulas, so each call returns the same curves and all three benchmarks work on
// equal data. The keys lie at 0, 0.5, 1, 1.5 and 2 s, the last exactly at kLength. In and out
// slopes are equal, so the curves have no kinks at the keys.
std::vector<AnimationCurve> MakeCurves()
{
    std::vector<AnimationCurve> curves(kCurves);
    for (uint32_t c = 0; c < kCurves; ++c)
    {
        for (int k = 0; k < 5; ++k)
        {
            const float t = kLength * float(k) / 4.0f;
            AnimationCurve::Keyframe key(t, std::sin(0.3f * float(c) + float(k)));
            key.inSlope = key.outSlope = std::cos(0.2f * float(c + k));
            curves[c].AddKey(key);
        }
    }
    return curves;
}

// The pointers borrow from the vector passed in, which must outlive them and must not grow
// meanwhile.
std::vector<const AnimationCurve*> Pointers(const std::vector<AnimationCurve>& curves)
{
    std::vector<const AnimationCurve*> pointers;
    for (const AnimationCurve& curve : curves)
        pointers.push_back(&curve);
    return pointers;
}

void EvaluateForward(benchmark::State& state, bool dense)
{
    // Declared before the clip that is built from it, so it is destroyed after the clip.
    memory::ChainedAllocator allocator(1 << 16);
    const std::vector<AnimationCurve> curves = MakeCurves();
    Clip clip;
    if (dense)
        BuildDenseCurves(clip, Pointers(curves), 30.0f, 0, kLength, allocator);
    else
        BuildStreamedCurves(clip, Pointers(curves), allocator);
    // Made once, outside the timed loop, and handed to every call, so what EvaluateClip keeps
    // there carries over from frame to frame.
    ClipMemory* clipMemory = CreateClipMemory(clip, int32_t(kCurves), allocator);
    std::vector<float> output(kCurves);
    float time = 0;
    for (auto _ : state)
    {
        EvaluateClip(clip, time, *clipMemory, output.data());
        benchmark::DoNotOptimize(output.data());
        time += kFrame;
        // Subtracting the length keeps the overshoot, so 2.01 goes on at 0.01 and the frame
        // spacing stays even. One subtraction is enough, as a frame is far shorter than the clip.
        if (time > kLength)
            time -= kLength;
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kCurves);
}

void BM_EvaluateClipStreamed(benchmark::State& state)
{
    EvaluateForward(state, false);
}

void BM_EvaluateClipDense(benchmark::State& state)
{
    EvaluateForward(state, true);
}

void BM_AnimationCurveEvaluate(benchmark::State& state)
{
    const std::vector<AnimationCurve> curves = MakeCurves();
    std::vector<float> output(kCurves);
    float time = 0;
    for (auto _ : state)
    {
        // One iteration fills all 100 outputs, as one EvaluateClip call does, so the times per
        // iteration compare directly.
        for (uint32_t c = 0; c < kCurves; ++c)
            output[c] = curves[c].Evaluate(time);
        benchmark::DoNotOptimize(output.data());
        time += kFrame;
        if (time > kLength)
            time -= kLength;
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kCurves);
}
} // namespace

BENCHMARK(BM_EvaluateClipStreamed);
BENCHMARK(BM_EvaluateClipDense);
BENCHMARK(BM_AnimationCurveEvaluate);

int main(int argc, char** argv)
{
    // Both clip forms are set against the same baseline.
    return BenchmarkRatios::Run(argc, argv,
                                {{"BM_EvaluateClipStreamed", "BM_AnimationCurveEvaluate", BenchmarkRatios::kCpuTime},
                                 {"BM_EvaluateClipDense", "BM_AnimationCurveEvaluate", BenchmarkRatios::kCpuTime}});
}

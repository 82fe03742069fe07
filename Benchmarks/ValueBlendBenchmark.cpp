// The value blends of animation evaluation over 200 values of each kind
// (float, int, position, quaternion, scale): BlendValues of four weighted
// leaves with defaults, and BlendLayerValues of an override layer at weight
// 0.7, against a plain loop over flat arrays doing the same arithmetic, same
// run.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Benchmarks/BenchmarkRatios.h"
#include "Runtime/Animator/movanta/ValueArray.h"

using namespace movanta;

namespace
{
// Each kind has this many values, so a pass covers 5 * 200 = 1,000 values, which is the item count
// reported. Positions, quaternions and scales take four floats a value, or 800 lanes each.
const uint32_t kPerKind = 200;
const uint32_t kLeaves = 4;

struct Fixture
{
    // The arrays and masks below are raw pointers made from this allocator. The fixture never
    // deletes them itself, so they must not be used after it is gone.
    memory::ChainedAllocator allocator;
    ValueArrayConstant* constant;
    ValueArrayMask* mask;
    ValueArray* defaults;
    ValueArray* leaves[kLeaves];
    ValueArray* output;

    Fixture()
    {
        // One entry per value, grouped by kind: entries 0 to 199 are floats, 200 to 399 ints, and
        // so on up to 1,000.
        std::vector<uint32_t> kinds;
        for (uint32_t kind : {kFloatType, kInt32Type, kPositionType, kQuaternionType, kScaleType})
            kinds.insert(kinds.end(), kPerKind, kind);
        constant = MakeValueArrayConstant(kinds.data(), uint32_t(kinds.size()), allocator);
        mask = MakeValueMask(*constant, allocator);
        // With the whole mask set, no value is left out, which matches the plain loops that test
        // no mask.
        FillValueMask(*mask, true);
        defaults = MakeValueArray(*constant, allocator);
        output = MakeValueArray(*constant, allocator);
        for (uint32_t k = 0; k < kLeaves; ++k)
        {
            leaves[k] = MakeValueArray(*constant, allocator);
            for (uint32_t i = 0; i < kPerKind; ++i)
            {
                // For i = 10 and k = 2, v is 1.2 and the position is (1.2, -1.2, 2.4, 0). Only the
                // leaves are filled; defaults and output keep what MakeValueArray gave them.
                const float v = 0.1f * float(i + k);
                leaves[k]->m_FloatValues[i] = v;
                leaves[k]->m_IntValues[i] = int32_t(i + k);
                leaves[k]->m_PositionValues[i] = float4(v, -v, 2 * v, 0);
                // (0, sin a, 0, cos a) has length one for any a, so the leaves hold valid
                // rotations about y without a normalize step.
                const float a = 0.01f * float(i) + 0.2f * float(k);
                leaves[k]->m_QuaternionValues[i] = float4(0, std::sin(a), 0, std::cos(a));
                // The z scale falls as i + k grows and turns negative past 100, so the blends also
                // meet negative scales.
                leaves[k]->m_ScaleValues[i] = float4(1 + v, 1, 1 - 0.1f * v, 1);
            }
        }
    }
};

// The same values as flat arrays of floats, four lanes per vector value.
struct Flat
{
    std::vector<float> floats, positions, quaternions, scales;
    std::vector<int32_t> ints;

    // Copies 4 * 200 floats starting at the first value's x, which relies on float4 being four
    // packed floats and on the values lying next to each other.
    explicit Flat(const ValueArray& values)
        : floats(values.m_FloatValues.Get(), values.m_FloatValues.Get() + kPerKind),
          positions(&values.m_PositionValues[0].x, &values.m_PositionValues[0].x + 4 * kPerKind),
          quaternions(&values.m_QuaternionValues[0].x, &values.m_QuaternionValues[0].x + 4 * kPerKind),
          scales(&values.m_ScaleValues[0].x, &values.m_ScaleValues[0].x + 4 * kPerKind),
          ints(values.m_IntValues.Get(), values.m_IntValues.Get() + kPerKind)
    {
    }
};

// The sum is 0.9, so the defaults keep a share of 0.1.
const float kWeights[kLeaves] = {0.3f, 0.2f, 0.2f, 0.2f};

void BM_BlendValues(benchmark::State& state)
{
    Fixture fixture;
    const ValueArray* leaves[kLeaves] = {fixture.leaves[0], fixture.leaves[1], fixture.leaves[2], fixture.leaves[3]};
    for (auto _ : state)
    {
        BlendValues(fixture.defaults, *fixture.output, leaves, kWeights, kLeaves, *fixture.mask);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kPerKind * 5);
}

void BM_BlendValuesPlainLoop(benchmark::State& state)
{
    Fixture fixture;
    std::vector<Flat> leaves;
    for (ValueArray* leaf : fixture.leaves)
        leaves.emplace_back(*leaf);
    Flat defaults(*fixture.defaults);
    Flat output(*fixture.output);
    const float rest = 1.0f - (kWeights[0] + kWeights[1] + kWeights[2] + kWeights[3]);
    for (auto _ : state)
    {
        for (uint32_t i = 0; i < kPerKind; ++i)
        {
            float sum = rest * defaults.floats[i];
            for (uint32_t k = 0; k < kLeaves; ++k)
                sum += kWeights[k] * leaves[k].floats[i];
            output.floats[i] = sum;
            // Ints are not mixed: leaf 0, which has the largest weight, supplies the value.
            output.ints[i] = leaves[0].ints[i];
        }
        for (uint32_t i = 0; i < 4 * kPerKind; ++i)
        {
            float sum = rest * defaults.positions[i];
            for (uint32_t k = 0; k < kLeaves; ++k)
                sum += kWeights[k] * leaves[k].positions[i];
            output.positions[i] = sum;
            // Scales blend as a product of powers. For i = 0 the x lanes 1, 1.1, 1.2 and 1.3 give
            // about 1.114 before the default's factor. The power is taken of the absolute value
            // because a negative base with a fractional exponent gives NaN; the sign is put back
            // each step, so the last leaf's sign stands.
            float product = 1;
            for (uint32_t k = 0; k < kLeaves; ++k)
                product = std::copysign(std::fabs(product) * std::pow(std::fabs(leaves[k].scales[i]), kWeights[k]),
                                        leaves[k].scales[i]);
            output.scales[i] = product * std::pow(std::fabs(defaults.scales[i]), rest);
        }
        for (uint32_t i = 0; i < kPerKind; ++i)
        {
            float q[4] = {0, 0, 0, 0};
            // The extra step, k == kLeaves, adds the defaults with the remaining weight.
            for (uint32_t k = 0; k <= kLeaves; ++k)
            {
                const float* v = k < kLeaves ? &leaves[k].quaternions[4 * i] : &defaults.quaternions[4 * i];
                const float w = k < kLeaves ? kWeights[k] : rest;
                const float d = q[0] * v[0] + q[1] * v[1] + q[2] * v[2] + q[3] * v[3];
                // A quaternion and its negative are the same rotation, so one pointing away from
                // the sum is subtracted; otherwise the two would partly cancel. The first leaf
                // meets a zero sum and is added as it is.
                const float s = d < 0 ? -w : w;
                for (int lane = 0; lane < 4; ++lane)
                    q[lane] += s * v[lane];
            }
            const float inverse = 1.0f / std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
            for (int lane = 0; lane < 4; ++lane)
                output.quaternions[4 * i + lane] = q[lane] * inverse;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kPerKind * 5);
}

void BM_BlendLayerValues(benchmark::State& state)
{
    Fixture fixture;
    ValueArrayMask* remaining = MakeValueMask(*fixture.constant, fixture.allocator);
    for (auto _ : state)
    {
        // Cleared inside the timed loop, so its cost counts here, as the fill does in the plain
        // loop.
        FillValueMask(*remaining, false);
        BlendLayerValues(*fixture.defaults, *fixture.leaves[0], *fixture.mask, 0.7f, 0, *fixture.output, *remaining);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kPerKind * 5);
}

void BM_BlendLayerValuesPlainLoop(benchmark::State& state)
{
    Fixture fixture;
    Flat layer(*fixture.leaves[0]);
    Flat output(*fixture.output);
    std::vector<uint8_t> remaining(5 * kPerKind);
    const float w = 0.7f;
    for (auto _ : state)
    {
        std::fill(remaining.begin(), remaining.end(), 0);
        for (uint32_t i = 0; i < kPerKind; ++i)
        {
            // The output is both base and result and is not reset between iterations, so each pass
            // starts from the last one's result: a gap of 1 to the layer becomes 0.3, then 0.09.
            output.floats[i] = w * layer.floats[i] + (1 - w) * output.floats[i];
            output.ints[i] = layer.ints[i];
        }
        for (uint32_t i = 0; i < 4 * kPerKind; ++i)
        {
            output.positions[i] += w * (layer.positions[i] - output.positions[i]);
            // Weighted powers again, with the layer's sign. A lane that reaches zero stays zero.
            output.scales[i] = std::copysign(
                std::pow(std::fabs(output.scales[i]), 1 - w) * std::pow(std::fabs(layer.scales[i]), w), layer.scales[i]);
        }
        for (uint32_t i = 0; i < kPerKind; ++i)
        {
            float* base = &output.quaternions[4 * i];
            const float* value = &layer.quaternions[4 * i];
            const float d = base[0] * value[0] + base[1] * value[1] + base[2] * value[2] + base[3] * value[3];
            const float s = std::signbit(d) ? -1.0f : 1.0f;
            float q[4];
            // Equals (1 - w) * base + w * s * value, which is generally shorter than one, hence
            // the division by its length below. A zero base would yield the layer's rotation
            // itself.
            for (int lane = 0; lane < 4; ++lane)
                q[lane] = base[lane] + w * (s * value[lane] - base[lane]);
            const float inverse = 1.0f / std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
            for (int lane = 0; lane < 4; ++lane)
                base[lane] = q[lane] * inverse;
        }
        for (uint32_t i = 0; i < 5 * kPerKind; ++i)
            remaining[i] = 0;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kPerKind * 5);
}
} // namespace

BENCHMARK(BM_BlendValues);
BENCHMARK(BM_BlendValuesPlainLoop);
BENCHMARK(BM_BlendLayerValues);
BENCHMARK(BM_BlendLayerValuesPlainLoop);

int main(int argc, char** argv)
{
    // Each pair names the engine's blend first and its plain loop second. The names are strings,
    // so renaming a benchmark function means changing them here too.
    return BenchmarkRatios::Run(argc, argv,
                                {{"BM_BlendValues", "BM_BlendValuesPlainLoop", BenchmarkRatios::kCpuTime},
                                 {"BM_BlendLayerValues", "BM_BlendLayerValuesPlainLoop", BenchmarkRatios::kCpuTime}});
}

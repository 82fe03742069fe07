#pragma once

// Small heightmaps built from code for the terrain tests.

#include <functional>

#include "Runtime/Terrain/Heightmap.h"

namespace TerrainTests
{
// A (16 * 2^levels + 1)-sample square heightmap (or the given side) whose
// sample (x, z) is sample(x, z); patch errors 0 and patch heights 0..1.
inline void FillHeightmap(Heightmap& heightmap, int levels, const Vector3f& scale,
                          const std::function<int(int, int)>& sample, int side = 0)
{
    if (side == 0)
        side = (16 << levels) + 1;
    dynamic_array<int16_t> heights(size_t(side) * size_t(side));
    for (int x = 0; x < side; ++x)
        for (int z = 0; z < side; ++z)
            heights[size_t(x) * size_t(side) + size_t(z)] = int16_t(sample(x, z));
    const size_t patches = size_t(((int64_t(1) << (2 * (levels + 1))) - 1) / 3);
    dynamic_array<float> errors(patches);
    dynamic_array<float> minMax(2 * patches);
    for (size_t i = 0; i < patches; ++i)
        minMax[2 * i + 1] = 1.0f;
    heightmap.SetData(side, side, levels, scale, heights, errors, minMax);
}
} // namespace TerrainTests

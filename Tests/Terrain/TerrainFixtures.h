#pragma once

// Small heightmaps built from code for the terrain tests.

#include <functional>

#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Terrain/DetailDatabase.h"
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

// Writes pixel(x, y) into every texel of an RGBA32 texture's top level.
inline void FillRGBA32(Texture2D& texture, const std::function<ColorRGBA32(int, int)>& pixel)
{
    const int width = texture.GetDataWidth(), height = texture.GetDataHeight();
    uint8_t* data = texture.GetRawImageData();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const ColorRGBA32 c = pixel(x, y);
            uint8_t* p = data + (size_t(y) * size_t(width) + size_t(x)) * 4;
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
}

// Lays out patches x patches detail patches of samples x samples cells,
// each cell holding count objects of one new prototype of the render mode
// textured with the texture.
inline void AddGrass(DetailDatabase& details, int patches, int samples, uint8_t count, int renderMode,
                     Texture2D& texture)
{
    details.SetPatchLayout(patches, samples);
    details.GetPatches().resize(size_t(patches * patches));
    for (DetailPatch& patch : details.GetPatches())
    {
        patch.layerIndices.push_back(uint8_t(details.GetDetailPrototypes().size()));
        patch.numberOfObjects.resize(size_t(samples * samples), count);
    }
    DetailPrototype prototype;
    prototype.renderMode = renderMode;
    prototype.prototypeTexture = PPtr<Texture2D>::FromInstanceID(texture.GetInstanceID());
    details.GetDetailPrototypes().push_back(prototype);
}
} // namespace TerrainTests

/*
 * Turns the red channel of a square image into 16-bit height samples, then measures a pyramid of
 * patches over them: each patch's height range and how far its coarser drawing strays from the
 * samples. The samples are filled before the patch pass, which reads them back. The heightmap
 * itself is touched only by the SetData call at the end.
 */
#include "Tools/ContentBuilder/TerrainContent.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/StringUtilities.h"
#include "Runtime/Core/dynamic_array.h"
#include "Runtime/Terrain/Heightmap.h"

namespace
{
// The sample value of the full height.
const int kFullHeight = 32766;
// Heightmaps larger than this take longer to build than any content needs.
const int kMostLevels = 8;
} // namespace

bool MakeHeightmapFromImage(Heightmap& heightmap, const PngPixels& image, const Vector3f& size, std::string& error)
{
    const int side = image.width;
    int levels = -1;
    // A side of 33 gives 1 and 4097 gives 8; a side such as 64 matches nothing, leaves levels at
    // -1 and is refused.
    for (int l = 0; l <= kMostLevels; ++l)
        if ((16 << l) + 1 == side)
            levels = l;
    if (image.height != side || levels < 0)
    {
        error = FormatString("the heightmap image is %d x %d pixels; it is a square of 17, 33, 65, 129, 257, 513, "
                             "1025, 2049 or 4097 pixels a side",
                             image.width, image.height);
        return false;
    }
    if (!(size.x > 0) || !(size.y > 0) || !(size.z > 0) || !std::isfinite(size.x) || !std::isfinite(size.y) ||
        !std::isfinite(size.z))
    {
        error = "the heightmap's size is three positive numbers";
        return false;
    }
    dynamic_array<int16_t> heights(size_t(side) * size_t(side));
    auto sample = [&](int x, int z) -> int { return heights[size_t(x) * size_t(side) + size_t(z)]; };
    for (int x = 0; x < side; ++x)
        for (int z = 0; z < side; ++z)
        {
            // The image is stored row by row but the heights column by column, so x and z swap
            // places in the two indices. Red 128 becomes 16447.
            const uint8_t red = image.rgba[(size_t(z) * size_t(side) + size_t(x)) * 4];
            heights[size_t(x) * size_t(side) + size_t(z)] = int16_t(std::lround(red * double(kFullHeight) / 255.0));
        }

    const Vector3f scale(size.x / float(side - 1), size.y, size.z / float(side - 1));
    // The sum 4^levels + ... + 4 + 1. For 33 pixels levels is 1 and (16 - 1) / 3 is 5: four fine
    // patches and one over everything.
    const size_t patches = size_t(((int64_t(1) << (2 * (levels + 1))) - 1) / 3);
    dynamic_array<float> errors(patches);
    dynamic_array<float> minMax(2 * patches);
    // Runs on across the levels, finest first, and within a level through x before z.
    size_t index = 0;
    for (int level = 0; level <= levels; ++level)
    {
        const int step = 1 << level;
        const int span = 16 * step;
        const int count = 1 << (levels - level);
        for (int pz = 0; pz < count; ++pz)
            for (int px = 0; px < count; ++px, ++index)
            {
                int lowest = kFullHeight, highest = -kFullHeight;
                double worst = 0;
                for (int x = px * span; x <= (px + 1) * span; ++x)
                    for (int z = pz * span; z <= (pz + 1) * span; ++z)
                    {
                        const int h = sample(x, z);
                        lowest = std::min(lowest, h);
                        highest = std::max(highest, h);
                        // The level draws the samples every step apart and
                        // interpolates between them.
                        const int x0 = x - (x - px * span) % step, z0 = z - (z - pz * span) % step;
                        // At the terrain's far edge x0 is already side - 1. The limit keeps x1
                        // inside the samples, and fx is 0 there, so x1 has no weight.
                        const int x1 = std::min(x0 + step, side - 1), z1 = std::min(z0 + step, side - 1);
                        const double fx = double(x - x0) / step, fz = double(z - z0) / step;
                        const double drawn = (1 - fx) * ((1 - fz) * sample(x0, z0) + fz * sample(x0, z1)) +
                                             fx * ((1 - fz) * sample(x1, z0) + fz * sample(x1, z1));
                        worst = std::max(worst, std::fabs(drawn - h));
                    }
                errors[index] = float(worst * size.y / kFullHeight);
                minMax[2 * index] = float(lowest) / kFullHeight;
                minMax[2 * index + 1] = float(highest) / kFullHeight;
            }
    }
    heightmap.SetData(side, side, levels, scale, heights, errors, minMax);
    return true;
}

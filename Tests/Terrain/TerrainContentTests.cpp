// Heightmaps the content builder makes from painted images.

#include "Tools/ContentBuilder/TerrainContent.h"

#include <gtest/gtest.h>

#include <functional>

#include "Runtime/Terrain/Heightmap.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Tests/Terrain/TerrainTestEnvironment.h"

namespace
{
// Adds nothing to its base; it gives these tests a suite name of their own.
class TerrainContentTest : public TerrainTests::TerrainTest
{
};

// A side x side image (rows bottom-up) whose red at (x, z) is red(x, z).
PngPixels Image(int side, const std::function<int(int, int)>& red, int height = 0)
{
    PngPixels image;
    image.width = side;
    // A height of 0 stands for a square image; the refusal test passes another to get an oblong
    // one.
    image.height = height != 0 ? height : side;
    // Green, blue and alpha stay at 255, so a reader that took the wrong channel would see full
    // height everywhere.
    image.rgba.assign(size_t(image.width) * size_t(image.height) * 4, 255);
    for (int z = 0; z < image.height; ++z)
        for (int x = 0; x < image.width; ++x)
            image.rgba[(size_t(z) * size_t(image.width) + size_t(x)) * 4] = uint8_t(red(x, z));
    return image;
}

TEST_F(TerrainContentTest, TheImagesRedIsTheHeightAndItsSideTheSampleGrid)
{
    Heightmap& map = MakeTerrainData().GetHeightmap();
    std::string error;
    // A ramp along x (left to right) on 17 pixels: 100 wide, 20 high, 50 long.
    ASSERT_TRUE(MakeHeightmapFromImage(map, Image(17, [](int x, int) { return x * 255 / 16; }),
                                       Vector3f(100, 20, 50), error))
        << error;
    EXPECT_EQ(17, map.GetWidth());
    EXPECT_EQ(17, map.GetHeightSamples());
    EXPECT_EQ(0, map.GetLevels());
    // 17 samples have 16 gaps between them, so the spacing is 100 / 16 = 6.25, not 100 / 17.
    EXPECT_FLOAT_EQ(100.0f / 16, map.GetScale().x);
    EXPECT_FLOAT_EQ(20.0f, map.GetScale().y);
    EXPECT_FLOAT_EQ(50.0f / 16, map.GetScale().z);
    EXPECT_NEAR(0.0f, map.GetHeight(0, 10), 1e-3f);
    // The ramp uses whole-number division: 8 * 255 / 16 is 127, so the height is 20 * 127 / 255,
    // about 9.96 and not 10.
    EXPECT_NEAR(20.0f * (8 * 255 / 16) / 255.0f, map.GetHeight(8, 15), 1e-3f);
    EXPECT_NEAR(20.0f, map.GetHeight(16, 0), 1e-3f);
    // One patch, from the bottom to the top, drawn exactly.
    EXPECT_NEAR(0.0f, map.GetMinMaxPatchHeights()[0], 1e-6f);
    EXPECT_NEAR(1.0f, map.GetMinMaxPatchHeights()[1], 1e-6f);
    EXPECT_FLOAT_EQ(0.0f, map.GetPrecomputedError(0, 0, 0));
}

// A coarser level skips every other sample: a one-sample spike it skips is
// its error, in world units, and only the patch that holds it rises.
TEST_F(TerrainContentTest, ACoarserLevelsErrorIsTheHeightItDoesNotDraw)
{
    Heightmap& map = MakeTerrainData().GetHeightmap();
    std::string error;
    ASSERT_TRUE(MakeHeightmapFromImage(map, Image(65, [](int x, int z) { return x == 7 && z == 9 ? 255 : 0; }),
                                       Vector3f(64, 10, 64), error))
        << error;
    // 64 gaps make 4 x 4 patches of 16, which halve twice to a single patch.
    EXPECT_EQ(2, map.GetLevels());
    EXPECT_FLOAT_EQ(0.0f, map.GetPrecomputedError(0, 0, 0));
    // Levels 1 and 2 step by 2 and 4 samples. The spike at (7, 9) is on neither grid, so its whole
    // height of 10 is the error.
    EXPECT_NEAR(10.0f, map.GetPrecomputedError(0, 0, 1), 1e-3f);
    EXPECT_NEAR(10.0f, map.GetPrecomputedError(0, 0, 2), 1e-3f);
    EXPECT_FLOAT_EQ(0.0f, map.GetPrecomputedError(1, 1, 1));
    const int spiked = map.GetPatchIndex(0, 0, 0), flat = map.GetPatchIndex(1, 1, 0);
    // Each patch has two entries, lowest then highest, as fractions of the full height; the + 1
    // picks the highest.
    EXPECT_NEAR(1.0f, map.GetMinMaxPatchHeights()[2 * size_t(spiked) + 1], 1e-6f);
    EXPECT_NEAR(0.0f, map.GetMinMaxPatchHeights()[2 * size_t(flat) + 1], 1e-6f);
}

TEST_F(TerrainContentTest, AnImageThatIsNoPatchGridOrASizeThatIsNotPositiveIsRefused)
{
    // In turn: a side that is not a power of two plus one, two valid sides that differ, and a size
    // with a zero in it.
    const struct
    {
        PngPixels image;
        Vector3f size;
        const char* error;
    } cases[] = {
        {Image(32, [](int, int) { return 0; }), Vector3f(1, 1, 1),
         "the heightmap image is 32 x 32 pixels; it is a square of 17, 33, 65, 129, 257, 513, 1025, 2049 or 4097 "
         "pixels a side"},
        {Image(33, [](int, int) { return 0; }, 65), Vector3f(1, 1, 1),
         "the heightmap image is 33 x 65 pixels; it is a square of 17, 33, 65, 129, 257, 513, 1025, 2049 or 4097 "
         "pixels a side"},
        {Image(33, [](int, int) { return 0; }), Vector3f(10, 0, 10), "the heightmap's size is three positive numbers"},
    };
    for (const auto& c : cases)
    {
        // A fresh asset for each case, so a width of 0 afterwards shows that the refusal left the
        // heightmap untouched.
        TerrainData* data = &MakeTerrainData();
        std::string error;
        EXPECT_FALSE(MakeHeightmapFromImage(data->GetHeightmap(), c.image, c.size, error));
        EXPECT_EQ(c.error, error);
        EXPECT_EQ(0, data->GetHeightmap().GetWidth()) << "unchanged";
    }
}
} // namespace

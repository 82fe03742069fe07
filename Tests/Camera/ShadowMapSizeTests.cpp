/*
 * Checks the arithmetic behind shadow maps through plain functions, without a device or scene. The
 * first test runs a table of requests through ComputeShadowMapSize and compares the returned flag
 * and both sides. The second checks that ComputeCascadeSplits gives distances that agree with
 * their ratios, and that ShadowCascadeCount cuts the requested number to one on some devices.
 */
#include <gtest/gtest.h>

#include "Runtime/Camera/ShadowMaps.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

namespace CameraTests
{
TEST(ShadowMapSize, TheMapFollowsTheScreenTheResolutionAndTheMemoryLeft)
{
    const int64_t kMB = 1024 * 1024;
    struct Case
    {
        const char* name;
        int lightType, shift;
        float pixelWidth, pixelHeight;
        Rectf rect;
        int cascades;
        float videoMemoryMB;
        int maxTexture;
        int64_t used;
        bool made;
        int width, height;
    };
    // Resolution 0 is a shift of 3: its 512 is an eighth of the 4096 given with 512 MB, not of the
    // 2048 given with 256 MB. In the nearly full case 20,000 KB are left, and the budget is 0.3 of
    // that.
    const Case cases[] = {
        {"directional, resolution 3", 1, 0, 1024, 768, Rectf(0, 0, 1, 1), 1, 256, 4096, 0, true, 2048, 2048},
        {"directional, resolution 3, 480 MB", 1, 0, 1024, 768, Rectf(0, 0, 1, 1), 1, 512, 4096, 0, true, 4096, 4096},
        {"directional, resolution 0", 1, 3, 1024, 768, Rectf(0, 0, 1, 1), 1, 256, 4096, 0, true, 512, 512},
        {"directional, the device's largest texture", 1, 0, 1024, 768, Rectf(0, 0, 1, 1), 1, 256, 1024, 0, true,
         1024, 1024},
        {"two cascades: two tiles side by side", 1, 0, 1024, 768, Rectf(0, 0, 1, 1), 2, 256, 4096, 0, true, 2048,
         1024},
        {"a point light of 10 x 10 pixels", 2, 0, 10, 10, Rectf(0, 0, 1, 1), 1, 256, 4096, 0, true, 16, 16},
        {"a spot light on a quarter of the screen", 0, 0, 640, 480, Rectf(0, 0, 0.25f, 0.25f), 1, 256, 4096, 0, true,
         512, 512},
        // A budget of 6,000 KB: 2048 x 2048 (16,384 KB) halves once.
        {"nearly full video memory", 1, 0, 1024, 768, Rectf(0, 0, 1, 1), 1, 256, 4096,
         (256 * 1024 - 20000) * int64_t(1024), true, 1024, 1024},
        // No memory left: halved until a side is below 10.
        {"no video memory left", 1, 0, 1024, 768, Rectf(0, 0, 1, 1), 1, 256, 4096, 256 * kMB, true, 8, 8},
        {"a map under 5 texels", 1, 0, 1024, 768, Rectf(0, 0, 1, 1), 2, 256, 8, 0, false, 8, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ShadowMapSizeRequest request;
        request.lightType = c.lightType;
        request.resolutionShift = c.shift;
        request.pixelWidth = c.pixelWidth;
        request.pixelHeight = c.pixelHeight;
        request.lightRect = c.rect;
        request.cascades = c.cascades;
        request.videoMemoryMB = c.videoMemoryMB;
        request.maxTextureSize = c.maxTexture;
        request.maxCubeMapSize = c.maxTexture;
        request.usedTextureBytes = c.used;
        // Both sides are compared even where no map is made: the last case returns false yet
        // writes 8 x 4.
        int width = 0, height = 0;
        EXPECT_EQ(c.made, ComputeShadowMapSize(request, width, height));
        EXPECT_EQ(c.width, width);
        EXPECT_EQ(c.height, height);
    }
}

TEST(ShadowMapSize, CascadesSplitTheShadowDistanceOnDevicesThatDrawThem)
{
    struct Case
    {
        int count;
        float ratios[5];
    };
    // Each cascade is twice as long as the one before: four of them take 1, 2, 4 and 8 parts of
    // 15, so the boundaries fall at 1, 3, 7 and 15 fifteenths.
    const Case cases[] = {{1, {0, 1}}, {2, {0, 1.0f / 3.0f, 1}}, {4, {0, 1.0f / 15, 3.0f / 15, 7.0f / 15, 1}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.count);
        float distances[5] = {};
        float ratios[5] = {};
        ComputeCascadeSplits(1.0f, 91.0f, c.count, distances, ratios);
        for (int i = 0; i <= c.count; ++i)
        {
            EXPECT_FLOAT_EQ(c.ratios[i], ratios[i]) << i;
            // Over the 90 units from 1 to 91, a ratio of 1/3 gives 31 and 1/15 gives 7.
            EXPECT_FLOAT_EQ(1.0f + 90.0f * c.ratios[i], distances[i]) << i;
        }
    }
    // Either ES renderer, or the true flag alone, brings a request for four down to one.
    EXPECT_EQ(1, ShadowCascadeCount(kGfxRendererOpenGLES20, false, 4));
    EXPECT_EQ(1, ShadowCascadeCount(kGfxRendererOpenGLES30, false, 4));
    EXPECT_EQ(1, ShadowCascadeCount(0, true, 4));
    EXPECT_EQ(2, ShadowCascadeCount(0, false, 2));
}
} // namespace CameraTests

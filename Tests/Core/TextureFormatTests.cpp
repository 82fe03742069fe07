#include "Runtime/Core/Image/TextureFormat.h"

#include <gtest/gtest.h>

TEST(TextureFormat, LevelSizesFollowEachFamilysLayout)
{
    struct Case
    {
        int width, height, format, bytes;
    };
    const Case cases[] = {
        {1, 1, kTexFormatDXT1, 8},
        {1, 1, kTexFormatDXT5, 16},
        // PVRTC's minimum sizes: 16x8 at 2 bits and 8x8 at 4 bits.
        {1, 1, kTexFormatPVRTC_RGB2, 32},
        {1, 1, kTexFormatPVRTC_RGBA2, 32},
        {1, 1, kTexFormatPVRTC_RGB4, 32},
        {1, 1, kTexFormatPVRTC_RGBA4, 32},
        {1, 1, kTexFormatETC_RGB4, 8},
        {1, 1, kTexFormatETC2_RGBA8, 16},
        {1, 1, kTexFormatRGBA32, 4},
        {1, 1, kTexFormatReserved38, 0},
        {1, 1, kTexFormatReserved39, 0},
        {1, 1, kTexFormatReserved40, 0},
        // Four bits a pixel, not whole blocks, against four DXT1 blocks.
        {5, 5, kTexFormatETC_RGB4, 13},
        {5, 5, kTexFormatDXT1, 32},
        {5, 5, kTexFormatETC2_RGBA8, 25},
        {5, 4, kTexFormatATC_RGB4, 16},
        {4, 4, kTexFormatATC_RGBA8, 16},
        {32, 16, kTexFormatPVRTC_RGBA2, 128},
        {16, 16, kTexFormatPVRTC_RGB4, 128},
        {3, 3, kTexFormatRGB24, 27},
        {7, 2, kTexFormatRGB565, 28},
        {2, 2, kTexFormatARGBFloat, 64},
        {2, 2, kTexFormatBGRA32, 16},
        {13, 11, kTexFormatASTC_RGB_6x6, 3 * 2 * 16},
        {13, 11, kTexFormatASTC_RGBA_12x12, 2 * 1 * 16},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.bytes, ComputeTextureLevelSize(c.width, c.height, c.format))
            << c.width << "x" << c.height << " format " << c.format;
    for (int format = kTexFormatASTC_RGB_4x4; format <= kTexFormatASTC_RGBA_12x12; ++format)
        EXPECT_EQ(16, ComputeTextureLevelSize(1, 1, format)) << "ASTC " << format;
}

TEST(TextureFormat, PixelSizesAndClassification)
{
    EXPECT_EQ(4, GetBytesPerPixel(kTexFormatBGRA32));
    EXPECT_EQ(0, GetBytesPerPixel(kTexFormatDXT1));
    EXPECT_EQ(16, GetBytesPerPixel(kTexFormatARGBFloat));
    EXPECT_EQ(0, GetBytesPerPixel(-3));
    EXPECT_EQ(0, GetBytesPerPixel(60));
    EXPECT_EQ(14, GetRowBytes(7, kTexFormatRGB565));

    for (int format = -1; format <= 61; ++format)
    {
        const bool valid = (format >= 1 && format <= 14) || (format >= 30 && format <= 36) ||
                           (format >= 38 && format <= 59);
        const bool compressed = (format >= 10 && format <= 12) || (format >= 30 && format <= 36) ||
                                (format >= 38 && format <= 59);
        EXPECT_EQ(valid, IsValidTextureFormat(format)) << format;
        EXPECT_EQ(compressed, IsCompressedTextureFormat(format)) << format;
    }

    struct Case
    {
        int format, blockSize, alignment;
    };
    const Case cases[] = {{kTexFormatDXT1, 4, 4},         {kTexFormatETC_RGB4, 4, 4},  {kTexFormatATC_RGBA8, 4, 4},
                          {kTexFormatETC2_RGBA8, 4, 4},   {kTexFormatEAC_R, 4, 4},     {kTexFormatPVRTC_RGB2, 1, 16},
                          {kTexFormatPVRTC_RGBA2, 1, 16}, {kTexFormatPVRTC_RGB4, 1, 8}, {kTexFormatPVRTC_RGBA4, 1, 8},
                          {kTexFormatASTC_RGB_4x4, 1, 1}, {kTexFormatReserved39, 1, 1}, {kTexFormatRGBA32, 1, 1}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.blockSize, GetTextureFormatBlockSize(c.format)) << c.format;
        EXPECT_EQ(c.alignment, GetDecompressAlignment(c.format)) << c.format;
    }
}

TEST(TextureFormat, MipChains)
{
    EXPECT_EQ(9, CalculateMipMapCount(256, 64, 1));
    EXPECT_EQ(1, CalculateMipMapCount(1, 1, 1));
    EXPECT_EQ(5, CalculateMipMapCount(4, 4, 16));
    EXPECT_EQ(7, CalculateMipMapCount(100, 60, 1));

    // 4x2, 2x1, 1x1 in RGBA32: 32 + 8 + 4.
    EXPECT_EQ(44, ComputeTextureSizeWithMips(4, 2, kTexFormatRGBA32));
    // DXT1 levels never go below one block: 8x8, 4x4, 2x2, 1x1.
    EXPECT_EQ(32 + 8 + 8 + 8, ComputeTextureSize(8, 8, kTexFormatDXT1, 4));
    EXPECT_EQ(32, ComputeTextureSize(8, 8, kTexFormatDXT1, 1));
    EXPECT_EQ(0, ComputeTextureSize(0, 8, kTexFormatDXT1, 4));
    EXPECT_EQ(0, ComputeTextureSize(8, 8, kTexFormatDXT1, 0));

    struct Skip
    {
        int sw, sh, tw, th, skip;
    };
    const Skip skips[] = {{1024, 1024, 256, 256, 2}, {256, 256, 1024, 1024, 0}, {512, 64, 256, 256, 1},
                          {64, 512, 128, 128, 2},    {300, 300, 256, 256, 0},   {1024, 16, 256, 2, 3}};
    for (const Skip& s : skips)
        EXPECT_EQ(s.skip, GetMipLevelSkip(s.sw, s.sh, s.tw, s.th)) << s.sw << "x" << s.sh << " into " << s.tw << "x"
                                                                    << s.th;
}

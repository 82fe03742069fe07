#include "Runtime/Core/Image/ImageView.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Tests/Support/CapturedLog.h"

namespace
{
// A 4-byte pixel (R, G, B, A) as one word for comparisons.
uint32_t Pixel32(const ImageView& view, int x, int y)
{
    uint32_t value = 0;
    std::memcpy(&value, view.GetRowPtr(y) + x * 4, 4);
    return value;
}
} // namespace

TEST(ImageView, KeepsDataOnlyForConvertibleNonEmptyImages)
{
    uint8_t bytes[64] = {};
    for (int format : {int(kTexFormatAlphaLum16), int(kTexFormatDXT1), int(kTexFormatPVRTC_RGB2), int(kTexFormatETC2_RGB), 0, 60})
        EXPECT_EQ(nullptr, ImageView(4, 4, 8, format, bytes).GetImageData()) << "format " << format;
    for (int format : {1, 2, 3, 4, 5, 6, 7, 8, 13, 14})
        EXPECT_EQ(bytes, ImageView(2, 2, 8, format, bytes).GetImageData()) << "format " << format;
    EXPECT_EQ(nullptr, ImageView(0, 4, 8, kTexFormatRGBA32, bytes).GetImageData());
    EXPECT_EQ(nullptr, ImageView(4, -1, 8, kTexFormatRGBA32, bytes).GetImageData());

    // Copies to or from a view without data do nothing.
    uint8_t target[64];
    std::memset(target, 0x5A, sizeof(target));
    ImageView(4, 4, 16, kTexFormatRGBA32, target).BlitFrom(ImageView(4, 4, 8, kTexFormatDXT1, bytes), 0);
    ImageView(4, 4, 16, kTexFormatRGBA32, target).BlitInto(0, 0, ImageView(4, 4, 8, kTexFormatDXT1, bytes));
    for (uint8_t b : target)
        ASSERT_EQ(0x5A, b);
}

TEST(ImageView, SubRectanglesAreClampedToTheView)
{
    std::vector<uint8_t> bytes(10 * 8 * 4);
    const ImageView view(10, 8, 40, kTexFormatRGBA32, bytes.data());
    struct Case
    {
        int x, y, w, h;
        int expectX, expectY, expectW, expectH;
    };
    const Case cases[] = {
        // Clamped on the left, the width is kept and clipped on the right only.
        {-5, 0, 6, 3, 0, 0, 6, 3},
        {2, 3, 4, 2, 2, 3, 4, 2},
        {8, 6, 5, 5, 8, 6, 2, 2},
        {12, 9, 3, 3, 10, 8, 0, 0},
        {3, 3, -4, 2, 3, 3, 0, 2},
    };
    for (const Case& c : cases)
    {
        const ImageView sub = view.GetSubRect(c.x, c.y, c.w, c.h);
        EXPECT_EQ(c.expectW, sub.GetWidth()) << c.x << "," << c.y;
        EXPECT_EQ(c.expectH, sub.GetHeight()) << c.x << "," << c.y;
        EXPECT_EQ(bytes.data() + c.expectX * 4 + c.expectY * 40, sub.GetImageData()) << c.x << "," << c.y;
        EXPECT_EQ(40, sub.GetRowBytes());
        EXPECT_EQ(kTexFormatRGBA32, sub.GetFormat());
    }
    const ImageView empty = ImageView(4, 4, 8, kTexFormatDXT5, bytes.data()).GetSubRect(1, 1, 2, 2);
    EXPECT_EQ(kTexFormatDXT5, empty.GetFormat());
    EXPECT_EQ(0, empty.GetWidth());
    EXPECT_EQ(0, empty.GetHeight());
    EXPECT_EQ(0, empty.GetRowBytes());
    EXPECT_EQ(nullptr, empty.GetImageData());
}

TEST(ImageView, PadImageEdgesRepeatsTheUsedRectanglesEdges)
{
    // A 4x4 view used 3x2: pixel (x, y) of the used part is 10 * y + x + 1.
    uint8_t bytes[4 * 4] = {};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            bytes[y * 4 + x] = uint8_t(10 * y + x + 1);
    PadImageEdges(ImageView(4, 4, 4, kTexFormatAlpha8, bytes), 3, 2);
    const uint8_t expected[16] = {1, 2, 3, 3, 11, 12, 13, 13, 11, 12, 13, 13, 11, 12, 13, 13};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(expected[i], bytes[i]) << "pixel " << i % 4 << "," << i / 4;

    // Whole multi-byte pixels move; the used part is untouched.
    std::vector<uint8_t> rgb(3 * 3 * 3, 0);
    const uint8_t corner[3] = {7, 8, 9};
    std::memcpy(&rgb[0], corner, 3);
    PadImageEdges(ImageView(3, 3, 9, kTexFormatRGB24, rgb.data()), 1, 1);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(0, std::memcmp(&rgb[i * 3], corner, 3)) << "pixel " << i;
}

TEST(ImageView, BlitsConvertAndScaleBetweenUncompressedFormats)
{
    // 2x2 RGBA32 source: red, green / blue, white (rows in memory order).
    const uint8_t source[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    const ImageView from(2, 2, 8, kTexFormatRGBA32, const_cast<uint8_t*>(source));

    // Mode 0 into a larger ARGB32 view copies the top-left area only.
    std::vector<uint8_t> argb(3 * 3 * 4, 0x11);
    ImageView(3, 3, 12, kTexFormatARGB32, argb.data()).BlitFrom(from, 0);
    const uint8_t firstArgb[4] = {255, 255, 0, 0};
    EXPECT_EQ(0, std::memcmp(argb.data(), firstArgb, 4));
    const uint8_t lastArgb[4] = {255, 255, 255, 255};
    EXPECT_EQ(0, std::memcmp(&argb[12 + 4], lastArgb, 4));
    EXPECT_EQ(0x11, argb[8]) << "column 2 is outside the source";
    EXPECT_EQ(0x11, argb[24]) << "row 2 is outside the source";

    // Mode 1 scales with point sampling: every destination pixel is one of
    // the source's, in its quadrant.
    std::vector<uint8_t> rgba(4 * 4 * 4);
    const ImageView scaled(4, 4, 16, kTexFormatRGBA32, rgba.data());
    scaled.BlitFrom(from, 1);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(Pixel32(from, x / 2, y / 2), Pixel32(scaled, x, y)) << x << "," << y;

    // Mode 2 filters: halving a 2x2 image averages its four pixels.
    uint8_t one[4] = {};
    ImageView(1, 1, 4, kTexFormatRGBA32, one).BlitFrom(from, 2);
    EXPECT_NEAR(128, one[0], 1);
    EXPECT_NEAR(128, one[1], 1);
    EXPECT_NEAR(128, one[2], 1);
    EXPECT_EQ(255, one[3]);

    // Converting to RGB565 and back keeps the saturated channels.
    uint16_t packed[4] = {};
    ImageView(2, 2, 4, kTexFormatRGB565, packed).BlitFrom(from, 0);
    EXPECT_EQ(0xF800, packed[0]);
    EXPECT_EQ(0x07E0, packed[1]);
    EXPECT_EQ(0x001F, packed[2]);
    EXPECT_EQ(0xFFFF, packed[3]);
}

TEST(ImageView, BlitIntoPlacesTheSourceClipped)
{
    uint8_t target[4 * 3] = {};
    const uint8_t source[2 * 2] = {1, 2, 3, 4};
    ImageView(4, 3, 4, kTexFormatAlpha8, target).BlitInto(3, 2, ImageView(2, 2, 2, kTexFormatAlpha8,
                                                                         const_cast<uint8_t*>(source)));
    const uint8_t expected[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(expected[i], target[i]) << i;
}

TEST(Image, BuffersFollowSizeAndFormat)
{
    Image image(4, 4, kTexFormatRGBA32);
    ASSERT_NE(nullptr, image.GetImageData());
    EXPECT_EQ(16, image.GetRowBytes());
    uint8_t* first = image.GetImageData();

    // Smaller without the exact flag keeps the buffer; equal with it too.
    image.SetDimensionsAndFormat(2, 2, kTexFormatRGBA32, false);
    EXPECT_EQ(first, image.GetImageData());
    EXPECT_EQ(8, image.GetRowBytes());
    image.SetDimensionsAndFormat(2, 2, kTexFormatARGB32, true);
    EXPECT_EQ(first, image.GetImageData());
    // Larger needs a new buffer.
    image.SetDimensionsAndFormat(16, 16, kTexFormatARGB32, false);
    ASSERT_NE(nullptr, image.GetImageData());
    std::memset(image.GetImageData(), 0, 16 * 16 * 4 + kImageSpareBytes);

    // A compressed format has no buffer at all.
    image.SetDimensionsAndFormat(16, 16, kTexFormatDXT1, false);
    EXPECT_EQ(nullptr, image.GetImageData());
    EXPECT_EQ(nullptr, Image(8, 8, kTexFormatPVRTC_RGB4).GetImageData());

    // Reformat converts the pixels into the new size and format.
    Image rgba(2, 1, kTexFormatRGBA32);
    const uint8_t pixels[8] = {10, 20, 30, 40, 50, 60, 70, 80};
    std::memcpy(rgba.GetImageData(), pixels, 8);
    rgba.Reformat(2, 1, kTexFormatARGB32, 0);
    EXPECT_EQ(kTexFormatARGB32, rgba.GetFormat());
    const uint8_t argb[8] = {40, 10, 20, 30, 80, 50, 60, 70};
    EXPECT_EQ(0, std::memcmp(argb, rgba.GetImageData(), 8));
}

TEST(ImageView, MipMapsAreFilteredHalvings)
{
    // 4x2 Alpha8: level 1 (2x1) averages 2x2 squares, level 2 (1x1) those.
    std::vector<uint8_t> chain(8 + 2 + 1, 0xEE);
    const uint8_t top[8] = {0, 40, 100, 100, 80, 120, 200, 200};
    std::memcpy(chain.data(), top, 8);
    CreateMipMaps(chain.data(), 4, 2, 1, kTexFormatAlpha8);
    EXPECT_NEAR(60, chain[8], 1);
    EXPECT_NEAR(150, chain[9], 1);
    EXPECT_NEAR(105, chain[10], 1);

    // A 2x2x2 volume: its 1x1x1 level averages both slices, byte by byte.
    std::vector<uint8_t> volume(8 + 1, 0xEE);
    const uint8_t slices[8] = {10, 10, 10, 10, 50, 50, 50, 50};
    std::memcpy(volume.data(), slices, 8);
    CreateMipMaps(volume.data(), 2, 2, 2, kTexFormatAlpha8);
    EXPECT_EQ(30, volume[8]);
}

TEST(ImageView, CompressedBlocksCopyIntoLargerBlockImages)
{
    // One 8x4 DXT1 image (two blocks) into a 12x8 one (three by two).
    std::vector<uint8_t> source(16);
    for (int i = 0; i < 16; ++i)
        source[i] = uint8_t(i + 1);
    std::vector<uint8_t> destination(3 * 2 * 8, 0x77);
    BlitCompressedBlocks(kTexFormatDXT1, source.data(), 8, 4, destination.data(), 12, 8, true);
    for (int i = 0; i < 48; ++i)
        EXPECT_EQ(i < 16 ? i + 1 : 0, destination[i]) << "byte " << i;

    std::vector<uint8_t> kept(3 * 2 * 8, 0x77);
    BlitCompressedBlocks(kTexFormatDXT1, source.data(), 8, 4, kept.data(), 12, 8, false);
    for (int i = 16; i < 48; ++i)
        EXPECT_EQ(0x77, kept[i]) << "byte " << i;

    // 16-byte blocks for DXT5; rows start a destination row apart.
    std::vector<uint8_t> dxt5(2 * 16, 0xAB), wide(2 * 2 * 16, 0);
    BlitCompressedBlocks(kTexFormatDXT5, dxt5.data(), 4, 8, wide.data(), 8, 8, true);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ((i % 32) < 16 ? 0xAB : 0, wide[i]) << "byte " << i;
}

TEST(ImageView, DxtOneBlocksBecomeOpaqueDxtFiveBlocks)
{
    // Two 4x4 blocks side by side into an atlas three blocks wide.
    std::vector<uint8_t> source(16);
    for (int i = 0; i < 16; ++i)
        source[i] = uint8_t(0x10 + i);
    std::vector<uint8_t> destination(3 * 16 * 2, 0);
    ConvertDXT1ToDXT5Blocks(source.data(), 8, 4, destination.data(), 12);
    for (int block = 0; block < 2; ++block)
    {
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(0xFF, destination[block * 16 + i]);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(source[block * 8 + i], destination[block * 16 + 8 + i]);
    }
    for (size_t i = 32; i < destination.size(); ++i)
        EXPECT_EQ(0, destination[i]);
}

TEST(ImageView, FloatImagesAreNeitherConvertedNorScaled)
{
    CapturedLog log;
    float pixels[4] = {1, 0.5f, 0.25f, 1};
    uint8_t target[4] = {9, 9, 9, 9};
    ImageView(1, 1, 4, kTexFormatRGBA32, target).BlitFrom(ImageView(1, 1, 16, kTexFormatARGBFloat, pixels), 0);
    EXPECT_EQ(1, log.Count("Float blitting is not supported in the standalone player"));
    for (uint8_t b : target)
        EXPECT_EQ(9, b);
}

/*
 * Checks how pixel formats are described by channel masks and how two rectangles are clipped
 * against each other. Descriptors are either built from masks or looked up by texture format
 * number, and both routes yield flags, masks and derived per-channel words. Equality is judged by
 * SamePixelFormat, which leaves the derived words out. The rectangle cases compare both the return
 * value and the overlap.
 */
#include "Runtime/Core/Image/PixelFormatDesc.h"
#include "Runtime/Core/Image/RectInt.h"

#include <gtest/gtest.h>

namespace
{
TEST(PixelFormatDesc, MaskConstructorDerivesWidthsAndTopBits)
{
    PixelFormatDesc desc(16, 0xF800, 0x07E0, 0x001F, 0, kPixelFormatInteger);
    // The low byte of the flags is the bit count, 0x10 for 16 bits, which makes 2 bytes per pixel.
    EXPECT_EQ(0x90000010u, desc.flags);
    // One byte per channel in the order alpha, red, green, blue: no alpha bits, then 5, 6 and 5.
    EXPECT_EQ(0x00050605u, desc.channelWidths);
    // The highest set bit of each mask in the same order: 0xF800 ends at bit 15 (0x0F), 0x07E0 at
    // 10 (0x0A), 0x001F at 4. The missing alpha channel is marked 0xFF.
    EXPECT_EQ(0xFF0F0A04u, desc.channelTopBits);
    EXPECT_EQ(2, desc.GetBytesPerPixel());
}

TEST(PixelFormatDesc, TextureFormatsHaveTheirDescriptors)
{
    struct Case
    {
        int format;
        int bytes;
        uint32_t flags, r, g, b, a;
    };
    // In each row the low byte of the flags is eight times the byte count, such as 0x80 = 128 bits
    // for the 16 bytes of format 6. Formats 4 and 5 differ only in their masks.
    const Case cases[] = {
        {1, 1, 0x88000008, 0, 0, 0, 0xFF},
        {2, 2, 0x90000010, 0x0F00, 0x00F0, 0x000F, 0xF000},
        {3, 3, 0x90000018, 0x0000FF, 0x00FF00, 0xFF0000, 0},
        {4, 4, 0x90000020, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000},
        {5, 4, 0x90000020, 0x0000FF00, 0x00FF0000, 0xFF000000, 0x000000FF},
        {6, 16, 0x30000080, 2, 4, 8, 1},
        {7, 2, 0x90000010, 0xF800, 0x07E0, 0x001F, 0},
        {8, 3, 0x90000018, 0xFF0000, 0x00FF00, 0x0000FF, 0},
        {13, 2, 0x90000010, 0xF000, 0x0F00, 0x00F0, 0x000F},
        {14, 4, 0x90000020, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
    };
    for (const Case& c : cases)
    {
        // Names the format in a failure message, since the loop shares its expectations.
        SCOPED_TRACE(c.format);
        const PixelFormatDesc desc = GetPixelFormatDesc(c.format);
        EXPECT_EQ(c.flags, desc.flags);
        EXPECT_EQ(c.bytes, desc.GetBytesPerPixel());
        EXPECT_EQ(c.r, desc.rMask);
        EXPECT_EQ(c.g, desc.gMask);
        EXPECT_EQ(c.b, desc.bMask);
        EXPECT_EQ(c.a, desc.aMask);
    }
    EXPECT_FALSE(GetPixelFormatDesc(6).IsInteger());
}

TEST(PixelFormatDesc, UnknownAndCompressedFormatsAreAllZero)
{
    for (int format : {0, 9, 10, 11, 12, 15, 30, -1})
    {
        SCOPED_TRACE(format);
        const PixelFormatDesc desc = GetPixelFormatDesc(format);
        // The OR is zero only if all seven words are, so one comparison covers them. Even the
        // top-bit word is zero here, unlike the 0xFF the constructor gives an absent channel.
        EXPECT_EQ(0u, desc.flags | desc.rMask | desc.gMask | desc.bMask | desc.aMask | desc.channelWidths |
                          desc.channelTopBits);
    }
}

TEST(PixelFormatDesc, AlphaFormatFillsOnlyTheBAndABytes)
{
    const PixelFormatDesc desc = GetPixelFormatDesc(1);
    // Alpha is 8 bits wide with top bit 7. Blue is marked absent with 0xFF, while the red and
    // green bytes stay 0.
    EXPECT_EQ(0x08000000u, desc.channelWidths);
    EXPECT_EQ(0x070000FFu, desc.channelTopBits);

    // The derived words take no part in the comparison.
    PixelFormatDesc other = desc;
    // Changes only the red and green widths; the masks and flags remain equal.
    other.channelWidths |= 0x00030300;
    EXPECT_TRUE(SamePixelFormat(desc, other));
}

TEST(PixelFormatDesc, WellKnownLayoutsMatchTheirTextureFormats)
{
    EXPECT_TRUE(SamePixelFormat(GetPixelFormatDesc(7), Layout565()));
    EXPECT_TRUE(SamePixelFormat(GetPixelFormatDesc(8), Layout888()));
    EXPECT_TRUE(SamePixelFormat(GetPixelFormatDesc(2), Layout4444()));
    EXPECT_TRUE(SamePixelFormat(GetPixelFormatDesc(14), Layout8888()));

    // Same bits in another order, or the reverse byte order, is another layout.
    for (const PixelFormatDesc* layout : {&Layout565(), &Layout888(), &Layout4444(), &Layout8888()})
    {
        // Format 13 uses the same four-bit groups as format 2 but assigns them to other channels,
        // and format 3 has the masks of format 8 with red and blue swapped.
        EXPECT_FALSE(SamePixelFormat(GetPixelFormatDesc(13), *layout));
        EXPECT_FALSE(SamePixelFormat(GetPixelFormatDesc(3), *layout));
    }
}

TEST(IntersectRects, OverlapsAndMisses)
{
    // The overlap is compared only when the expected result is nonzero, so the rows that miss
    // leave it empty.
    struct Case
    {
        RectInt a, b;
        int result;
        RectInt overlap;
    };
    // In the clipped row, x runs from -3 up to 2 and y from -2 up to 3, which leaves 2 columns and
    // 3 rows.
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 10, 10}, 1, {5, 5, 5, 5}},
        {{0, 0, 10, 10}, {2, 3, 4, 5}, 1, {2, 3, 4, 5}},
        // A source placed at a negative position is clipped to column and row 0.
        {{0, 0, 8, 8}, {-3, -2, 5, 5}, 1, {0, 0, 2, 3}},
        // Rectangles that only touch do not overlap.
        {{0, 0, 4, 4}, {4, 0, 4, 4}, 0, {}},
        {{0, 0, 4, 4}, {0, 4, 4, 4}, 0, {}},
        // Empty rectangles overlap nothing.
        {{0, 0, 4, 4}, {1, 1, 0, 2}, 0, {}},
        {{0, 0, 4, 4}, {1, 1, 2, 0}, 0, {}},
    };
    for (const Case& c : cases)
    {
        RectInt out;
        const int result = IntersectRects(out, c.a, c.b);
        ASSERT_EQ(c.result, result);
        if (result)
        {
            EXPECT_EQ(c.overlap.x, out.x);
            EXPECT_EQ(c.overlap.y, out.y);
            EXPECT_EQ(c.overlap.width, out.width);
            EXPECT_EQ(c.overlap.height, out.height);
        }
    }
}
} // namespace

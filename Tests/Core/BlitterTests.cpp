/*
 * Checks pixel blits between images in memory: conversion, nearest and bilinear scaling, clipping
 * and refused input. Images are filled with packed pixel words and handed to Blit or BlitAt as
 * views, and the results are read back and compared with hand-computed words. Well-known layouts
 * have their own row functions, so the largest test runs the same pixels through those and through
 * the generic path and expects equal results, apart from replicated alpha. Destinations start out
 * filled with a known byte, which makes writes outside the expected area visible.
 */
#include "Runtime/Core/Image/Blitter.h"

#include "Tests/Support/CapturedLog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
// An image in memory with an optional padding at the end of every row, so that
// row steps are exercised.
struct TestImage
{
    PixelFormatDesc format;
    int width, height, bytesPerPixel, rowBytes;
    std::vector<uint8_t> bytes;

    // The fill byte shows which bytes a blit left alone. Eight spare bytes follow the last row.
    TestImage(const PixelFormatDesc& desc, int w, int h, int padding = 3, uint8_t fillByte = 0xCD)
        : format(desc), width(w), height(h), bytesPerPixel(desc.GetBytesPerPixel()),
          rowBytes(w * desc.GetBytesPerPixel() + padding), bytes((size_t)rowBytes * h + 8, fillByte)
    {
    }
    TestImage(int textureFormat, int w, int h, int padding = 3, uint8_t fillByte = 0xCD)
        : TestImage(GetPixelFormatDesc(textureFormat), w, h, padding, fillByte)
    {
    }

    // The view points into bytes, so this image has to outlive it and the vector must not be
    // resized meanwhile.
    BlitImage View() { return BlitImage(width, height, rowBytes, format, bytes.data()); }

    uint32_t Get(int x, int y) const
    {
        // Pixels narrower than four bytes leave the rest of v zero; of wider ones only the first
        // four bytes are seen.
        uint32_t v = 0;
        memcpy(&v, &bytes[(size_t)y * rowBytes + (size_t)x * bytesPerPixel], std::min(bytesPerPixel, 4));
        return v;
    }
    void Set(int x, int y, uint32_t v)
    {
        memcpy(&bytes[(size_t)y * rowBytes + (size_t)x * bytesPerPixel], &v, std::min(bytesPerPixel, 4));
    }
    void SetRow(int y, std::initializer_list<uint32_t> values)
    {
        int x = 0;
        for (uint32_t v : values)
            Set(x++, y, v);
    }
};

uint32_t ConvertOne(int sourceFormat, int destinationFormat, uint32_t pixel)
{
    TestImage src(sourceFormat, 1, 1), dst(destinationFormat, 1, 1, 3, 0);
    src.Set(0, 0, pixel);
    Blit(dst.View(), src.View(), kBlitNoScaling);
    return dst.Get(0, 0);
}

// The same layout as a well-known one, but not recognised as well-known (bit 28
// differs), so blits with it take the generic row functions.
PixelFormatDesc AsGeneric(const PixelFormatDesc& desc)
{
    PixelFormatDesc generic = desc;
    generic.flags &= ~(uint32_t)kPixelFormatFromMasks;
    return generic;
}

TEST(Blitter, ConvertsBetweenLayoutsByLiningUpTopBits)
{
    struct Case
    {
        int from, to;
        uint32_t pixel, expected;
    };
    // Colours are shifted, not stretched: a full 5-bit red 0x1F becomes 0xF8 and not 0xFF.
    // Narrowing cuts the low bits: the bytes 80, FF, 7F, 01 keep the nibbles 8, F, 7, 0 and pack
    // to 0x8F70.
    const Case cases[] = {
        {7, 14, 0xFFFF, 0xFFF8FCF8},       // 565 to 8888: zeros below, opaque alpha
        {14, 2, 0x80FF7F01, 0x8F70},       // 8888 to 4444: top nibbles
        {2, 14, 0xFFFF, 0xFFF0F0F0},       // alpha nibble replicated, colours shifted
        {4, 3, 0x80332211, 0x332211},      // alpha dropped
        {3, 4, 0x332211, 0xFF332211},      // alpha added opaque
        {1, 4, 0x7F, 0x7F000000},          // alpha only
        {4, 1, 0x80332211, 0x80},
        {3, 1, 0x332211, 0xFF},
        {7, 4, 0xF800, 0xFF0000F8},        // byte order R, G, B, A
        {3, 8, 0x332211, 0x112233},        // byte order reversed
        {13, 2, 0x1234, 0x4123},           // generic 16-bit to well-known 16-bit
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        EXPECT_EQ(c.expected, ConvertOne(c.from, c.to, c.pixel));
    }
}

TEST(Blitter, FourFourFourFourFromEightEightEightEightTakesTopNibblesAlsoWhenScaling)
{
    TestImage src(14, 2, 1), dst(2, 4, 1);
    // The second pixel's top nibbles are 1, 2, 3, 4 and its low ones F, E, D, C, so taking the
    // wrong half would show.
    src.SetRow(0, {0x80FF7F01, 0x1F2E3D4C});
    Blit(dst.View(), src.View(), kBlitNearest);
    EXPECT_EQ(0x8F70u, dst.Get(0, 0));
    EXPECT_EQ(0x8F70u, dst.Get(1, 0));
    EXPECT_EQ(0x1234u, dst.Get(2, 0));
    EXPECT_EQ(0x1234u, dst.Get(3, 0));
}

// Sources for the comparison: every 16-bit value, and for wider layouts the
// same values spread over all bytes.
std::vector<uint32_t> SourcePixels(int bytes)
{
    std::vector<uint32_t> pixels;
    for (uint32_t v = 0; v < 0x10000; ++v)
    {
        pixels.push_back(v);
        if (bytes > 2)
        {
            pixels.push_back(v << 8);
            // The product wraps at 32 bits, which spreads the value over the high bytes as well.
            pixels.push_back(v * 0x9E3779B1u);
        }
    }
    // Four bytes need their own case, as shifting a 32-bit one by 32 is undefined. Three bytes
    // give 0xFFFFFF.
    const uint32_t keep = bytes == 4 ? 0xFFFFFFFFu : (1u << (8 * bytes)) - 1;
    for (uint32_t& p : pixels)
        p &= keep;
    return pixels;
}

TEST(Blitter, DedicatedConversionsEqualTheGenericPath)
{
    const PixelFormatDesc* layouts[] = {&Layout565(), &Layout888(), &Layout4444(), &Layout8888()};
    for (const PixelFormatDesc* from : layouts)
        for (const PixelFormatDesc* to : layouts)
        {
            if (from == to)
                continue;
            SCOPED_TRACE(testing::Message() << std::hex << from->rMask << " -> " << to->rMask);
            const std::vector<uint32_t> pixels = SourcePixels(from->GetBytesPerPixel());
            const int n = (int)pixels.size();
            // This conversion alone departs from the generic result, so expected() adds what the
            // generic path leaves zero: alpha nibble 0xA gives 0xA0 there and 0xAA here.
            const bool replicateAlpha = from == &Layout4444() && to == &Layout8888();

            TestImage src(*from, n, 1), generic(AsGeneric(*to), n, 1);
            for (int i = 0; i < n; ++i)
                src.Set(i, 0, pixels[i]);
            // Both layouts generic: the reference of every pixel.
            TestImage genericSource(AsGeneric(*from), n, 1);
            // Both images have the same size and padding, so the bytes can be taken over whole.
            genericSource.bytes = src.bytes;
            Blit(generic.View(), genericSource.View(), kBlitNoScaling);

            auto expected = [&](int i) {
                uint32_t e = generic.Get(i, 0);
                if (replicateAlpha)
                    e |= ((pixels[i] >> 12) & 0xF) << 24;
                return e;
            };

            // Unscaled, at every alignment of source and destination (the
            // 16-bit pairs convert two pixels per word when they line up).
            for (int srcOffset : {0, 2})
                for (int dstOffset : {0, 2})
                {
                    const int count = n - 1; // odd, so a last single pixel remains
                    std::vector<uint8_t> srcBytes(src.bytes.size() + 8), dstBytes(generic.bytes.size() + 8, 0xCD);
                    // Moves on to the next four-byte boundary, by 1 to 4 bytes, then adds the
                    // offset. That is at most 6, within the 8 extra bytes.
                    uint8_t* srcStart = srcBytes.data() + 4 - ((uintptr_t)srcBytes.data() & 3) + srcOffset;
                    uint8_t* dstStart = dstBytes.data() + 4 - ((uintptr_t)dstBytes.data() & 3) + dstOffset;
                    memcpy(srcStart, src.bytes.data(), (size_t)n * from->GetBytesPerPixel());
                    BlitImage srcView(count, 1, count * from->GetBytesPerPixel(), *from, srcStart);
                    BlitImage dstView(count, 1, count * to->GetBytesPerPixel(), *to, dstStart);
                    Blit(dstView, srcView, kBlitNoScaling);
                    int mismatches = 0;
                    for (int i = 0; i < count && mismatches < 5; ++i)
                    {
                        uint32_t got = 0;
                        memcpy(&got, dstStart + (size_t)i * to->GetBytesPerPixel(), to->GetBytesPerPixel());
                        if (got != expected(i))
                        {
                            ADD_FAILURE() << "offsets " << srcOffset << "/" << dstOffset << " pixel " << std::hex
                                          << pixels[i] << ": " << got << " != " << expected(i);
                            ++mismatches;
                        }
                    }
                    // The row ends with a single pixel; a conversion that writes a pair there
                    // would overwrite this byte.
                    EXPECT_EQ(0xCD, dstStart[(size_t)count * to->GetBytesPerPixel()]) << "wrote past the row";
                }

            // The nearest-sampling twin, doubling the row: more than 65536 source
            // pixels, beyond 16.16 positions in 32 bits.
            TestImage doubled(*to, 2 * n, 1);
            Blit(doubled.View(), src.View(), kBlitNearest);
            int mismatches = 0;
            for (int i = 0; i < 2 * n && mismatches < 5; ++i)
                if (doubled.Get(i, 0) != expected(i / 2))
                {
                    ADD_FAILURE() << "nearest pixel " << i << ": " << std::hex << doubled.Get(i, 0)
                                  << " != " << expected(i / 2);
                    ++mismatches;
                }
        }
}

TEST(Blitter, BilinearMagnificationOfTwoPixelsToThreeMeetsInTheMiddle)
{
    TestImage src(4, 2, 1), dst(4, 3, 1);
    src.SetRow(0, {0x00000000, 0xFF7F0301});
    Blit(dst.View(), src.View(), kBlitBilinear);
    // End pixels land on end pixels, so the middle one weighs both by half. Fractions are cut:
    // 0xFF gives 0x7F, 0x7F gives 0x3F and 1 gives 0.
    EXPECT_EQ(0x00000000u, dst.Get(0, 0));
    EXPECT_EQ(0x7F3F0100u, dst.Get(1, 0));
    EXPECT_EQ(0xFF7F0301u, dst.Get(2, 0));
}

TEST(Blitter, BilinearWindowsSpanChannelsForGenericLayoutsOnly)
{
    // Format 13 is filtered on 8-bit windows: the green bits below red take part
    // in red's window.
    TestImage src13(13, 2, 1), dst13(13, 3, 1);
    // Red's window holds 0x1F on the left and 0x2F on the right. Their mean is 0x27, so red
    // becomes 2, where the red nibbles 1 and 2 alone would give 1.
    src13.SetRow(0, {0x1F00, 0x2F00});
    Blit(dst13.View(), src13.View(), kBlitBilinear);
    EXPECT_EQ(0x2F00u, dst13.Get(1, 0));

    // Format 2 is well-known: each nibble alone, with 4-bit weights.
    TestImage src2(2, 2, 1), dst2(2, 3, 1);
    // Red is 1 and 2 here too, but the mean 1.5 is cut to 1 because green takes no part.
    src2.SetRow(0, {0x01F0, 0x02F0});
    Blit(dst2.View(), src2.View(), kBlitBilinear);
    EXPECT_EQ(0x01F0u, dst2.Get(1, 0));
}

TEST(Blitter, BilinearWeightBitsDependOnTheLayout)
{
    // Magnifying 2 pixels to 7 puts destination pixel 1 at fraction 0x2AAA:
    // 4 bits give weight 2/16, 5 bits 5/32, 8 bits 42/256, 16 bits 10922/65536.
    struct Case
    {
        int format;
        uint32_t right, expected;
    };
    // The results are full channels times the weight, rounded down: 15 * 2 / 16 gives 1, 255 * 42
    // / 256 gives 41 (0x29) and 255 * 10922 / 65536 gives 42 (0x2A). In 565, 31 * 5 / 32 gives 4
    // and green's 63 * 5 / 32 gives 9, which pack to 0x2124.
    const Case cases[] = {
        {2, 0xFFFF, 0x1111},         // 4-bit weights
        {7, 0xFFFF, 0x2124},         // 5-bit weights, also for the 6-bit green
        {8, 0xFFFFFF, 0x292929},     // 8-bit weights
        {14, 0xFFFFFFFF, 0x29292929},
        {3, 0xFFFFFF, 0x2A2A2A},     // 16-bit weights on 8-bit windows
        {4, 0xFFFFFFFF, 0x2A2A2A2A},
        {5, 0xFFFFFFFF, 0x2A2A2A2A},
        {1, 0xFF, 0x2A},
        {13, 0xFFFF, 0x2222},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.format);
        TestImage src(c.format, 2, 1), dst(c.format, 7, 1);
        src.SetRow(0, {0, c.right});
        Blit(dst.View(), src.View(), kBlitBilinear);
        EXPECT_EQ(0u, dst.Get(0, 0));
        EXPECT_EQ(c.expected, dst.Get(1, 0));
    }
}

TEST(Blitter, BilinearFiltersBetweenRowsAndSamplesCentresWhenMinifying)
{
    // 1x2 to 1x3: the middle row is the mean of the two rows.
    TestImage tall(14, 1, 2), tallOut(14, 1, 3);
    tall.Set(0, 0, 0x00000000);
    tall.Set(0, 1, 0xFF80FE02);
    Blit(tallOut.View(), tall.View(), kBlitBilinear);
    EXPECT_EQ(0x00000000u, tallOut.Get(0, 0));
    EXPECT_EQ(0x7F407F01u, tallOut.Get(0, 1));
    EXPECT_EQ(0xFF80FE02u, tallOut.Get(0, 2));

    // 4 to 2: each destination pixel sits between two source pixels.
    TestImage wide(4, 4, 1), narrow(4, 2, 1);
    // The expected values are the means of 0x00 and 0x02, and of 0x10 and 0x20. Lining up the
    // ends, as magnification does, would give 0x00 and 0x20 instead.
    wide.SetRow(0, {0x00000000, 0x02020202, 0x10101010, 0x20202020});
    Blit(narrow.View(), wide.View(), kBlitBilinear);
    EXPECT_EQ(0x01010101u, narrow.Get(0, 0));
    EXPECT_EQ(0x18181818u, narrow.Get(1, 0));
}

TEST(Blitter, BilinearScalingOfRowsWiderThanSixteenBitPositionsDoesNotWrap)
{
    // 70000 << 16 does not fit in 32 bits: the positions must not wrap around.
    const int width = 70000;
    // Destination pixel j lies between source pixels 2j and 2j + 1. The colour changes at the even
    // index 35000, so no pair straddles the edge and no blended value is expected.
    TestImage src(4, width, 1, 0), dst(4, width / 2, 1, 0);
    for (int i = 0; i < width; ++i)
        src.Set(i, 0, i < width / 2 ? 0u : 0xFFFFFFFFu);
    Blit(dst.View(), src.View(), kBlitBilinear);
    int wrong = 0;
    for (int j = 0; j < width / 2; ++j)
        wrong += dst.Get(j, 0) != (j < width / 4 ? 0u : 0xFFFFFFFFu);
    EXPECT_EQ(0, wrong);
}

TEST(Blitter, NearestScalingPicksPixelCentres)
{
    TestImage src(3, 4, 1), down(3, 2, 1), up(3, 8, 1);
    // Halving puts the first destination centre at source position 1.0, which is the second pixel,
    // and the next at 3.0, the fourth.
    src.SetRow(0, {0x000001, 0x000002, 0x000003, 0x000004});
    Blit(down.View(), src.View(), kBlitNearest);
    EXPECT_EQ(0x000002u, down.Get(0, 0));
    EXPECT_EQ(0x000004u, down.Get(1, 0));
    Blit(up.View(), src.View(), kBlitNearest);
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(uint32_t(x / 2 + 1), up.Get(x, 0));
}

TEST(Blitter, ConvertingBilinearBlitSamplesTheNearestPixel)
{
    TestImage src(4, 2, 1), dst(14, 3, 1);
    // The layouts differ, so nothing is blended: the middle pixel takes the left source pixel
    // whole. The last one also shows the changed channel order.
    src.SetRow(0, {0x00000000, 0xFF7F0301});
    Blit(dst.View(), src.View(), kBlitBilinear);
    EXPECT_EQ(0x00000000u, dst.Get(0, 0));
    EXPECT_EQ(0x00000000u, dst.Get(1, 0));
    EXPECT_EQ(0xFF01037Fu, dst.Get(2, 0));
}

TEST(Blitter, SameLayoutAndSizeCopiesRowsInEveryScaleMode)
{
    for (int mode : {kBlitNoScaling, kBlitNearest, kBlitBilinear})
    {
        // The paddings differ, 5 and 1, so copying both rows as one block would misplace the
        // second. Byte 12 is the first one after three 4-byte pixels.
        TestImage src(4, 3, 2, 5), dst(4, 3, 2, 1, 0);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                src.Set(x, y, 0x01020304u * (uint32_t)(1 + x + 3 * y));
        Blit(dst.View(), src.View(), mode);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(src.Get(x, y), dst.Get(x, y));
        EXPECT_EQ(0, dst.bytes[12]) << "row padding is not part of the copy";
    }
}

TEST(Blitter, UnscaledBlitOfDifferentSizesConvertsTheCommonTopLeftRectangle)
{
    // The common area is 2 wide and 3 high: the source's third column is dropped and the
    // destination's fourth row keeps its zeros.
    TestImage src(7, 3, 3), dst(14, 2, 4, 0, 0);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            src.Set(x, y, 0xFFFF);
    Blit(dst.View(), src.View(), kBlitNoScaling);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(y < 3 ? 0xFFF8FCF8u : 0u, dst.Get(x, y)) << x << "," << y;
}

TEST(Blitter, RefusesFloatLayoutsButStillCopiesIdenticalOnes)
{
    CapturedLog log;
    TestImage floats(6, 2, 2), rgba(4, 2, 2, 3, 0);
    Blit(rgba.View(), floats.View(), kBlitNoScaling);
    EXPECT_EQ(1, log.Count("Float blitting is not supported in the standalone player"));
    for (uint8_t b : rgba.bytes)
        ASSERT_EQ(0, b);

    TestImage floatCopy(6, 2, 2, 3, 0);
    // The identical copy must pass this byte on and add no message, so the count stays at 1.
    floats.bytes[0] = 0x42;
    Blit(floatCopy.View(), floats.View(), kBlitBilinear);
    EXPECT_EQ(0x42, floatCopy.bytes[0]);
    EXPECT_EQ(1, log.Count("Float blitting"));
}

TEST(Blitter, EmptyImagesAndMissingPixelsLeaveEverythingUntouched)
{
    CapturedLog log;
    TestImage src(4, 2, 2), dst(14, 2, 2, 3, 0);
    // Each call has one empty side: a destination without rows, a source without pixel memory, a
    // source without columns. They are skipped silently, with no log line.
    Blit(BlitImage(2, 0, dst.rowBytes, dst.format, dst.bytes.data()), src.View(), kBlitNoScaling);
    Blit(dst.View(), BlitImage(2, 2, src.rowBytes, src.format, nullptr), kBlitBilinear);
    Blit(dst.View(), BlitImage(0, 2, src.rowBytes, src.format, src.bytes.data()), kBlitNearest);
    for (uint8_t b : dst.bytes)
        ASSERT_EQ(0, b);
    EXPECT_TRUE(log.GetLines().empty());
}

TEST(Blitter, BlitAtClipsToTheDestination)
{
    TestImage src(4, 3, 3), dst(4, 4, 4, 3, 0);
    // Each value names its source place: row in the second byte, column plus one in the lowest, so
    // that no source pixel equals the zero fill.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            src.Set(x, y, 0x100u * (uint32_t)y + (uint32_t)x + 1);

    BlitAt(dst.View(), -1, -2, src.View());
    // Only source pixel (column 1..2, row 2) lands, at the top-left corner.
    EXPECT_EQ(0x202u, dst.Get(0, 0));
    EXPECT_EQ(0x203u, dst.Get(1, 0));
    EXPECT_EQ(0u, dst.Get(2, 0));
    EXPECT_EQ(0u, dst.Get(0, 1));

    // Two columns of the first source row fit here; the rest falls beyond the right and bottom
    // edges.
    BlitAt(dst.View(), 2, 3, src.View());
    EXPECT_EQ(0x001u, dst.Get(2, 3));
    EXPECT_EQ(0x002u, dst.Get(3, 3));
    EXPECT_EQ(0u, dst.Get(3, 2));

    // Entirely outside: nothing.
    const std::vector<uint8_t> before = dst.bytes;
    // Both positions just touch the border: 4 is the destination's width, and -3 moves all three
    // source columns out on the left.
    BlitAt(dst.View(), 4, 0, src.View());
    BlitAt(dst.View(), -3, 0, src.View());
    EXPECT_EQ(before, dst.bytes);
}

TEST(Blitter, SetupChoosesNoRowFunctionForOversizedOrUnknownPixels)
{
    PixelBlitter blitter;
    // The first layout is the destination and the second the source.
    SetupPixelBlitter(blitter, GetPixelFormatDesc(4), GetPixelFormatDesc(6), kBlitOpConvert);
    EXPECT_EQ(nullptr, blitter.rowFunction);
    SetupPixelBlitter(blitter, GetPixelFormatDesc(4), GetPixelFormatDesc(0), kBlitOpConvert);
    EXPECT_EQ(nullptr, blitter.rowFunction);
    SetupPixelBlitter(blitter, GetPixelFormatDesc(4), GetPixelFormatDesc(3), kBlitOpConvert);
    EXPECT_NE(nullptr, blitter.rowFunction);
    // Format 3 has no alpha, so fill supplies the destination's alpha bits as opaque.
    EXPECT_EQ(0xFF000000u, blitter.fill);
}
} // namespace

/*
 * Tests PNG decoding with images built in memory: real ones encoded by libpng, and hand-assembled
 * ones whose header declares any size wanted. Valid images are checked pixel by pixel in both row
 * orders. Refused images must return false, log one message and leave the output empty. The size
 * limit is probed on both sides, at 10000 and at 10001.
 */
#include "Runtime/Core/Image/PngDecoder.h"

#include <gtest/gtest.h>

#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Core/Thread.h"
#include "Tests/Support/CapturedLog.h"

namespace
{
// A width × height RGBA image whose pixel (x, y) is (x, y, 7, 255).
std::vector<uint8_t> EncodePng(int width, int height)
{
    std::vector<uint8_t> pixels;
    // Coordinates are stored in single bytes, so they identify a pixel only while both sides are
    // at most 256.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.insert(pixels.end(), {uint8_t(x), uint8_t(y), 7, 255});
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With a null buffer libpng only reports the size needed; the second call writes the image. A
    // row stride of 0 means tightly packed rows.
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr));
    std::vector<uint8_t> png(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, png.data(), &size, 0, pixels.data(), 0, nullptr));
    // The second call sets size to the bytes actually written, so the buffer is cut to match.
    png.resize(size);
    return png;
}

void PutBigEndian(std::vector<uint8_t>& out, uint32_t value)
{
    // PNG stores integers with the most significant byte first: 10000 is 0x2710 and becomes 00 00
    // 27 10.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(value >> shift));
}

void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data)
{
    PutBigEndian(out, uint32_t(data.size()));
    // The checksum covers the type and the data but not the length, so those two are joined first.
    // The type must have at least four characters.
    std::vector<uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    PutBigEndian(out, uint32_t(crc32(0, typed.data(), uInt(typed.size()))));
}

// A valid signature and header declaring width × height 8-bit RGBA pixels,
// one tiny compressed row and an end: what a hostile file looks like.
std::vector<uint8_t> PngDeclaring(uint32_t width, uint32_t height)
{
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> header;
    PutBigEndian(header, width);
    PutBigEndian(header, height);
    // Bit depth 8 and colour type 6 (RGBA), then the compression, filter and interlace methods,
    // all 0.
    header.insert(header.end(), {8, 6, 0, 0, 0});
    PutChunk(png, "IHDR", header);
    // The compressed data is the same whatever size the header declares, so a huge image costs
    // only a few bytes to describe.
    PutChunk(png, "IDAT", {0x78, 0x9c, 0x63, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01});
    PutChunk(png, "IEND", {});
    return png;
}
} // namespace

TEST(PngDecoderTest, DecodesRowsTopDownOrBottomUp)
{
    Thread::SetMainThreadID();
    const std::vector<uint8_t> png = EncodePng(3, 2);
    for (bool bottomUp : {false, true})
    {
        PngPixels pixels;
        ASSERT_TRUE(DecodePNG(png.data(), png.size(), "test image", bottomUp, pixels));
        EXPECT_EQ(3, pixels.width);
        EXPECT_EQ(2, pixels.height);
        ASSERT_EQ(3u * 2u * 4u, pixels.rgba.size());
        // The first row in memory is image row 0 top-down, row 1 bottom-up.
        const uint8_t firstRow = bottomUp ? 1 : 0;
        // Byte 1 is the green value of the first pixel, which holds its y.
        EXPECT_EQ(firstRow, pixels.rgba[1]);
        // Byte 8 is the red value of the third pixel, which holds x = 2: columns keep their order
        // in both modes.
        EXPECT_EQ(2, pixels.rgba[2 * 4]);
        EXPECT_EQ(7, pixels.rgba[2]);
        // A row takes 3 * 4 = 12 bytes, so byte 13 is the y of the second row in memory.
        EXPECT_EQ(uint8_t(1 - firstRow), pixels.rgba[3 * 4 + 1]);
    }
}

TEST(PngDecoderTest, RefusesImagesItCannotOrMustNotRead)
{
    Thread::SetMainThreadID();
    const std::vector<uint8_t> good = EncodePng(4, 4);
    const std::vector<uint8_t> truncated(good.begin(), good.begin() + good.size() / 2);
    struct Case
    {
        const char* name;
        std::vector<uint8_t> data;
        const char* message;
    };
    // 30000 x 30000 pixels of 4 bytes would need 3.6 GB. The wide and tall rows have few pixels
    // but one side just over the limit, so each side is checked separately. Their messages are
    // fragments, matched within a longer line.
    const Case cases[] = {
        {"empty", {}, "picture: not a readable PNG image"},
        {"not a PNG", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}, "picture: not a readable PNG image"},
        {"truncated", truncated, "picture: not a readable PNG image"},
        {"30000 x 30000", PngDeclaring(30000, 30000),
         "picture: the PNG image declares 30000x30000 pixels, more than the largest texture (10000x10000); not read"},
        {"wide", PngDeclaring(10001, 1), "declares 10001x1 pixels"},
        {"tall", PngDeclaring(1, 10001), "declares 1x10001 pixels"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CapturedLog log;
        PngPixels pixels;
        // The output starts with leftover values, so the checks below prove that a failed decode
        // clears it.
        pixels.width = 5;
        pixels.rgba.resize(8);
        EXPECT_FALSE(DecodePNG(c.data.data(), c.data.size(), "picture", false, pixels));
        EXPECT_EQ(1, log.Count(c.message));
        EXPECT_TRUE(pixels.rgba.empty());
        EXPECT_EQ(0, pixels.width);
        EXPECT_EQ(0, pixels.height);
    }
}

TEST(PngDecoderTest, AcceptsTheLargestTextureSide)
{
    Thread::SetMainThreadID();
    // 10000 × 1 is within the limit: the header passes and the short data is
    // what fails, after the check.
    CapturedLog log;
    PngPixels pixels;
    const std::vector<uint8_t> png = PngDeclaring(10000, 1);
    EXPECT_FALSE(DecodePNG(png.data(), png.size(), "picture", false, pixels));
    // No size message together with one unreadable message shows that the limit itself is allowed.
    EXPECT_EQ(0, log.Count("more than the largest texture"));
    EXPECT_EQ(1, log.Count("picture: not a readable PNG image"));
}

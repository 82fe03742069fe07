// The clip's JPEG frames: the planes made from the recorded rows, and the
// encoded frame a player decodes, against the library's own encoding of the
// same picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include "Platform/RecordingKit/JpegColourRows.h"
#include "Platform/RecordingKit/JpegFrameEncoder.h"
#include "Tests/RecordingKit/DecodeJpeg.h"

namespace
{
struct Size
{
    int width, height;
};

// The pixel at upright (x, y) of rows stored bottom first, past the edges
// the last column or row.
const uint8_t* PixelAt(const std::vector<uint8_t>& pixels, int width, int height, int x, int y)
{
    x = std::min(x, width - 1);
    y = std::min(y, height - 1);
    return &pixels[(size_t(height - 1 - y) * size_t(width) + size_t(x)) * 4];
}

TEST(JpegColourRows, LumaIsJpegsOfEachPixelAndChromaJpegsOfEachBoxsMeanWithTheEdgesRepeated)
{
    // Widths around the 32 and 8 pixels taken at once and the 16 of the
    // blocks, odd sides, a single pixel, and the game's clip.
    const Size sizes[] = {{1, 1}, {2, 3}, {7, 5}, {8, 2}, {9, 9}, {16, 16}, {31, 4}, {33, 7}, {47, 3}, {568, 18}};
    std::mt19937 random(11);
    for (const Size& size : sizes)
        for (const bool bgrx : {false, true})
        {
            SCOPED_TRACE(testing::Message() << size.width << " x " << size.height << (bgrx ? " BGRX" : " RGBX"));
            // Every other channel at an end of its range, so that boxes of
            // the purest colours, whose chroma is at its ends, come often.
            std::vector<uint8_t> pixels(size_t(size.width) * size_t(size.height) * 4);
            for (uint8_t& v : pixels)
                v = random() % 2 == 0 ? uint8_t(random()) : random() % 2 == 0 ? 0 : 255;
            const int padded = (size.width + 15) & ~15, rows = (size.height + 15) & ~15;
            std::vector<uint8_t> luma(size_t(padded) * size_t(rows)), cb(luma.size() / 4), cr(luma.size() / 4);
            std::vector<uint8_t*> lumaRows, cbRows, crRows;
            for (int y = 0; y < rows; ++y)
                lumaRows.push_back(&luma[size_t(y) * size_t(padded)]);
            for (int y = 0; y < rows / 2; ++y)
            {
                cbRows.push_back(&cb[size_t(y) * size_t(padded / 2)]);
                crRows.push_back(&cr[size_t(y) * size_t(padded / 2)]);
            }
            // Two calls, as the encoder makes a row of blocks at a time.
            MakeJpegColourRows(pixels.data(), size.width, size.height, bgrx, 0, rows / 4, padded, lumaRows.data(),
                               cbRows.data(), crRows.data());
            MakeJpegColourRows(pixels.data(), size.width, size.height, bgrx, rows / 2, rows / 4, padded,
                               lumaRows.data() + rows / 2, cbRows.data() + rows / 4, crRows.data() + rows / 4);
            const int r = bgrx ? 2 : 0, b = bgrx ? 0 : 2;
            int wrong = 0;
            for (int y = 0; y < rows; ++y)
                for (int x = 0; x < padded; ++x)
                {
                    // The library's own conversion: 16-bit fixed-point weights, rounded.
                    const uint8_t* p = PixelAt(pixels, size.width, size.height, x, y);
                    const int expected = (19595 * p[r] + 38470 * p[1] + 7471 * p[b] + 32768) >> 16;
                    wrong += luma[size_t(y) * size_t(padded) + size_t(x)] != expected;
                }
            EXPECT_EQ(0, wrong) << "luma samples not the library's";
            double worst = 0.0;
            for (int y = 0; y < rows / 2; ++y)
                for (int x = 0; x < padded / 2; ++x)
                {
                    double mean[3] = {0, 0, 0};
                    for (int k = 0; k < 4; ++k)
                    {
                        const uint8_t* p = PixelAt(pixels, size.width, size.height, 2 * x + k % 2, 2 * y + k / 2);
                        mean[0] += p[r] / 4.0;
                        mean[1] += p[1] / 4.0;
                        mean[2] += p[b] / 4.0;
                    }
                    const double u = 128.0 - 0.168736 * mean[0] - 0.331264 * mean[1] + 0.5 * mean[2];
                    const double v = 128.0 + 0.5 * mean[0] - 0.418688 * mean[1] - 0.081312 * mean[2];
                    const size_t at = size_t(y) * size_t(padded / 2) + size_t(x);
                    worst = std::max({worst, std::abs(cb[at] - u), std::abs(cr[at] - v)});
                }
            // Rounded once: at most half a level, and a little for the weights' precision.
            EXPECT_LE(worst, 0.55);
        }
}

TEST(JpegColourRows, GreyStaysGreyAndThePurestColoursReachTheEndsOfChroma)
{
    std::vector<uint8_t> grey;
    for (int level = 0; level < 256; ++level)
        grey.insert(grey.end(), {uint8_t(level), uint8_t(level), uint8_t(level), 255});
    // One row of 256 grey pixels, taken twice as its box's second row.
    std::vector<uint8_t> luma(256 * 2), cb(128), cr(128);
    uint8_t* lumaRows[2] = {luma.data(), luma.data() + 256};
    uint8_t* cbRow = cb.data();
    uint8_t* crRow = cr.data();
    MakeJpegColourRows(grey.data(), 256, 1, true, 0, 1, 256, lumaRows, &cbRow, &crRow);
    for (int level = 0; level < 256; ++level)
        EXPECT_EQ(level, luma[size_t(level)]);
    EXPECT_TRUE(std::all_of(cb.begin(), cb.end(), [](uint8_t v) { return v == 128; }));
    EXPECT_TRUE(std::all_of(cr.begin(), cr.end(), [](uint8_t v) { return v == 128; }));

    // Boxes of the primaries and their mixes (RGB), seven boxes a row (fewer
    // than a processor's wide step takes) and sixteen.
    const uint8_t colours[7][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0},
                                   {0, 255, 255}, {255, 0, 255}, {255, 255, 255}};
    for (const int boxes : {7, 16})
    {
        SCOPED_TRACE(testing::Message() << boxes << " boxes");
        const int width = 2 * boxes, padded = (width + 15) & ~15;
        std::vector<uint8_t> pixels;
        for (int x = 0; x < width; ++x)
        {
            const uint8_t* c = colours[(x / 2) % 7];
            pixels.insert(pixels.end(), {c[2], c[1], c[0], 0});
        }
        std::vector<uint8_t> rowLuma(size_t(padded) * 2), rowCb(size_t(padded / 2)), rowCr(size_t(padded / 2));
        uint8_t* rows[2] = {rowLuma.data(), rowLuma.data() + padded};
        uint8_t* cbOut = rowCb.data();
        uint8_t* crOut = rowCr.data();
        MakeJpegColourRows(pixels.data(), width, 1, true, 0, 1, padded, rows, &cbOut, &crOut);
        for (int x = 0; x < boxes; ++x)
        {
            const uint8_t* c = colours[x % 7];
            const double u = std::clamp(128.0 - 0.168736 * c[0] - 0.331264 * c[1] + 0.5 * c[2], 0.0, 255.0);
            const double v = std::clamp(128.0 + 0.5 * c[0] - 0.418688 * c[1] - 0.081312 * c[2], 0.0, 255.0);
            EXPECT_LE(std::abs(rowCb[size_t(x)] - u), 0.55) << "box " << x;
            EXPECT_LE(std::abs(rowCr[size_t(x)] - v), 0.55) << "box " << x;
        }
    }
}

// A picture of the kinds a clip shows: smooth gradients (the sky), flat
// areas with hard edges (sprites) and fine detail.
std::vector<uint8_t> ScenePicture(int width, int height, bool bgrx, std::mt19937& random)
{
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            uint8_t rgb[3] = {uint8_t(60 + 100 * y / height), uint8_t(120 + 80 * y / height), 230};
            if ((x / 23 + y / 17) % 5 == 0)
                rgb[0] = 220, rgb[1] = 40, rgb[2] = 30;
            if (y > height * 3 / 4)
                rgb[0] = uint8_t(40 + random() % 24), rgb[1] = uint8_t(140 + random() % 24), rgb[2] = 50;
            uint8_t* p = &pixels[(size_t(height - 1 - y) * size_t(width) + size_t(x)) * 4];
            p[0] = rgb[bgrx ? 2 : 0];
            p[1] = rgb[1];
            p[2] = rgb[bgrx ? 0 : 2];
            p[3] = uint8_t(random());
        }
    return pixels;
}

// The library's own encoding of the same rows at the same quality, 4:2:0.
std::vector<uint8_t> LibraryEncoding(const std::vector<uint8_t>& pixels, int width, int height, bool bgrx)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 4;
    info.in_color_space = bgrx ? JCS_EXT_BGRX : JCS_EXT_RGBX;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 80, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height)
    {
        JSAMPROW row = const_cast<JSAMPROW>(&pixels[size_t(height - 1 - info.next_scanline) * size_t(width) * 4]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<uint8_t> jpeg(buffer, buffer + size);
    std::free(buffer);
    return jpeg;
}

double Psnr(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    double squares = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
        squares += (double(a[i]) - b[i]) * (double(a[i]) - b[i]);
    return 10.0 * std::log10(255.0 * 255.0 * double(a.size()) / std::max(squares, 1e-9));
}

std::vector<uint8_t> UprightRGB(const std::vector<uint8_t>& pixels, int width, int height, bool bgrx)
{
    std::vector<uint8_t> rgb;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const uint8_t* p = PixelAt(pixels, width, height, x, y);
            rgb.insert(rgb.end(), {p[bgrx ? 2 : 0], p[1], p[bgrx ? 0 : 2]});
        }
    return rgb;
}

TEST(JpegFrameEncoder, AFrameDecodesToThePictureAsWellAsTheLibrarysOwnEncodingOfIt)
{
    // The game's clip and a size of partial blocks on both sides.
    const Size sizes[] = {{568, 320}, {37, 21}};
    std::mt19937 random(5);
    JpegFrameEncoder encoder(80);
    for (const Size& size : sizes)
        for (const bool bgrx : {false, true})
        {
            SCOPED_TRACE(testing::Message() << size.width << " x " << size.height << (bgrx ? " BGRX" : " RGBX"));
            const std::vector<uint8_t> pixels = ScenePicture(size.width, size.height, bgrx, random);
            ASSERT_TRUE(encoder.Encode(pixels.data(), size.width, size.height, bgrx));
            int width = 0, height = 0;
            const std::vector<uint8_t> shown = DecodeJpeg(encoder.Data(), encoder.Size(), width, height);
            ASSERT_EQ(size.width, width);
            ASSERT_EQ(size.height, height);
            const std::vector<uint8_t> library = LibraryEncoding(pixels, size.width, size.height, bgrx);
            const std::vector<uint8_t> libraryShown = DecodeJpeg(library.data(), library.size(), width, height);
            const std::vector<uint8_t> picture = UprightRGB(pixels, size.width, size.height, bgrx);
            // Quality 80 loses far more than the two encodings differ by.
            EXPECT_GE(Psnr(picture, shown), Psnr(picture, libraryShown) - 0.1);
            EXPECT_GE(Psnr(shown, libraryShown), 40.0);
            EXPECT_LE(double(encoder.Size()), 1.02 * double(library.size()));
        }
}

TEST(JpegFrameEncoder, AnEncoderKeptAcrossFramesOfOtherSizesEncodesAsANewOne)
{
    std::mt19937 random(9);
    const std::vector<uint8_t> large = ScenePicture(64, 48, true, random);
    const std::vector<uint8_t> small = ScenePicture(20, 10, false, random);
    JpegFrameEncoder fresh(80);
    ASSERT_TRUE(fresh.Encode(large.data(), 64, 48, true));
    const std::vector<uint8_t> expected(fresh.Data(), fresh.Data() + fresh.Size());

    JpegFrameEncoder kept(80);
    ASSERT_TRUE(kept.Encode(large.data(), 64, 48, true));
    ASSERT_TRUE(kept.Encode(small.data(), 20, 10, false));
    int width = 0, height = 0;
    EXPECT_FALSE(DecodeJpeg(kept.Data(), kept.Size(), width, height).empty());
    EXPECT_EQ(20, width);
    EXPECT_EQ(10, height);
    ASSERT_TRUE(kept.Encode(large.data(), 64, 48, true));
    EXPECT_EQ(expected, std::vector<uint8_t>(kept.Data(), kept.Data() + kept.Size()));
    EXPECT_FALSE(kept.Encode(nullptr, 64, 48, true));
    EXPECT_FALSE(kept.Encode(large.data(), 0, 48, true));
}
} // namespace

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "Runtime/Core/Image/TextureDecompression.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Tests/GfxDevice/DrawState.h"
#include "Tests/GfxDevice/HeadlessGL.h"

namespace
{
// A PVRTC block: the modulation word, then the colour word (A in the low
// half with the mode flag in bit 0, B in the high half), little-endian.
void AppendPvrtcBlock(std::vector<uint8_t>& data, uint32_t modulation, uint32_t colors)
{
    for (uint32_t word : {modulation, colors})
        for (int b = 0; b < 4; ++b)
            data.push_back(uint8_t(word >> (8 * b)));
}

std::vector<uint8_t> UniformPvrtc(int blocks, uint32_t modulation, uint32_t colors)
{
    std::vector<uint8_t> data;
    for (int i = 0; i < blocks; ++i)
        AppendPvrtcBlock(data, modulation, colors);
    return data;
}

std::vector<uint8_t> Decode(int format, int width, int height, const std::vector<uint8_t>& source, int destW,
                            int destH, uint8_t fill = 0xCD)
{
    std::vector<uint8_t> pixels(size_t(destW) * destH * 4, fill);
    EXPECT_TRUE(DecompressTextureImage(format, width, height, source.data(), destW, destH, pixels.data()))
        << "format " << format;
    return pixels;
}

const uint8_t* At(const std::vector<uint8_t>& pixels, int width, int x, int y)
{
    return &pixels[(size_t(y) * width + x) * 4];
}

// Colour A opaque black, colour B opaque white: every pixel is white times
// its modulation weight in eighths, whatever the upscaling does.
const uint32_t kBlackWhite = 0xFFFF8000u;
} // namespace

TEST(TextureDecompression, OnlyPvrtcAndEtc2AreDecodedOtherFormatsWriteNothing)
{
    const std::vector<uint8_t> source(64, 0x3C);
    for (int format : {10, 11, 12, 34, 35, 36, 41, 42, 43, 44, 48, 54, 59, 4, 0, 38})
    {
        std::vector<uint8_t> pixels(8 * 8 * 4, 0xCD);
        EXPECT_FALSE(DecompressTextureImage(format, 4, 4, source.data(), 8, 8, pixels.data())) << format;
        for (uint8_t b : pixels)
            ASSERT_EQ(0xCD, b) << "format " << format;
    }
    // The second entry point ignores the mip level.
    const std::vector<uint8_t> block(8, 0);
    std::vector<uint8_t> a(16 * 4), b(16 * 4);
    EXPECT_TRUE(DecompressTextureImage(45, 4, 4, block.data(), 4, 4, a.data()));
    EXPECT_TRUE(DecompressTextureImage(45, 4, 4, 3, block.data(), 4, 4, b.data()));
    EXPECT_EQ(a, b);
    EXPECT_FALSE(DecompressTextureImage(10, 4, 4, 0, block.data(), 4, 4, b.data()));
}

TEST(TextureDecompression, SolidPvrtcBlocksGiveTheirColour)
{
    struct Case
    {
        const char* name;
        int format, width, height, blocks;
        uint32_t colors;
        uint8_t rgba[4];
    };
    const Case cases[] = {
        // Opaque A: red 5 bits, green 5, blue 4; opaque B: 5, 5, 5.
        {"4 bpp opaque red", 32, 8, 8, 4, (0x8000u | (31u << 10)) << 16 | (0x8000u | (31u << 10)), {255, 0, 0, 255}},
        {"2 bpp opaque green", 30, 16, 8, 4, (0x8000u | (31u << 5)) << 16 | (0x8000u | (31u << 5)), {0, 255, 0, 255}},
        // Opaque blue at 4 bits in A and 5 in B both become 255.
        {"4 bpp opaque blue", 33, 8, 8, 4, (0x8000u | 31u) << 16 | (0x8000u | (15u << 1)), {0, 0, 255, 255}},
        // Translucent: alpha 7 of 3 bits is 14 of 4, so 238; red 15 of 4
        // bits is 255.
        {"4 bpp translucent", 33, 8, 8, 4, (7u << 28 | 15u << 24) << 0 | (7u << 12 | 15u << 8), {255, 0, 0, 238}},
        // The opaque kinds ignore the stored alpha.
        {"4 bpp opaque kind", 32, 8, 8, 4, (7u << 28 | 15u << 24) << 0 | (7u << 12 | 15u << 8), {255, 0, 0, 255}},
        // Four-bit channels widen to five bits first (8 becomes 17), then
        // to eight (140); alpha 3 of 3 bits is 6 of 4, so 102.
        {"2 bpp translucent", 31, 16, 8, 4, (3u << 28 | 8u << 20) | (3u << 12 | 8u << 4), {0, 140, 0, 102}},
    };
    for (const Case& c : cases)
    {
        const std::vector<uint8_t> data = UniformPvrtc(c.blocks, 0x5A5A5A5A, c.colors);
        ASSERT_EQ(ComputeTextureLevelSize(c.width, c.height, c.format), int(data.size())) << c.name;
        const std::vector<uint8_t> pixels = Decode(c.format, c.width, c.height, data, c.width, c.height);
        for (int i = 0; i < c.width * c.height; ++i)
            for (int ch = 0; ch < 4; ++ch)
                ASSERT_EQ(c.rgba[ch], pixels[i * 4 + ch]) << c.name << " pixel " << i << " channel " << ch;
    }
}

TEST(TextureDecompression, PvrtcModulationBlendsTheTwoColours)
{
    // 4 bpp: pixel (x, y) of each block has index (x + y) & 3.
    uint32_t modulation = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            modulation |= uint32_t((x + y) & 3) << (2 * (y * 4 + x));
    struct Case
    {
        const char* name;
        int format;
        uint32_t colors;
        // Per index 0-3: red and alpha.
        int red[4], alpha[4];
    };
    const Case cases[] = {
        // Weights 0, 3, 5, 8 eighths: (255 * w) >> 3.
        {"standard", 33, kBlackWhite, {0, 95, 159, 255}, {255, 255, 255, 255}},
        // Punch-through: 0, 4, 4 with alpha 0, 8.
        {"punch-through", 33, kBlackWhite | 1, {0, 127, 127, 255}, {255, 255, 0, 255}},
        {"punch-through, opaque kind", 32, kBlackWhite | 1, {0, 127, 127, 255}, {255, 255, 255, 255}},
    };
    for (const Case& c : cases)
    {
        const std::vector<uint8_t> pixels = Decode(c.format, 8, 8, UniformPvrtc(4, modulation, c.colors), 8, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
            {
                const int index = (x + y) & 3;
                const uint8_t* p = At(pixels, 8, x, y);
                ASSERT_EQ(c.red[index], p[0]) << c.name << " at " << x << "," << y;
                ASSERT_EQ(c.red[index], p[2]) << c.name << " at " << x << "," << y;
                ASSERT_EQ(c.alpha[index], p[3]) << c.name << " at " << x << "," << y;
            }
    }
}

TEST(TextureDecompression, PvrtcTwoBitModesFillTheMissingPixels)
{
    // Direct mode: one bit a pixel, here set in the even columns.
    uint32_t direct = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; x += 2)
            direct |= 1u << (y * 8 + x);
    // Interpolated modes store every other pixel (x ^ y even), two bits
    // each: 3 (white) on even rows, 0 (black) on odd rows. Bit 0 of the
    // word picks averaging all four neighbours (0) or one axis (1), which
    // bit 20 names (0 horizontal, 1 vertical).
    struct Case
    {
        const char* name;
        uint32_t modulation, colors;
        // Expected weight in eighths at (x, y) of a block.
        int (*weight)(int x, int y);
    };
    const Case cases[] = {
        {"direct", direct, kBlackWhite, [](int x, int y) { return x % 2 == 0 ? 8 : 0; }},
        {"horizontal", 0x00EF00FFu, kBlackWhite | 1, [](int x, int y) { return y % 2 == 0 ? 8 : 0; }},
        {"vertical", 0x00FF00FFu, kBlackWhite | 1, [](int x, int y) { return x % 2 == 0 ? 8 : 0; }},
        {"both axes", 0x00FF00FEu, kBlackWhite | 1,
         [](int x, int y) { return ((x ^ y) & 1) != 0 ? 4 : (y % 2 == 0 ? 8 : 0); }},
    };
    for (const Case& c : cases)
    {
        const std::vector<uint8_t> pixels = Decode(31, 16, 8, UniformPvrtc(4, c.modulation, c.colors), 16, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x)
            {
                const int expected = (255 * c.weight(x % 8, y % 4)) >> 3;
                ASSERT_EQ(expected, At(pixels, 16, x, y)[0]) << c.name << " at " << x << "," << y;
                ASSERT_EQ(255, At(pixels, 16, x, y)[3]) << c.name << " at " << x << "," << y;
            }
    }
}

TEST(TextureDecompression, SmallPvrtcLevelsReadTheMinimumBlockGrid)
{
    // Four different solid blocks: a 4x4 level at 4 bits a pixel upscales
    // from all four, as the top-left of the 8x8 image of the same data.
    std::vector<uint8_t> data;
    const uint32_t colors[4] = {0xFC00FC00u, 0x83E083E0u, 0x801F801Eu, 0xFFFFFFFFu};
    for (uint32_t c : colors)
        AppendPvrtcBlock(data, 0, c);
    ASSERT_EQ(32, ComputeTextureLevelSize(4, 4, 32));
    const std::vector<uint8_t> small = Decode(32, 4, 4, data, 8, 8);
    const std::vector<uint8_t> full = Decode(32, 8, 8, data, 8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
        {
            if (x < 4 && y < 4)
                ASSERT_EQ(0, std::memcmp(At(small, 8, x, y), At(full, 8, x, y), 4)) << x << "," << y;
            else
                ASSERT_EQ(0xCD, At(small, 8, x, y)[0]) << "outside the level at " << x << "," << y;
        }
    // The last block lies outside the level's pixels, yet shapes them.
    std::vector<uint8_t> changed = data;
    changed[28] ^= 0x7F;
    EXPECT_NE(small, Decode(32, 4, 4, changed, 8, 8));
}

TEST(TextureDecompression, Etc2BlocksWriteWholeBlocksInsideTheDestination)
{
    // A zero block: individual mode, base 0, table 0, index 0 gives +2.
    const std::vector<uint8_t> data(32, 0);
    struct Case
    {
        int destW, destH, written;
    };
    for (const Case& c : {Case{8, 8, 64}, Case{5, 5, 25}, Case{4, 8, 32}})
    {
        const std::vector<uint8_t> pixels = Decode(45, 5, 5, data, c.destW, c.destH);
        int written = 0;
        for (size_t i = 0; i < pixels.size(); i += 4)
            if (pixels[i] == 2 && pixels[i + 1] == 2 && pixels[i + 2] == 2 && pixels[i + 3] == 255)
                ++written;
            else
                ASSERT_EQ(0xCD, pixels[i]);
        EXPECT_EQ(c.written, written) << c.destW << "x" << c.destH;
    }
}

TEST(TextureDecompression, Etc2DecodesAsMesaSamplesTheSameBlocks)
{
    HeadlessGL gl(3, 64, 64);
    if (!gl.IsReady())
        GTEST_SKIP() << "no OpenGL ES 3.0 context through EGL";
    GfxDeviceGLES& device = static_cast<GfxDeviceGLES&>(gl.Device());
    SetFullScreenView(device, 64, 64);
    SetOpaqueWithoutDepth(device);
    std::mt19937 random(20261217);
    for (int format : {45, 46, 47})
    {
        ASSERT_TRUE(GetGpuCaps().supportsTextureFormat[format]) << "Mesa samples ETC2 " << format;
        for (int round = 0; round < 4; ++round)
        {
            std::vector<uint8_t> data(size_t(ComputeTextureLevelSize(64, 64, format)));
            for (uint8_t& b : data)
                b = uint8_t(random());
            const TextureID texture = GfxDevice::CreateTextureID();
            device.UploadTexture2D(texture, kTexDim2D, data.data(), int(data.size()), 64, 64, format, 1, 0, 0, 0,
                                   0);
            ASSERT_EQ(GLenum(GL_NO_ERROR), gGL.GetError());
            const std::vector<uint8_t> sampled = DrawTextureFullScreen(device, texture, 64);
            device.DeleteTexture(texture);
            const std::vector<uint8_t> decoded = Decode(format, 64, 64, data, 64, 64);
            ASSERT_EQ(sampled.size(), decoded.size());
            for (int i = 0; i < 64 * 64; ++i)
                for (int c = 0; c < 4; ++c)
                    ASSERT_EQ(int(sampled[i * 4 + c]), int(decoded[i * 4 + c]))
                        << "format " << format << " round " << round << " pixel " << i % 64 << "," << i / 64
                        << " channel " << c << " block bytes at " << ((i / 64 / 4) * 16 + (i % 64) / 4) *
                                                                         (format == 47 ? 16 : 8);
        }
    }
}

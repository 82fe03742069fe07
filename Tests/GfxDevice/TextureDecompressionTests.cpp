#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Core/Image/TextureDecompression.h"

namespace
{
struct SolidBlockCase
{
    const char* name;
    int format;
    std::vector<uint8_t> block;
    uint8_t rgba[4];
};

// One block of each format whose every pixel is the same colour.
const SolidBlockCase kSolidBlocks[] = {
    // Pure red 5-6-5 in both endpoints, every index 0.
    {"DXT1", 10, {0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0}, {255, 0, 0, 255}},
    // Explicit alpha 8 (0x88) everywhere over pure green.
    {"DXT3", 11, {0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0xE0, 0x07, 0xE0, 0x07, 0, 0, 0, 0},
     {0, 255, 0, 136}},
    // Alpha endpoint 0x80 with every index 0, over pure blue: the decoder
    // yields R, G, B, A in that order.
    {"DXT5", 12, {0x80, 0x40, 0, 0, 0, 0, 0, 0, 0x1F, 0x00, 0x1F, 0x00, 0, 0, 0, 0}, {0, 0, 255, 128}},
    // Individual mode, both halves (0xA, 0x5, 0x0) * 17, table 0, every
    // pixel +2.
    {"ETC1", 34, {0xAA, 0x55, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, {172, 87, 2, 255}},
    // Colour 0 of method 0 is the 5-5-5 value white; every index 0.
    {"ATC RGB", 35, {0xFF, 0x7F, 0x00, 0x00, 0, 0, 0, 0}, {255, 255, 255, 255}},
    {"ATC RGBA", 36, {0x40, 0x40, 0, 0, 0, 0, 0, 0, 0xFF, 0x7F, 0x00, 0x00, 0, 0, 0, 0}, {255, 255, 255, 64}},
};
} // namespace

TEST(TextureDecompression, SolidBlocksDecodeToTheirColourInRGBAOrder)
{
    for (const SolidBlockCase& c : kSolidBlocks)
    {
        std::vector<uint8_t> pixels(4 * 4 * 4, 0);
        ASSERT_TRUE(DecompressTextureImage(c.format, 4, 4, c.block.data(), 4, 4, pixels.data())) << c.name;
        for (int i = 0; i < 16; ++i)
            for (int ch = 0; ch < 4; ++ch)
                ASSERT_EQ(c.rgba[ch], pixels[i * 4 + ch]) << c.name << " pixel " << i << " channel " << ch;
    }
}

TEST(TextureDecompression, PvrtcBlocksOfOneColourDecodeToThatColourEverywhere)
{
    // Four bits a pixel, 8x8: four blocks, each opaque with colours A and B
    // both 5-bit red 31 (A's blue has 4 bits), so any modulation and the
    // bilinear upscale give pure red.
    const uint32_t colors = (0x8000u | (31u << 10)) << 16 | (0x8000u | (31u << 10));
    std::vector<uint8_t> data;
    for (int block = 0; block < 4; ++block)
    {
        const uint32_t words[2] = {0x1B1B1B1Bu, colors};
        for (uint32_t word : words)
            for (int b = 0; b < 4; ++b)
                data.push_back(uint8_t(word >> (8 * b)));
    }
    ASSERT_EQ(ComputeTextureLevelSize(8, 8, 33), int(data.size()));
    std::vector<uint8_t> pixels(8 * 8 * 4, 0);
    ASSERT_TRUE(DecompressTextureImage(33, 8, 8, data.data(), 8, 8, pixels.data()));
    for (int i = 0; i < 64; ++i)
    {
        ASSERT_EQ(255, pixels[i * 4 + 0]) << "pixel " << i;
        ASSERT_EQ(0, pixels[i * 4 + 1]) << "pixel " << i;
        ASSERT_EQ(0, pixels[i * 4 + 2]) << "pixel " << i;
        ASSERT_EQ(255, pixels[i * 4 + 3]) << "pixel " << i;
    }
}

TEST(TextureDecompression, LevelSizesAndRefusals)
{
    struct Case
    {
        int width, height, format, bytes;
    };
    const Case cases[] = {
        {2, 2, 12, 16},  {5, 4, 10, 16},  {1, 1, 34, 8},   {4, 4, 36, 16}, {4, 4, 30, 32},
        {16, 8, 31, 32}, {4, 4, 32, 32},  {16, 16, 33, 128}, {3, 3, 4, 36}, {2, 2, 7, 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.bytes, ComputeTextureLevelSize(c.width, c.height, c.format))
            << c.width << "x" << c.height << " format " << c.format;

    std::vector<uint8_t> block(16, 0), pixels(4 * 4 * 4);
    EXPECT_FALSE(DecompressTextureImage(48, 4, 4, block.data(), 4, 4, pixels.data())) << "no ASTC decoder";
    EXPECT_FALSE(DecompressTextureImage(12, 5, 5, block.data(), 4, 4, pixels.data())) << "padding too small";
    EXPECT_FALSE(DecompressTextureImage(4, 4, 4, block.data(), 4, 4, pixels.data())) << "not compressed";
}

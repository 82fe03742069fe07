// The clip's half-size picture: every pixel is the rounded mean of its 2x2
// box of the screen, whatever the frame's size and however its rows are
// handed over in bands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "Platform/RecordingKit/FrameHalving.h"

namespace
{
struct HalvingCase
{
    int width, height, bandRows;
};

TEST(FrameHalving, EachClipPixelIsTheRoundedMeanOfItsBoxAtEverySizeAndBand)
{
    // Widths around the four- and eight-pixel groups the halving takes at
    // once, odd sides (the last column or row taken twice), bands of two rows
    // and of more rows than the frame has, and the game's own window.
    const HalvingCase cases[] = {{1, 1, 32}, {2, 2, 2},  {3, 5, 2},   {7, 3, 32},   {8, 2, 2},      {9, 9, 4},
                                 {15, 6, 6}, {17, 33, 8}, {33, 17, 32}, {41, 7, 4}, {1136, 640, 32}};
    std::mt19937 random(7);
    for (const HalvingCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", bands of " << c.bandRows);
        std::vector<uint8_t> frame(size_t(c.width) * size_t(c.height) * 4);
        for (uint8_t& v : frame)
            v = uint8_t(random());
        // The extremes, where a sum in too few bits would wrap.
        std::fill(frame.begin(), frame.begin() + std::min<size_t>(frame.size(), 64), uint8_t(255));
        const int outWidth = std::max(1, c.width / 2), outHeight = std::max(1, c.height / 2);
        std::vector<uint8_t> rgba(size_t(outWidth) * size_t(outHeight) * 4, 0);
        for (int first = 0; first < c.height; first += c.bandRows)
        {
            const int count = std::min(c.bandRows, c.height - first);
            // Only the band is readable: the halving must not look outside it.
            const std::vector<uint8_t> band(frame.begin() + ptrdiff_t(first) * c.width * 4,
                                            frame.begin() + ptrdiff_t(first + count) * c.width * 4);
            HalveBand(band.data(), first, count, c.width, c.height, rgba.data(), outWidth, outHeight);
        }
        int wrong = 0;
        for (int y = 0; y < outHeight; ++y)
            for (int x = 0; x < outWidth; ++x)
                for (int ch = 0; ch < 4; ++ch)
                {
                    unsigned sum = 0;
                    for (int dy = 0; dy < 2; ++dy)
                        for (int dx = 0; dx < 2; ++dx)
                        {
                            const int sx = std::min(c.width - 1, 2 * x + dx);
                            const int sy = std::min(c.height - 1, 2 * y + dy);
                            sum += frame[(size_t(sy) * c.width + sx) * 4 + ch];
                        }
                    // Rows stay bottom first, as the encoder takes them.
                    const uint8_t got = rgba[(size_t(y) * outWidth + x) * 4 + ch];
                    if (got != uint8_t((sum + 2) / 4) && ++wrong <= 5)
                        ADD_FAILURE() << "pixel " << x << "," << y << " channel " << ch << ": " << int(got)
                                      << " instead of " << (sum + 2) / 4;
                }
        EXPECT_EQ(0, wrong);
    }
}
} // namespace

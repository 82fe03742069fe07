#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Tests/GfxDevice/HeadlessGL.h"

namespace
{
// Odd sides: the last column and row have no partner and are left out.
constexpr int kPictureWidth = 37, kPictureHeight = 23;

// Every pixel its own colour, so that a shifted, flipped or mirrored row or
// column, or a sample off the corner of its 2 x 2 block, shows.
void PictureColour(int x, int y, uint8_t rgba[4])
{
    rgba[0] = uint8_t((x * 53 + y * 7) & 255);
    rgba[1] = uint8_t((y * 97 + x * x) & 255);
    rgba[2] = uint8_t(((x ^ y) * 37) & 255);
    rgba[3] = uint8_t((x % 3 == 0) ? 255 : 128 + y);
}

// Draws the picture into the current target, a pixel a scissored clear.
void DrawPicture()
{
    gGL.Enable(GL_SCISSOR_TEST);
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x)
        {
            uint8_t c[4];
            PictureColour(x, y, c);
            gGL.Scissor(x, y, 1, 1);
            gGL.ClearColor(c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f);
            gGL.Clear(GL_COLOR_BUFFER_BIT);
        }
    gGL.Disable(GL_SCISSOR_TEST);
}

// What the device must give back, within rounding: the 2 x 2 mean of the
// pixels it actually holds.
void ExpectHalvedPicture(GfxDevice& device)
{
    const std::vector<uint8_t> full = ReadScreen(device, kPictureWidth, kPictureHeight);
    const int halfWidth = kPictureWidth / 2, halfHeight = kPictureHeight / 2;
    std::vector<uint8_t> halved(size_t(halfWidth) * halfHeight * 4, 7);
    ASSERT_TRUE(device.ReadPixelsHalvedRGBA(kPictureWidth, kPictureHeight, halved.data()));
    for (int y = 0; y < halfHeight; ++y)
        for (int x = 0; x < halfWidth; ++x)
            for (int c = 0; c < 4; ++c)
            {
                int sum = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        sum +=
                            full[(size_t(2 * y + dy) * kPictureWidth + size_t(2 * x + dx)) * 4 + size_t(c)];
                const int got = halved[(size_t(y) * halfWidth + size_t(x)) * 4 + size_t(c)];
                ASSERT_LE(std::abs(got * 4 - sum), 4) << "pixel " << x << "," << y << " channel " << c;
            }
    EXPECT_EQ(GLenum(GL_NO_ERROR), gGL.GetError());
}

struct ReadBindings
{
    GLint read = 0, draw = 0, scissorOn = 0, box[4] = {};
    static ReadBindings Now()
    {
        ReadBindings b;
        gGL.GetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &b.read);
        gGL.GetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &b.draw);
        gGL.GetIntegerv(GL_SCISSOR_TEST, &b.scissorOn);
        gGL.GetIntegerv(GL_SCISSOR_BOX, b.box);
        return b;
    }
};

void ExpectSameBindings(const ReadBindings& before, const ReadBindings& after)
{
    EXPECT_EQ(before.read, after.read);
    EXPECT_EQ(before.draw, after.draw);
    EXPECT_EQ(before.scissorOn, after.scissorOn);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(before.box[i], after.box[i]);
}
} // namespace

// The screen and an offscreen target of the ES 3.0 device come back halved on
// the device, with a scissor on (the blit must not be clipped by it) and the
// device's bindings as they were.
TEST(HalvedReadES30, TheScreenAndATargetReadBackAsTheMeanOfEachTwoByTwoBlock)
{
    HeadlessGL gl(3, kPictureWidth, kPictureHeight);
    ASSERT_TRUE(gl.IsReady());
    GfxDevice& device = gl.Device();
    for (const bool offscreen : {false, true})
    {
        SCOPED_TRACE(offscreen ? "render texture" : "screen");
        RenderSurfaceHandle color;
        if (offscreen)
        {
            color = device.CreateColorSurface(GfxDevice::CreateTextureID(), kPictureWidth, kPictureHeight, 1,
                                              0, kTexDim2D, kRTFormatARGB32, 0);
            device.SetRenderTargets(1, &color, RenderSurfaceHandle(), 0, 0);
        }
        DrawPicture();
        gGL.Enable(GL_SCISSOR_TEST);
        gGL.Scissor(3, 4, 5, 6);
        const ReadBindings before = ReadBindings::Now();
        ExpectHalvedPicture(device);
        ExpectSameBindings(before, ReadBindings::Now());
        gGL.Disable(GL_SCISSOR_TEST);
        if (offscreen)
        {
            RenderSurfaceHandle screen = device.GetBackBufferColorSurface();
            device.SetRenderTargets(1, &screen, device.GetBackBufferDepthSurface(), 0, 0);
            device.DestroySurface(color);
        }
    }
}

// Where the device cannot halve (no scaled blit on ES 2.0; a multisampled
// target cannot be scaled), the read says so and writes nothing, so that the
// caller reads the full size instead.
TEST(HalvedReadES30, ADeviceThatCannotHalveReadsNothing)
{
    for (const int api : {2, 3})
    {
        SCOPED_TRACE(api == 2 ? "ES 2.0" : "ES 3.0, multisampled target");
        HeadlessGL gl(api, kPictureWidth, kPictureHeight);
        ASSERT_TRUE(gl.IsReady());
        GfxDevice& device = gl.Device();
        RenderSurfaceHandle color;
        if (api == 3)
        {
            color = device.CreateColorSurface(GfxDevice::CreateTextureID(), kPictureWidth, kPictureHeight, 4,
                                              0, kTexDim2D, kRTFormatARGB32, 0);
            device.SetRenderTargets(1, &color, RenderSurfaceHandle(), 0, 0);
        }
        DrawPicture();
        const ReadBindings before = api == 3 ? ReadBindings::Now() : ReadBindings();
        std::vector<uint8_t> halved(size_t(kPictureWidth / 2) * (kPictureHeight / 2) * 4, 7);
        EXPECT_FALSE(device.ReadPixelsHalvedRGBA(kPictureWidth, kPictureHeight, halved.data()));
        EXPECT_EQ(std::vector<uint8_t>(halved.size(), 7), halved);
        if (api == 3)
        {
            ExpectSameBindings(before, ReadBindings::Now());
            EXPECT_EQ(GLenum(GL_NO_ERROR), gGL.GetError());
            RenderSurfaceHandle screen = device.GetBackBufferColorSurface();
            device.SetRenderTargets(1, &screen, device.GetBackBufferDepthSurface(), 0, 0);
            device.DestroySurface(color);
        }
    }
}

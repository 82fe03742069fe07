/*
 * Exercises render targets of the ES 2.0 device on a 32x32 headless context: format support,
 * switching, mipmaps, destruction, incomplete framebuffers, readback and cube faces. Setting
 * targets only records them, and the next clear or read binds the framebuffer, so the tests clear
 * wherever they need a switch to take effect. Results are judged by pixels read back, by recorded
 * GL calls, by device counters and by captured log messages. Surfaces are made and destroyed
 * within a test, while the context belongs to the fixture.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Tests/GfxDevice/GLCallRecorder.h"
#include "Tests/GfxDevice/HeadlessGL.h"
#include "Tests/Support/EngineLogCapture.h"

namespace
{
// Gives each test its own context and device, so surfaces, counters and cached framebuffers do not
// carry over from one test to the next.
class RenderSurfacesES20 : public testing::Test
{
protected:
    void SetUp() override
    {
        m_GL = std::make_unique<HeadlessGL>(2, 32, 32);
        // A fatal failure in SetUp makes the framework skip the test body, so the tests can use
        // the device without checking it again.
        ASSERT_TRUE(m_GL->IsReady());
    }
    GfxDeviceGLES20& Device() { return static_cast<GfxDeviceGLES20&>(m_GL->Device()); }

    // Each call takes a new texture ID, and the caller has to destroy the surface.
    RenderSurfaceHandle NewColor(int size, int format = kRTFormatARGB32, unsigned flags = 0)
    {
        return Device().CreateColorSurface(GfxDevice::CreateTextureID(), size, size, 1, 0, kTexDim2D, format,
                                           flags);
    }
    // Leaving out the depth argument passes an invalid handle, meaning a target without depth.
    // Nothing is bound yet; see ClearTo.
    void Target(RenderSurfaceHandle color, RenderSurfaceHandle depth = RenderSurfaceHandle())
    {
        Device().SetRenderTargets(1, &color, depth, 0, -1);
    }
    // Besides filling the target, this is how the tests force recorded targets to be applied.
    void ClearTo(float r, float g, float b, float a)
    {
        const float color[4] = {r, g, b, a};
        Device().Clear(kGfxClearAll, color, 1.0f, 0);
    }
    std::vector<uint8_t> Read(int x, int y, int w, int h)
    {
        std::vector<uint8_t> pixels(size_t(w) * h * 4);
        // EXPECT rather than ASSERT, since a function that returns a value cannot use the fatal
        // form. After a failed read the caller still gets a buffer of the right size.
        EXPECT_TRUE(Device().ReadPixelsRGBA(x, y, w, h, pixels.data()));
        return pixels;
    }

    std::unique_ptr<HeadlessGL> m_GL;
};

// True when each extension named is present; the names left null are not asked for.
bool Listed(const char* a, const char* b = nullptr, const char* c = nullptr)
{
    return QueryExtension(a) && (b == nullptr || QueryExtension(b)) && (c == nullptr || QueryExtension(c));
}

void ExpectEveryPixel(const std::vector<uint8_t>& pixels, const std::vector<int>& rgba)
{
    for (size_t i = 0; i < pixels.size(); i += 4)
        for (int c = 0; c < 4; ++c)
            ASSERT_NEAR(rgba[c], pixels[i + c], 1) << "pixel " << i / 4 << " channel " << c;
}
} // namespace

TEST_F(RenderSurfacesES20, FormatProbeAcceptsExactlyTheFormatsWhoseExtensionsArePresent)
{
    struct Row
    {
        int format;
        bool expected;
    };
    // Mesa lists the float extensions but renders into no unsized RGBA
    // float texture, while its R and RG float textures are complete: the
    // probe says so, and this row shows it if the driver changes.
    const bool unsizedRGBAFloatRenders = false;
    const bool rg = Listed("GL_EXT_texture_rg");
    const bool floats = Listed("GL_OES_texture_float", "GL_EXT_color_buffer_float");
    const bool halves = Listed("GL_OES_texture_half_float", "GL_EXT_color_buffer_half_float");
    // One- and two-channel float formats need two things at once. With half floats present but no
    // red-green textures, for example, the four-channel half format is expected and the other two
    // are not.
    const Row rows[] = {
        {kRTFormatARGB32, true},         {kRTFormatRGB565, true},          {kRTFormatARGB4444, true},
        {kRTFormatARGB1555, true},       {kRTFormatR8, rg},                {kRTFormatARGBFloat, floats && unsizedRGBAFloatRenders},
        {kRTFormatRFloat, floats && rg}, {kRTFormatRGFloat, floats && rg}, {kRTFormatARGBHalf, halves},
        {kRTFormatRHalf, halves && rg},  {kRTFormatRGHalf, halves && rg},
        {kRTFormatDepth, Listed("GL_OES_depth_texture") || Listed("GL_GOOGLE_depth_texture")},
        {kRTFormatShadowMap, Listed("GL_EXT_shadow_samplers")},
    };
    for (const Row& row : rows)
    {
        std::printf("render texture format %2d: %s\n", row.format,
                    GetGpuCaps().supportsRenderTextureFormat[row.format] ? "supported" : "not supported");
        // Not fatal, so one wrong format does not hide the rows after it.
        EXPECT_EQ(row.expected, GetGpuCaps().supportsRenderTextureFormat[row.format]) << "format " << row.format;
    }
    // The probes leave the host's framebuffer bound.
    GLint bound = 0;
    // The host's framebuffer need not be number 0, so the binding is compared with the one the
    // context reports.
    gGL.GetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(GLint(m_GL->Context().GetSystemFramebuffer()), bound);
}

TEST_F(RenderSurfacesES20, RenderTextureClearedToAColourReadsBackAsThatColour)
{
    RenderSurfaceHandle color = NewColor(8);
    RenderSurfaceHandle depth = Device().CreateDepthSurface(0, 8, 8, 1, kTexDim2D, 2, 0);
    ASSERT_TRUE(color.IsValid() && depth.IsValid());
    Target(color, depth);
    Device().SetViewport(0, 0, 8, 8);
    ClearTo(0.0f, 1.0f, 0.5f, 1.0f);
    ExpectEveryPixel(Read(0, 0, 8, 8), {0, 255, 128, 255});
    EXPECT_EQ(GLenum(GL_NO_ERROR), gGL.GetError());

    // Back on the screen, which keeps its own contents.
    Target(Device().GetBackBufferColorSurface(), Device().GetBackBufferDepthSurface());
    // Red must reach the screen only; the two reads that follow tell the surfaces apart.
    ClearTo(1.0f, 0.0f, 0.0f, 1.0f);
    ExpectEveryPixel(Read(0, 0, 8, 8), {255, 0, 0, 255});
    Target(color, depth);
    // No clear comes between setting the target and this read, so reading too has to apply the
    // recorded targets. Otherwise the red of the screen would come back.
    ExpectEveryPixel(Read(0, 0, 8, 8), {0, 255, 128, 255});
    Device().DestroySurface(color);
    Device().DestroySurface(depth);
    // Destroying a surface also resets the caller's handle.
    EXPECT_FALSE(color.IsValid());
}

TEST_F(RenderSurfacesES20, SettingTheSameTargetsAgainSwitchesNothing)
{
    RenderSurfaceHandle color = NewColor(8);
    Target(color);
    // Applies the first set, so that the counter and the recorder below start from a settled
    // state.
    ClearTo(0, 0, 0, 1);
    ASSERT_TRUE(Device().AreRenderTargetsApplied());
    const int switches = Device().GetFrameStats().GetDrawStats().renderTargetChanges;
    GLCallRecorder recorder;
    Target(color);
    EXPECT_TRUE(Device().AreRenderTargetsApplied());
    EXPECT_EQ(switches, Device().GetFrameStats().GetDrawStats().renderTargetChanges);
    EXPECT_EQ(0u, recorder.Calls().size()) << recorder.Text();

    // A new set only records itself; the framebuffer is bound when drawn.
    RenderSurfaceHandle other = NewColor(8);
    // Drops the calls made while creating the second surface, leaving only those of setting the
    // target.
    recorder.Clear();
    Target(other);
    EXPECT_FALSE(Device().AreRenderTargetsApplied());
    EXPECT_EQ(0, recorder.Count("glBindFramebuffer"));
    ClearTo(0, 0, 0, 1);
    EXPECT_TRUE(Device().AreRenderTargetsApplied());
    // Back to the first set: its framebuffer is made already, one bind.
    Target(color);
    // Cleared after the target is set, so the counts below belong to the moment the set is
    // applied.
    recorder.Clear();
    ClearTo(0, 0, 0, 1);
    EXPECT_EQ(1, recorder.Count("glBindFramebuffer")) << recorder.Text();
    // No new framebuffer for a set seen before: framebuffers are kept per set of targets and found
    // again.
    EXPECT_EQ(0, recorder.Count("glGenFramebuffers"));
    Device().DestroySurface(color);
    Device().DestroySurface(other);
}

TEST_F(RenderSurfacesES20, MipmapsAreGeneratedWhenTheNextTargetIsApplied)
{
    RenderSurfaceHandle color = NewColor(8, kRTFormatARGB32, 2 | 128);
    Target(color);
    GLCallRecorder recorder;
    // Two clears into the same surface must generate nothing, as rendering to it may still go on.
    ClearTo(1, 1, 1, 1);
    ClearTo(1, 1, 1, 1);
    EXPECT_EQ(0, recorder.Count("glGenerateMipmap"));
    Target(Device().GetBackBufferColorSurface(), Device().GetBackBufferDepthSurface());
    EXPECT_EQ(0, recorder.Count("glGenerateMipmap"));
    // The clear applies the back buffer, which ends rendering to the texture. Its mipmaps are made
    // at that point, once for both earlier clears.
    ClearTo(0, 0, 0, 1);
    EXPECT_EQ(1, recorder.Count("glGenerateMipmap"));
    Device().DestroySurface(color);
}

TEST_F(RenderSurfacesES20, DestroyingTheActiveTargetWarnsAndDrawsGoToTheScreen)
{
    RenderSurfaceHandle color = NewColor(8);
    RenderSurfaceHandle other = NewColor(8);
    const RenderSurfaceHandle both[2] = {color, other};
    Device().SetRenderTargets(1, &both[0], RenderSurfaceHandle(), 0, -1);
    ClearTo(0, 0, 0, 1);
    // Already counts the framebuffer made for the first surface alone.
    const size_t before = Device().GetFramebufferCount();
    // A second set with the same surface has its own framebuffer.
    Device().SetRenderTargets(2, both, RenderSurfaceHandle(), 0, -1);
    ClearTo(0, 0, 0, 1);
    EXPECT_EQ(before + 1, Device().GetFramebufferCount());

    // Starts just before the destruction, so the count covers only what is logged from here on.
    EngineLogCapture log;
    Device().DestroySurface(color);
    EXPECT_EQ(1, log.Count("RenderTexture warning: Destroying active render texture. Switching to main context."));
    // Both framebuffers that use the surface have to go: before + 1, less 2, is before - 1.
    EXPECT_EQ(before - 1, Device().GetFramebufferCount());
    // No target is set after the destruction, so this clear shows where the device draws by
    // itself.
    ClearTo(0, 0, 1, 1);
    GLint bound = 0;
    gGL.GetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(GLint(m_GL->Context().GetSystemFramebuffer()), bound);
    ExpectEveryPixel(Read(0, 0, 4, 4), {0, 0, 255, 255});
    Device().DestroySurface(other);
}

TEST_F(RenderSurfacesES20, IncompleteFramebufferIsLogged)
{
    // A colour renderbuffer of a format that has no renderbuffer storage.
    RenderSurfaceHandle color = Device().CreateColorSurface(0, 8, 8, 1, 0, kTexDim2D, kRTFormatARGB4444, 0);
    // Creation succeeds even so; the problem only comes to light when the clear applies the target
    // and the framebuffer is checked.
    ASSERT_TRUE(color.IsValid());
    EngineLogCapture log;
    ExpectedGLErrors expected;
    Target(color);
    ClearTo(0, 0, 0, 1);
    EXPECT_EQ(1, log.Count("Framebuffer is not complete: ")) << "entries: " << log.EntryCount();
    Target(Device().GetBackBufferColorSurface(), Device().GetBackBufferDepthSurface());
    Device().DestroySurface(color);
}

TEST_F(RenderSurfacesES20, ReadbackToImageConvertsAndClipsToTheImage)
{
    RenderSurfaceHandle color = NewColor(8);
    Target(color);
    Device().SetViewport(0, 0, 8, 8);
    ClearTo(1.0f, 0.5f, 0.0f, 1.0f);

    struct Case
    {
        int format;
        int bytesPerPixel;
        // Whether the readback is expected to accept the format.
        bool read;
        // Expected bytes of one pixel in memory order; empty for a format that is refused.
        std::vector<uint8_t> pixel;
    };
    // For the 16-bit format, red 31 << 11 is 0xF800 and green 32 << 5 is 0x0400. Together they
    // make 0xFC00, stored low byte first as 00 FC.
    const Case cases[] = {
        {4, 4, true, {255, 128, 0, 255}},      // RGBA 32
        {3, 3, true, {255, 128, 0}},           // RGB 24
        {5, 4, true, {255, 255, 128, 0}},      // ARGB 32
        {1, 1, true, {255}},                   // alpha 8
        {7, 2, true, {0x00, 0xFC}},            // 5-6-5: red 31, green 32 (0xFC00 | 0x0400)
        {2, 2, false, {}},                     // 4-4-4-4 is not read
    };
    for (const Case& c : cases)
    {
        // A 6x6 image: the 8x8 read at (3, 2) keeps only what lands inside.
        std::vector<uint8_t> pixels(6 * 6 * c.bytesPerPixel + 16, 0xEE);
        // The buffer is 16 bytes longer than the image and filled with 0xEE, so a byte that was
        // not written can be told apart, both inside the image and behind it.
        ImageReference image;
        image.width = image.height = 6;
        image.rowBytes = 6 * c.bytesPerPixel;
        image.format = c.format;
        image.data = pixels.data();
        // Placed at (3, 2), the read covers columns 3 to 5 and rows 2 to 5, so 12 of its 64 pixels
        // are kept.
        EXPECT_EQ(c.read, Device().ReadbackToImage(image, 0, 0, 8, 8, 3, 2)) << "format " << c.format;
        // Checked before the skip below, so a refused format must leave the bytes behind the image
        // alone too.
        for (int i = 6 * 6 * c.bytesPerPixel; i < int(pixels.size()); ++i)
            ASSERT_EQ(0xEE, pixels[i]) << "format " << c.format << " wrote past the image";
        // A refused format has an empty pixel vector, which the loops below would index.
        if (!c.read)
            continue;
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x)
            {
                const uint8_t* p = pixels.data() + y * image.rowBytes + x * c.bytesPerPixel;
                // Lower bounds are enough: the 8x8 block reaches past the right and last edges of
                // the 6x6 image.
                const bool inside = x >= 3 && y >= 2;
                for (int b = 0; b < c.bytesPerPixel; ++b)
                {
                    // Only copied pixels of the 16-bit format get a tolerance. Everything outside
                    // the block must still be exactly 0xEE, in each format.
                    if (inside && c.format == 7)
                        ASSERT_NEAR(c.pixel[b], p[b], 4) << "format 7 pixel " << x << "," << y;
                    else
                        ASSERT_EQ(inside ? c.pixel[b] : 0xEE, p[b])
                            << "format " << c.format << " pixel " << x << "," << y << " byte " << b;
                }
            }
    }
    // Another target is set before the surface is destroyed, so it is no longer the one chosen for
    // drawing.
    Target(Device().GetBackBufferColorSurface(), Device().GetBackBufferDepthSurface());
    Device().DestroySurface(color);
}

TEST_F(RenderSurfacesES20, CubeSurfaceWithFaceMinusOneIsAttachedAndRenders)
{
    const TextureID cube = GfxDevice::CreateTextureID();
    RenderSurfaceHandle color = Device().CreateColorSurface(cube, 4, 4, 1, 0, kTexDimCUBE, kRTFormatARGB32, 0);
    ASSERT_TRUE(color.IsValid());
    // Starts after the surface was created, so the count below covers only setting, clearing and
    // reading.
    GLCallRecorder recorder;
    Device().SetRenderTargets(1, &color, RenderSurfaceHandle(), 0, -1);
    ClearTo(1, 0, 0, 1);
    ExpectEveryPixel(Read(0, 0, 4, 4), {255, 0, 0, 255});
    // One colour surface and no depth make a single attachment, and the read after the clear uses
    // the same framebuffer without attaching again.
    EXPECT_EQ(1, recorder.Count("glFramebufferTexture2D"));
    Target(Device().GetBackBufferColorSurface(), Device().GetBackBufferDepthSurface());
    Device().DestroySurface(color);
}

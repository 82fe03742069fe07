/*
 * Drives the ES 3.0 device on a headless 32x32 context and checks creating, binding, clearing,
 * discarding, reading and grabbing render surfaces, partly by the pixels that come back and partly
 * by the GL calls that were made. Tests make surfaces through the device, bind them through the
 * fixture's helpers and then read the bound framebuffer. A call recorder is created after the
 * preparing calls, so its counts start from that point. A bound surface is normally left for the
 * screen before it is destroyed; one test destroys it while bound to check the fallback.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES30/GfxDeviceGLES30.h"
#include "Tests/GfxDevice/GLCallRecorder.h"
#include "Tests/GfxDevice/HeadlessGL.h"
#include "Tests/Support/EngineLogCapture.h"

namespace
{
// The device is looked up through m_GL on each use, so a test may replace the context half way, as
// the grab test does per case. Surface handles made on the old context must not be used after
// that.
class RenderSurfacesES30 : public testing::Test
{
protected:
    void SetUp() override
    {
        m_GL = std::make_unique<HeadlessGL>(3, 32, 32);
        // A fatal failure here keeps googletest from running the test body, so the tests can use
        // the device without checking again.
        ASSERT_TRUE(m_GL->IsReady());
    }
    // The cast is unchecked and holds because SetUp asks for a version 3 context.
    GfxDeviceGLES30& Device() { return static_cast<GfxDeviceGLES30&>(m_GL->Device()); }
    RenderSurfaceHandle NewColor(int size, int format = kRTFormatARGB32)
    {
        // Each call takes a new texture ID, so two surfaces in one test never share a texture.
        return Device().CreateColorSurface(GfxDevice::CreateTextureID(), size, size, 1, 0, kTexDim2D, format, 0);
    }
    void Target(RenderSurfaceHandle color, RenderSurfaceHandle depth = RenderSurfaceHandle())
    {
        // With the default handle there is no depth attachment. The last argument is the cube
        // face, 0 here; the cube test passes its own.
        Device().SetRenderTargets(1, &color, depth, 0, 0);
    }
    // The back buffer handles are fetched on every call, so a screen that was replaced during a
    // test is the one that gets bound.
    void ToScreen() { Target(Device().GetBackBufferColorSurface(), Device().GetBackBufferDepthSurface()); }
    void ClearTo(float r, float g, float b, float a)
    {
        const float color[4] = {r, g, b, a};
        // Depth goes to 1 along with the colour. A test that needs another depth has to write it
        // afterwards.
        Device().Clear(kGfxClearAll, color, 1.0f, 0);
    }

    std::unique_ptr<HeadlessGL> m_GL;
};

GLint BoundFramebuffer()
{
    GLint bound = 0;
    // In ES 3.0 this query answers for the draw binding alone; the grab test asks for the read
    // binding separately.
    gGL.GetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    return bound;
}
} // namespace

TEST_F(RenderSurfacesES30, RGBA8RenderTextureClearedToAColourReadsBackAsThatColour)
{
    RenderSurfaceHandle color = NewColor(64);
    // Texture ID 0 gives a depth surface without a texture, backed by a renderbuffer.
    RenderSurfaceHandle depth = Device().CreateDepthSurface(0, 64, 64, 1, kTexDim2D, 2, 0);
    Target(color, depth);
    Device().SetViewport(0, 0, 64, 64);
    ClearTo(0.25f, 0.5f, 1.0f, 1.0f);
    std::vector<uint8_t> pixels(64 * 64 * 4);
    ASSERT_TRUE(Device().ReadPixelsRGBA(0, 0, 64, 64, pixels.data()));
    for (size_t i = 0; i < pixels.size(); i += 4)
    {
        // 0.25 * 255 is 63.75 and 0.5 * 255 is 127.5, so these two channels depend on rounding and
        // get a tolerance of 1. Blue and alpha are cleared to 1.0, which is exactly 255.
        ASSERT_NEAR(64, pixels[i], 1) << "pixel " << i / 4;
        ASSERT_NEAR(128, pixels[i + 1], 1) << "pixel " << i / 4;
        ASSERT_EQ(255, pixels[i + 2]) << "pixel " << i / 4;
        ASSERT_EQ(255, pixels[i + 3]) << "pixel " << i / 4;
    }
    EXPECT_EQ(GLenum(GL_NO_ERROR), gGL.GetError());
    ToScreen();
    // The expected name comes from the context because the screen of a headless context need not
    // be framebuffer 0.
    EXPECT_EQ(GLint(m_GL->Context().GetSystemFramebuffer()), BoundFramebuffer());
    Device().DestroySurface(color);
    Device().DestroySurface(depth);
}

TEST_F(RenderSurfacesES30, ReadingAFloatTargetFailsWithTheScreenshotMessage)
{
    RenderSurfaceHandle color = NewColor(8, kRTFormatARGBHalf);
    // Capturing starts after the surface is made, so the count below covers binding and reading.
    EngineLogCapture log;
    Target(color);
    // 0xAB marks bytes that nobody has written; a failed read must leave them alone.
    std::vector<uint8_t> pixels(8 * 8 * 4, 0xAB);
    EXPECT_FALSE(Device().ReadPixelsRGBA(0, 0, 8, 8, pixels.data()));
    // Counted before the second read below, so exactly one message belongs to the first one.
    EXPECT_EQ(1, log.Count("Active FBO is not compatible with screenshots"));
    EXPECT_EQ(0xAB, pixels[0]);
    ImageReference image;
    image.width = image.height = 8;
    image.rowBytes = 32;
    image.format = 4;
    // The image uses the same marked bytes, 8 pixels of 4 bytes to a row, so the marker also shows
    // whether the image path wrote anything.
    image.data = pixels.data();
    EXPECT_FALSE(Device().ReadbackToImage(image, 0, 0, 8, 8, 0, 0));
    EXPECT_EQ(0xAB, pixels[0]) << "the image is left as it was";
    ToScreen();
    Device().DestroySurface(color);
}

TEST_F(RenderSurfacesES30, SameTargetsTwiceMakeOneFramebufferAndNoCalls)
{
    RenderSurfaceHandle color = NewColor(8);
    // Taken after the surface exists but before it is bound. The framebuffer is made by the bind,
    // which is why one more is expected later.
    const size_t before = Device().GetFramebufferCount();
    Target(color);
    const int switches = Device().GetFrameStats().GetDrawStats().renderTargetChanges;
    // Recording starts after the first bind, so an empty list means that the second, equal bind
    // was recognised and dropped before it reached GL.
    GLCallRecorder recorder;
    Target(color);
    EXPECT_EQ(0u, recorder.Calls().size()) << recorder.Text();
    EXPECT_EQ(switches, Device().GetFrameStats().GetDrawStats().renderTargetChanges);
    EXPECT_EQ(before + 1, Device().GetFramebufferCount());

    // Destroying the target goes back to the screen and drops its framebuffer.
    Device().DestroySurface(color);
    // A null current framebuffer stands for the screen, as the check of the GL binding below
    // confirms.
    EXPECT_EQ(nullptr, Device().GetCurrentFramebuffer());
    EXPECT_EQ(before, Device().GetFramebufferCount());
    EXPECT_EQ(GLint(m_GL->Context().GetSystemFramebuffer()), BoundFramebuffer());
}

TEST_F(RenderSurfacesES30, DiscardOfADetachedSurfaceWaitsForItsNextBind)
{
    RenderSurfaceHandle color = NewColor(8);
    RenderSurfaceHandle other = NewColor(8);
    // Binds the other surface first, so that the one to be discarded is certainly detached.
    Target(other);
    GLCallRecorder recorder;
    // glInvalidateFramebuffer works on the attachments of a bound framebuffer, so for a detached
    // surface the request can only be remembered. The count therefore goes 0 here, 1 at the next
    // bind, still 1 after leaving and coming back, and 2 once a bound surface is discarded.
    Device().DiscardSurfaceContents(color);
    EXPECT_EQ(0, recorder.Count("glInvalidateFramebuffer"));
    Target(color);
    EXPECT_EQ(1, recorder.Count("glInvalidateFramebuffer"));
    Target(other);
    Target(color);
    EXPECT_EQ(1, recorder.Count("glInvalidateFramebuffer")) << "the flag is cleared once used";
    // Attached now: discarded at once.
    Device().DiscardSurfaceContents(color);
    EXPECT_EQ(2, recorder.Count("glInvalidateFramebuffer"));
    ToScreen();
    Device().DestroySurface(color);
    Device().DestroySurface(other);
}

TEST_F(RenderSurfacesES30, DepthSurfaceFormatsAndPlaceholders)
{
    // The first two fields go into the call, the last two are what the surface must report.
    struct Case
    {
        int depthFormat;
        unsigned flags;
        GLenum glFormat;
        int kind;
    };
    // Without flags both depth formats become the packed 24-bit depth with stencil. Flag 8 drops
    // the stencil and lets the formats differ, 16 bits for 1 and 24 bits for 2. Depth format 0 or
    // flag 0x40 gives a placeholder whose GL format is 0.
    const Case cases[] = {
        {1, 0, GL_DEPTH24_STENCIL8, RenderSurfaceGLES30::kKindRenderBuffer},
        {2, 0, GL_DEPTH24_STENCIL8, RenderSurfaceGLES30::kKindRenderBuffer},
        {1, 8, GL_DEPTH_COMPONENT16, RenderSurfaceGLES30::kKindRenderBuffer},
        {2, 8, GL_DEPTH_COMPONENT24, RenderSurfaceGLES30::kKindRenderBuffer},
        {0, 0, 0, RenderSurfaceGLES30::kKindPlaceholder},
        {1, 0x40, 0, RenderSurfaceGLES30::kKindPlaceholder},
    };
    for (const Case& c : cases)
    {
        RenderSurfaceHandle depth = Device().CreateDepthSurface(0, 8, 8, 1, kTexDim2D, c.depthFormat, c.flags);
        auto* surface = static_cast<RenderSurfaceGLES30*>(depth.object);
        // A placeholder still has a surface object, so this must hold for every row before the
        // fields are read.
        ASSERT_NE(nullptr, surface);
        EXPECT_EQ(c.glFormat, surface->glFormat) << "depth format " << c.depthFormat << " flags " << c.flags;
        EXPECT_EQ(c.kind, surface->kind) << "depth format " << c.depthFormat << " flags " << c.flags;
        Device().DestroySurface(depth);
    }
    // A shadow map with a texture compares against the reference.
    const TextureID texture = GfxDevice::CreateTextureID();
    GLCallRecorder recorder;
    RenderSurfaceHandle shadow = Device().CreateDepthSurface(texture, 8, 8, 1, kTexDim2D, 1, 8);
    EXPECT_EQ(RenderSurfaceGLES30::kKindTexture2D, static_cast<RenderSurfaceGLES30*>(shadow.object)->kind);
    // The count is exact, so setting one more texture parameter through this call while creating a
    // shadow map fails here.
    EXPECT_EQ(2, recorder.Count("glTexParameteri"));
    Device().DestroySurface(shadow);

    // Eight samples with a texture: a multisampled renderbuffer.
    RenderSurfaceHandle msaa =
        Device().CreateColorSurface(GfxDevice::CreateTextureID(), 8, 8, 8, 0, kTexDim2D, kRTFormatARGB32, 0);
    EXPECT_EQ(RenderSurfaceGLES30::kKindRenderBuffer, static_cast<RenderSurfaceGLES30*>(msaa.object)->kind);
    // Eight samples are asked for, but the number a context supports varies, so anything above one
    // is accepted.
    EXPECT_GT(msaa.object->samples, 1);
    Device().DestroySurface(msaa);
}

TEST_F(RenderSurfacesES30, CubeSurfaceRendersToItsFaceAndTakesItsTextureWithIt)
{
    const TextureID cube = GfxDevice::CreateTextureID();
    RenderSurfaceHandle color = Device().CreateColorSurface(cube, 4, 4, 1, 0, kTexDimCUBE, kRTFormatARGB32, 0);
    ASSERT_TRUE(color.IsValid());
    // The last argument selects face 2 of the cube, and the clear and the read below both go to
    // that face.
    Device().SetRenderTargets(1, &color, RenderSurfaceHandle(), 0, 2);
    Device().SetViewport(0, 0, 4, 4);
    ClearTo(0, 1, 0, 1);
    std::vector<uint8_t> pixels(4 * 4 * 4);
    ASSERT_TRUE(Device().ReadPixelsRGBA(0, 0, 4, 4, pixels.data()));
    for (size_t i = 0; i < pixels.size(); i += 4)
        ASSERT_EQ(255, pixels[i + 1]) << "pixel " << i / 4;
    // The name must exist before the surface is destroyed; otherwise the zero expected at the end
    // would prove nothing.
    ASSERT_NE(0u, Device().GetNativeTextureName(cube));
    ToScreen();
    GLCallRecorder recorder;
    Device().DestroySurface(color);
    // All six faces live in one texture object, so a single delete is expected.
    EXPECT_EQ(1, recorder.Count("glDeleteTextures"));
    EXPECT_EQ(0u, Device().GetNativeTextureName(cube));
}

TEST_F(RenderSurfacesES30, ReadbackToImageKeepsOnlyWhatLandsInsideTheImage)
{
    RenderSurfaceHandle color = NewColor(8);
    Target(color);
    Device().SetViewport(0, 0, 8, 8);
    ClearTo(1.0f, 0.5f, 0.0f, 1.0f);
    struct Case
    {
        int imageWidth, imageHeight;
        int destX, destY;
    };
    // Inside at an offset, past the top rows with whole rows (read straight
    // into the image), and before the image's start.
    const Case cases[] = {{6, 6, 3, 2}, {8, 8, 0, 5}, {6, 6, -2, -3}};
    for (const Case& c : cases)
    {
        const size_t bytes = size_t(c.imageWidth) * c.imageHeight * 4;
        // The 16 extra bytes lie behind the image and catch a write past its end. The marker 0xEE
        // differs from both values compared below, 255 and 0.
        std::vector<uint8_t> pixels(bytes + 16, 0xEE);
        ImageReference image;
        image.width = c.imageWidth;
        image.height = c.imageHeight;
        image.rowBytes = c.imageWidth * 4;
        image.format = 4;
        image.data = pixels.data();
        ASSERT_TRUE(Device().ReadbackToImage(image, 0, 0, 8, 8, c.destX, c.destY)) << c.destX << "," << c.destY;
        for (size_t i = bytes; i < pixels.size(); ++i)
            ASSERT_EQ(0xEE, pixels[i]) << c.destX << "," << c.destY << ": wrote past the image";
        for (int y = 0; y < c.imageHeight; ++y)
            for (int x = 0; x < c.imageWidth; ++x)
            {
                const bool inside = x >= c.destX && y >= c.destY && x < c.destX + 8 && y < c.destY + 8;
                const uint8_t* p = pixels.data() + size_t(y) * image.rowBytes + x * 4;
                // Red and blue clear to the exact bytes 255 and 0. Green at 0.5 falls between 127
                // and 128 and is not compared.
                ASSERT_EQ(inside ? 255 : 0xEE, p[0]) << c.destX << "," << c.destY << " pixel " << x << "," << y;
                ASSERT_EQ(inside ? 0 : 0xEE, p[2]) << c.destX << "," << c.destY << " pixel " << x << "," << y;
            }
    }
    ToScreen();
    Device().DestroySurface(color);
}

namespace
{
// The depth values of the (width x height) rectangle at the origin of the
// bound framebuffer, from 0 to 1, read with the depth-and-stencil read of
// Mesa's ES contexts; empty when the context cannot read depth.
std::vector<float> ReadDepth(int width, int height)
{
    std::vector<GLuint> packed(size_t(width) * height, 0);
    gGL.PixelStorei(GL_PACK_ALIGNMENT, 4);
    gGL.ReadPixels(0, 0, width, height, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, packed.data());
    // An error left over from an earlier call would also end in an empty result, so callers check
    // for errors before they come here.
    if (gGL.GetError() != GL_NO_ERROR)
        return {};
    std::vector<float> depth;
    // The upper 24 bits hold the depth and the lower 8 the stencil. A stored 0xBFFFFF divided by
    // 0xFFFFFF gives 0.75.
    for (GLuint value : packed)
        depth.push_back(float(value >> 8) / float(0xFFFFFF));
    return depth;
}
} // namespace

TEST_F(RenderSurfacesES30, GrabCopiesTheRectangleOfAnyScreenOrTargetWithItsDepth)
{
    // The values index the names array below, so both must keep the same order.
    enum Source
    {
        kMultisampledTarget,
        kMultisampledScreen,
        kScreen,
    };
    struct Case
    {
        Source source;
        int x, y;
        bool withDepth;
    };
    // The rectangle at the origin resolves straight into the destination,
    // one elsewhere through an intermediate; the screen's depth comes along.
    const Case cases[] = {
        {kMultisampledTarget, 0, 0, false}, {kMultisampledTarget, 5, 3, false}, {kMultisampledTarget, 5, 3, true},
        {kMultisampledScreen, 0, 0, false}, {kMultisampledScreen, 6, 9, false}, {kMultisampledScreen, 6, 9, true},
        {kScreen, 0, 0, true},              {kScreen, 7, 2, true},
    };
    const char* const names[] = {"multisampled target", "multisampled screen", "screen"};
    const int size = 8;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << names[c.source] << " at " << c.x << "," << c.y
                                        << (c.withDepth ? " with depth" : ""));
        // Resetting first matters: a plain assignment would build the new context while the old
        // one is still alive.
        m_GL.reset();
        m_GL = std::make_unique<HeadlessGL>(3, 32, 32);
        ASSERT_TRUE(m_GL->IsReady());
        GLuint screenDepth = 0;
        RenderSurfaceHandle sourceColor, sourceDepth;
        if (c.source == kMultisampledTarget)
        {
            sourceColor =
                Device().CreateColorSurface(GfxDevice::CreateTextureID(), 32, 32, 4, 0, kTexDim2D, kRTFormatARGB32, 0);
            sourceDepth = Device().CreateDepthSurface(0, 32, 32, 4, kTexDim2D, 2, 0);
            ASSERT_GT(sourceColor.object->samples, 1);
            Target(sourceColor, sourceDepth);
        }
        else if (c.source == kMultisampledScreen)
        {
            gGL.GenRenderbuffers(1, &screenDepth);
            gGL.BindRenderbuffer(GL_RENDERBUFFER, screenDepth);
            gGL.RenderbufferStorageMultisample(GL_RENDERBUFFER, 4, GL_DEPTH24_STENCIL8, 32, 32);
            sourceColor = CreateBackBufferColorSurfaceGLES30(nullptr, 0, 0, 32, 32, true, 4, true);
            sourceDepth = CreateBackBufferDepthSurfaceGLES30(nullptr, 0, screenDepth, 32, 32, true, 4, true);
            // Replaces the context's single-sampled screen with the two multisampled surfaces.
            // ToScreen must follow, because the sample query answers for the framebuffer bound at
            // that moment.
            CreateDefaultFramebufferGLES30(sourceColor, sourceDepth);
            ToScreen();
            GLint samples = 0;
            gGL.GetIntegerv(GL_SAMPLES, &samples);
            ASSERT_GT(samples, 1) << "the screen is multisampled";
        }
        else
            ToScreen();

        // Red at depth 0.25 everywhere, green at depth 0.75 in the rectangle.
        Device().SetViewport(0, 0, 32, 32);
        ClearTo(1, 0, 0, 1);
        gGL.ClearDepthf(0.25f);
        gGL.Clear(GL_DEPTH_BUFFER_BIT);
        gGL.Enable(GL_SCISSOR_TEST);
        gGL.Scissor(c.x, c.y, size, size);
        gGL.ClearColor(0, 1, 0, 1);
        gGL.ClearDepthf(0.75f);
        gGL.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // The scissor also clips framebuffer blits, so leaving it on could cut off part of the
        // grab.
        gGL.Disable(GL_SCISSOR_TEST);
        ASSERT_EQ(GLenum(GL_NO_ERROR), gGL.GetError());

        RenderSurfaceHandle color = NewColor(size);
        RenderSurfaceHandle depth =
            c.withDepth ? Device().CreateDepthSurface(0, size, size, 1, kTexDim2D, 2, 0) : RenderSurfaceHandle();
        // No source is passed: the grab reads whatever is bound, so the destination must not be
        // bound before this call. A rectangle off by one pixel would bring in red from outside.
        Device().GrabIntoRenderTexture(color, depth, c.x, c.y, size, size);
        EXPECT_EQ(GLenum(GL_NO_ERROR), gGL.GetError());
        // Copying between framebuffers uses separate read and draw bindings, which must agree
        // again afterwards.
        GLint read = 0;
        gGL.GetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
        GLint draw = 0;
        gGL.GetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
        EXPECT_EQ(read, draw) << "the source is bound again for both";

        // The destination has one sample, so its pixels can be read directly; a multisampled
        // framebuffer has to be resolved first.
        Target(color, depth);
        std::vector<uint8_t> pixels(size * size * 4);
        ASSERT_TRUE(Device().ReadPixelsRGBA(0, 0, size, size, pixels.data()));
        for (size_t i = 0; i < pixels.size(); i += 4)
        {
            ASSERT_EQ(0, pixels[i]) << "pixel " << i / 4;
            ASSERT_EQ(255, pixels[i + 1]) << "pixel " << i / 4;
        }
        if (c.withDepth)
        {
            // Reads the framebuffer bound above, so it must run before ToScreen. The tolerance
            // keeps 0.75 well apart from the 0.25 around the rectangle.
            const std::vector<float> values = ReadDepth(size, size);
            ASSERT_FALSE(values.empty()) << "the context reads depth";
            for (size_t i = 0; i < values.size(); ++i)
                ASSERT_NEAR(0.75f, values[i], 0.01f) << "depth " << i;
        }
        ToScreen();
        Device().DestroySurface(color);
        if (depth.IsValid())
            Device().DestroySurface(depth);
        if (c.source == kMultisampledTarget)
        {
            Device().DestroySurface(sourceColor);
            Device().DestroySurface(sourceDepth);
        }
        // The screen's own surfaces and buffers go with the context.
        m_GL.reset();
    }
}

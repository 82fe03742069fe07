// Video textures on the recording device: sizing for the device's
// non-power-of-two level, the CPU buffer with its edge column and row, the
// uploads, and the per-frame, pause and stop passes over every texture.

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Audio/BaseVideoTexture.h"
#include "Runtime/Audio/VideoFrameCopy.h"
#include "Runtime/Audio/WebCamTexture.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/Player/ModuleInterfaces/IAudio.h"
#include "Tests/GfxDevice/HeadlessGL.h"
#include "Tests/Audio/AudioEngineTest.h"
#include "Tests/Support/CapturedLog.h"
#include "Tests/Support/RecordingGfxDevice.h"

namespace
{
using AudioTests::AudioEngineTest;

class VideoTextureTest : public AudioEngineTest
{
protected:
    WebCamTexture* NewTexture() { return New<WebCamTexture>(); }
};

TEST_F(VideoTextureTest, SizesTextureBufferAndUVScaleForTheDevice)
{
    struct Case
    {
        int width, height, npot;
        int textureWidth, textureHeight, rowWidth, rowCount;
        float scaleX, scaleY;
    };
    // With npot 0 each side is rounded up to a power of two, and a side that grew gets one extra
    // column or row in the buffer: 100 becomes 128 with rows of 101. The UV scale is the share of
    // the texture the video fills, 100 / 128 = 0.78125 or 480 / 512 = 0.9375. Sizes that are
    // already powers of two, and devices with npot 1 or 2, need neither.
    const Case cases[] = {
        {100, 50, 0, 128, 64, 101, 51, 0.78125f, 0.78125f},
        {100, 50, 2, 100, 50, 100, 50, 1.0f, 1.0f},
        {100, 50, 1, 100, 50, 100, 50, 1.0f, 1.0f},
        {128, 64, 0, 128, 64, 128, 64, 1.0f, 1.0f},
        {640, 480, 0, 1024, 512, 641, 481, 0.625f, 0.9375f},
        {640, 480, 2, 640, 480, 640, 480, 1.0f, 1.0f},
    };
    for (const Case& c : cases)
    {
        RecordingCaps caps;
        caps.npotSupport = c.npot;
        // The capabilities are passed in here, so npotSupport has to be set beforehand.
        RecordingGfxDevice device(caps);
        WebCamTexture* texture = NewTexture();
        texture->InitVideoMemory(c.width, c.height);
        const std::string label = std::to_string(c.width) + "x" + std::to_string(c.height) + " npot " +
                                  std::to_string(c.npot);
        EXPECT_EQ(c.textureWidth, texture->GetTextureWidth()) << label;
        EXPECT_EQ(c.textureHeight, texture->GetTextureHeight()) << label;
        EXPECT_EQ(c.rowWidth, texture->GetBufferRowWidth()) << label;
        EXPECT_EQ(c.rowCount, texture->GetBufferRowCount()) << label;
        EXPECT_FLOAT_EQ(c.scaleX, texture->GetUVScaleX()) << label;
        EXPECT_FLOAT_EQ(c.scaleY, texture->GetUVScaleY()) << label;
        // Four bytes per pixel of the texture and not of the buffer: 128 * 64 * 4 = 32768 for the
        // first case.
        EXPECT_EQ(size_t(c.textureWidth) * size_t(c.textureHeight) * 4u, texture->GetMemorySize()) << label;
        ASSERT_NE(nullptr, texture->GetImageBuffer()) << label;
        // The whole texture is made once, in the camera's BGRA format, with
        // one level and the video sampling settings.
        ASSERT_EQ(1u, device.uploads.size()) << label;
        EXPECT_EQ("2D", device.uploads[0].kind);
        EXPECT_EQ(c.textureWidth, device.uploads[0].width);
        EXPECT_EQ(c.textureHeight, device.uploads[0].height);
        EXPECT_EQ(14, device.uploads[0].format);
        EXPECT_EQ(1, device.uploads[0].mipCount);
        ASSERT_FALSE(device.textureParams.empty());
        EXPECT_EQ(1, device.textureParams.back().filter);
        EXPECT_EQ(1, device.textureParams.back().wrap);
        EXPECT_FALSE(device.textureParams.back().hasMipMaps);
        EXPECT_TRUE(texture->DidUpdateThisFrame());
        // Every buffer pixel starts as 255.
        for (int i = 0; i < c.rowWidth * c.rowCount; ++i)
            ASSERT_EQ(255u, texture->GetImageBuffer()[i]) << label << " pixel " << i;
        // The device ends with this round of the loop while the texture belongs to the fixture, so
        // the texture is stopped while the device still exists.
        texture->Stop();
    }
}

TEST_F(VideoTextureTest, OverflowingReadableBufferIsRefusedWithTheMessage)
{
    RecordingCaps caps;
    caps.npotSupport = 2;
    RecordingGfxDevice device(caps);
    CapturedLog log;
    WebCamTexture* texture = NewTexture();
    // 32768 * 32768 * 4 is 2 to the power of 32, one more than 32 bits can hold; a wrapped product
    // would be 0.
    texture->InitVideoMemory(32768, 32768);
    EXPECT_EQ(1, log.Count("integer overflow in multiplication"));
    EXPECT_EQ(nullptr, texture->GetImageBuffer());
    // The refusal comes before the texture is made, so the device sees nothing.
    EXPECT_TRUE(device.uploads.empty());
    // An unreadable texture keeps no buffer, so the size is no concern.
    log.Clear();
    // Must be set before the memory is set up again, since that is when the buffer would be
    // allocated.
    texture->SetReadable(false);
    texture->InitVideoMemory(32768, 32768);
    EXPECT_EQ(0, log.Count("integer overflow"));
}

TEST_F(VideoTextureTest, UploadRepeatsTheLastColumnAndRowIntoTheEdge)
{
    RecordingCaps caps;
    caps.npotSupport = 0;
    RecordingGfxDevice device(caps);
    WebCamTexture* texture = NewTexture();
    texture->InitVideoMemory(100, 50);
    uint32_t* buffer = texture->GetImageBuffer();
    const int rowWidth = texture->GetBufferRowWidth();
    // Writes the 100 by 50 image alone, with a different value in each pixel, (99, 49) being
    // 49099. Column 100 and row 50 still hold the initial 255, so the upload itself has to fill
    // them.
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x)
            buffer[y * rowWidth + x] = uint32_t(y * 1000 + x);
    // Drops the record of the texture's creation, so that the single upload counted below is the
    // one made here.
    device.uploads.clear();
    texture->UploadTextureData();
    for (int y = 0; y < 50; ++y)
        EXPECT_EQ(buffer[y * rowWidth + 99], buffer[y * rowWidth + 100]) << "row " << y;
    // Running to 100 includes the corner. It comes out right only if the column is repeated before
    // the row: (100, 50) takes (100, 49), which took (99, 49).
    for (int x = 0; x <= 100; ++x)
        EXPECT_EQ(buffer[49 * rowWidth + x], buffer[50 * rowWidth + x]) << "column " << x;
    ASSERT_EQ(1u, device.uploads.size());
    const RecordedUpload& upload = device.uploads[0];
    EXPECT_EQ("SubRect", upload.kind);
    EXPECT_EQ(0, upload.x);
    EXPECT_EQ(0, upload.y);
    // The upload covers the buffer, 101 by 51 with its edge, and not the whole 128 by 64 texture.
    EXPECT_EQ(101, upload.width);
    EXPECT_EQ(51, upload.height);
    EXPECT_EQ(14, upload.format);
    // 101 * 51 * 4 = 20604 bytes with no padding between rows, which is why one memcmp can compare
    // everything.
    ASSERT_EQ(size_t(101 * 51 * 4), upload.data.size());
    EXPECT_EQ(0, memcmp(upload.data.data(), buffer, upload.data.size()));
}

TEST_F(VideoTextureTest, CanSetReadableOnTheBaseAndOnACameraTexture)
{
    WebCamTexture* texture = NewTexture();
    // Naming the class skips the virtual call, so the base answer is tested and not the camera
    // texture's own.
    EXPECT_FALSE(texture->BaseVideoTexture::CanSetReadable(false));
    EXPECT_TRUE(texture->BaseVideoTexture::CanSetReadable(true));

    // The platform has the video texture cache: a camera texture can be made
    // unreadable while it is not playing.
    CapturedLog log;
    EXPECT_TRUE(texture->CanSetReadable(true));
    EXPECT_TRUE(texture->CanSetReadable(false));
    EXPECT_EQ(0u, log.Count("Can't change readable state because CVOpenGLESTextureCache is not supported."));
    texture->Play(); // no camera: playing all the same
    // Cleared so that messages from starting without a camera do not mix with the refusal looked
    // for next.
    log.Clear();
    // While playing, even a request for readable is refused, whichever state the texture is in.
    EXPECT_FALSE(texture->CanSetReadable(true));
    EXPECT_EQ(1, log.Count("Can't change readable state while already playing."));
    texture->Stop();
}

TEST_F(VideoTextureTest, AudioModulePassesReachEveryVideoTexture)
{
    RecordingGfxDevice device;
    WebCamTexture* first = NewTexture();
    WebCamTexture* second = NewTexture();
    first->InitVideoMemory(16, 16);
    second->InitVideoMemory(16, 16);
    // Setting up the memory raises the flag, so there is something for the pass to clear.
    ASSERT_TRUE(first->DidUpdateThisFrame());
    // Not playing: the per-frame pass clears the flag and updates nothing.
    GetIAudio()->UpdateVideoTextures();
    EXPECT_FALSE(first->DidUpdateThisFrame());
    EXPECT_FALSE(second->DidUpdateThisFrame());

    first->Play();
    second->Play();
    // A level load stops textures that are playing, so code that wants video in the new level has
    // to call Play again.
    GetIAudio()->OnLevelLoaded();
    EXPECT_FALSE(first->IsPlaying());
    EXPECT_FALSE(second->IsPlaying());
    // Started again, since the level load has just stopped it; otherwise the next check would hold
    // without the stop pass doing anything.
    first->Play();
    GetIAudio()->StopVideoTextures();
    EXPECT_FALSE(first->IsPlaying());
}

// The frame copy: rows last first, clipped to the buffer's rows and row.
TEST(VideoFrameCopy, ClipsRowsAndRowLengthToTheBuffer)
{
    struct Case
    {
        int frameWidth, frameRows, frameRowBytes, bufferRowBytes, bufferRows;
    };
    // In the second case a row has 24 bytes of pixels and 4 of padding. The buffer takes 16 bytes
    // of each and 3 rows, so it receives frame rows 4, 3 and 2. In the third case 2 rows of 8
    // bytes are written and the rest is left as it was.
    const Case cases[] = {
        {4, 3, 16, 16, 3}, // same size
        {6, 5, 28, 16, 3}, // frame larger, padded rows
        {2, 2, 8, 16, 4},  // frame smaller
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> frame(size_t(c.frameRowBytes * c.frameRows));
        // The largest frame has 140 bytes and 7 is odd, so all bytes of a frame differ and a copy
        // from the wrong place shows up.
        for (size_t i = 0; i < frame.size(); ++i)
            frame[i] = uint8_t(i * 7 + 1);
        // Eight bytes past the buffer's end carry the same fill value; the last loop checks that
        // the copy did not run into them.
        std::vector<uint8_t> buffer(size_t(c.bufferRowBytes * c.bufferRows) + 8, 0xEE);
        CopyFrameRowsBottomUp(frame.data(), c.frameRowBytes, c.frameWidth * 4, c.frameRows, buffer.data(),
                              c.bufferRowBytes, c.bufferRows);
        const int rows = std::min(c.frameRows, c.bufferRows);
        const int length = std::min(c.frameWidth * 4, c.bufferRowBytes);
        for (int row = 0; row < c.bufferRows; ++row)
            for (int b = 0; b < c.bufferRowBytes; ++b)
            {
                const uint8_t got = buffer[size_t(row * c.bufferRowBytes + b)];
                // Buffer row 0 comes from the last frame row, even when the buffer has fewer rows:
                // rows are dropped from the frame's top.
                const uint8_t want = row < rows && b < length
                                         ? frame[size_t((c.frameRows - 1 - row) * c.frameRowBytes + b)]
                                         : uint8_t(0xEE);
                ASSERT_EQ(want, got) << "row " << row << " byte " << b;
            }
        for (size_t b = size_t(c.bufferRowBytes * c.bufferRows); b < buffer.size(); ++b)
            ASSERT_EQ(0xEE, buffer[b]);
    }
}
} // namespace

namespace
{
// The texture's pixels as the device holds them, read through a framebuffer.
std::vector<uint32_t> ReadTexture(unsigned name, int width, int height)
{
    // OpenGL ES has no call that reads a texture back directly, so the texture is attached to a
    // temporary framebuffer and read from there.
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
    std::vector<uint32_t> pixels;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
    {
        // Sized only once the framebuffer is complete, so an empty result tells the caller that
        // the read was not possible.
        pixels.resize(size_t(width) * size_t(height));
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Deletes the framebuffer alone; the attached texture stays as it was.
    glDeleteFramebuffers(1, &framebuffer);
    return pixels;
}

// The parameter is the major OpenGL ES version handed to the headless context.
class VideoTextureOnMesa : public VideoTextureTest, public testing::WithParamInterface<int>
{
};

TEST_P(VideoTextureOnMesa, EdgeColumnAndRowRepeatTheFramesLastOnes)
{
    HeadlessGL gl(GetParam(), 8, 8);
    if (!gl.IsReady())
        GTEST_SKIP() << "no OpenGL ES context through EGL";
    // The device without non-power-of-two support, as older phones are.
    GpuCaps& caps = GetGpuCaps();
    // The capabilities are shared by the whole process, so the old value is kept and put back.
    const int savedNpot = caps.npotSupport;
    caps.npotSupport = 0;
    WebCamTexture* texture = NewTexture();
    texture->InitVideoMemory(100, 50);
    // Put back before the first ASSERT, which would leave the test and let the changed value reach
    // other tests.
    caps.npotSupport = savedNpot;
    ASSERT_EQ(128, texture->GetTextureWidth());
    uint32_t* buffer = texture->GetImageBuffer();
    const int rowWidth = texture->GetBufferRowWidth();
    // BGRA bytes: blue from x, green from y, red 7, opaque.
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x)
            buffer[y * rowWidth + x] = uint32_t(x * 2) | uint32_t(y * 4) << 8 | 7u << 16 | 0xFF000000u;
    texture->UploadTextureData();
    // Reads the full 128 by 64 texture, so row y starts at y * 128 here and not at y * rowWidth.
    const std::vector<uint32_t> pixels = ReadTexture(texture->GetNativeTextureID(), 128, 64);
    ASSERT_EQ(size_t(128 * 64), pixels.size());
    // Read back as RGBA bytes: red 7, green from y, blue from x.
    auto rgba = [](int x, int y) { return 7u | uint32_t(y * 4) << 8 | uint32_t(x * 2) << 16 | 0xFF000000u; };
    EXPECT_EQ(rgba(10, 20), pixels[20 * 128 + 10]);
    for (int y = 0; y < 50; ++y)
        ASSERT_EQ(pixels[y * 128 + 99], pixels[y * 128 + 100]) << "row " << y;
    for (int x = 0; x <= 100; ++x)
        ASSERT_EQ(pixels[49 * 128 + x], pixels[50 * 128 + x]) << "column " << x;
    // The corner must show the frame's last pixel, (99, 49): red 7, green 49 * 4 = 196 and blue 99
    // * 2 = 198.
    EXPECT_EQ(rgba(99, 49), pixels[50 * 128 + 100]);
    texture->Stop();
}

// The names make the two runs appear as GLES20 and GLES30 in the test output.
INSTANTIATE_TEST_SUITE_P(BothAPIs, VideoTextureOnMesa, testing::Values(2, 3),
                         [](const testing::TestParamInfo<int>& info) { return info.param == 2 ? "GLES20" : "GLES30"; });
} // namespace

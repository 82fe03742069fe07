// Camera textures over the capture kit's synthetic cameras (the machine has
// no camera): naming and picking cameras, presets, frame-rate ranges,
// rotation, frames reaching the texture from the capture thread or, for
// unreadable textures, through the video texture cache on Mesa, and V4L2
// devices when one exists.

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Classes/Ardyn/ScreenManagerIPhone.h"
#include "Platform/CaptureKit/SyntheticCamera.h"
#include "Runtime/Core/Image/ImageView.h"
#include "Runtime/Audio/MyAVController.h"
#include "Runtime/Audio/WebCamTexture.h"
#include "Runtime/Player/ModuleInterfaces/IAudio.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Player/ScreenManager.h"
#include "Tests/Audio/AudioEngineTest.h"
#include "Tests/GfxDevice/HeadlessGL.h"
#include "Tests/Support/CapturedLog.h"
#include "Tests/Support/RecordingGfxDevice.h"

namespace
{
using AudioTests::AudioEngineTest;
using CaptureKit::SyntheticCameraDesc;

// Starts and ends each test with no synthetic cameras, since the list of cameras is shared between
// tests.
class WebCamTextureTest : public AudioEngineTest
{
protected:
    void SetUp() override
    {
        AudioEngineTest::SetUp();
        CaptureKit::RemoveSyntheticCameras();
        // Counted after the synthetic cameras are gone, so it holds real devices alone. Tests that
        // depend on list positions, or that need a real camera, skip themselves by it.
        m_V4L2Count = CaptureKit::DevicesWithMediaTypeVideo().size();
    }
    void TearDown() override
    {
        CaptureKit::RemoveSyntheticCameras();
        AudioEngineTest::TearDown();
    }
    // A texture capturing from the synthetic camera added last.
    WebCamTexture* CameraTexture(const std::string& name, int width = 0, float fps = 0.0f)
    {
        WebCamTexture* texture = New<WebCamTexture>();
        // The camera is picked by name, whatever order the cameras were added in. Nothing starts
        // until Play, so a test can still change settings such as readability on the returned
        // texture.
        texture->SetDevice(name);
        texture->SetRequestedWidth(width);
        texture->SetRequestedFPS(fps);
        return texture;
    }
    // Runs the per-frame pass until the texture has a frame, at most 5 s.
    bool WaitForFrame(WebCamTexture& texture)
    {
        // The steady clock does not jump when the system time is changed, so the limit holds.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < end)
        {
            BaseVideoTexture::UpdateVideoTextures();
            // Also asks for a buffer, so this fits readable textures; an unreadable one has none
            // and would run into the time limit.
            if (texture.DidUpdateThisFrame() && texture.GetImageBuffer() != nullptr)
                return true;
            // Gives the capture thread time to deliver instead of spinning.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    // Number of real capture devices found when the test was set up.
    size_t m_V4L2Count = 0;
};

TEST_F(WebCamTextureTest, SameNamesAreMadeUniqueAndNamesPickCameras)
{
    if (m_V4L2Count != 0)
        GTEST_SKIP() << "a V4L2 camera is present: the device list does not start with the synthetic cameras";
    CapturedLog log;
    // An empty name means the first camera, so with no cameras at all it gives -1 and the general
    // message.
    EXPECT_EQ(-1, GetCameraIndex(""));
    EXPECT_EQ(1, log.Count("No available webcams are found. Either there is no webcam connected, or they are all in "
                           "use by other applications (such as a video-call application)."));

    SyntheticCameraDesc front;
    front.name = "Cam";
    front.position = CaptureKit::kPositionFront;
    CaptureKit::AddSyntheticCamera(front);
    // A copy keeps the name, so all three cameras are added as Cam.
    SyntheticCameraDesc back = front;
    back.position = CaptureKit::kPositionBack;
    CaptureKit::AddSyntheticCamera(back);
    CaptureKit::AddSyntheticCamera(back);

    std::vector<CameraRecord> cameras;
    EnumerateCameras(cameras);
    ASSERT_EQ(3u, cameras.size());
    EXPECT_EQ("Cam", cameras[0].name);
    EXPECT_EQ("Cam 1", cameras[1].name);
    // The suffixes build up: Cam is taken, so 1 is added; Cam 1 is taken too, so 2 is added to
    // that.
    EXPECT_EQ("Cam 1 2", cameras[2].name);
    EXPECT_TRUE(cameras[0].isFrontFacing);
    EXPECT_FALSE(cameras[1].isFrontFacing);

    EXPECT_EQ(0, GetCameraIndex(""));
    EXPECT_EQ(2, GetCameraIndex("Cam 1 2"));
    log.Clear();
    // A name that is not found does not fall back to the first camera.
    EXPECT_EQ(-1, GetCameraIndex("Nope"));
    EXPECT_EQ(1, log.Count("Cannot find webcam device Nope."));

    // An unknown camera: no capture, but playing all the same.
    WebCamTexture* texture = CameraTexture("Nope");
    texture->Play();
    EXPECT_TRUE(texture->IsPlaying());
    EXPECT_FALSE(texture->IsCaptureInitialized());
    BaseVideoTexture::UpdateVideoTextures();
    EXPECT_FALSE(texture->DidUpdateThisFrame());
    texture->Stop();
}

TEST_F(WebCamTextureTest, PresetIsTheNearestAcceptedWidth)
{
    struct Case
    {
        bool allFour;
        int width;
        int expectedWidth, expectedHeight;
    };
    // The nearest width wins: 400 is 80 from 480 and 208 from 192, and 1000 is 280 from 1280 and
    // 360 from 640. On a tie the smaller is taken, as 960 is 320 from both 640 and 1280. With just
    // the lower two sizes on offer, 1000 has to settle for 480.
    const Case cases[] = {
        {true, 400, 480, 360}, {true, 1000, 1280, 720}, {true, 300, 192, 144}, {true, 600, 640, 480},
        {true, 960, 640, 480}, {false, 1000, 480, 360}, {false, 600, 480, 360},
    };
    for (const Case& c : cases)
    {
        // Without this the next camera of the same name would be renamed, and the texture would
        // pick the camera of the first case.
        CaptureKit::RemoveSyntheticCameras();
        SyntheticCameraDesc desc;
        desc.name = "Preset Cam";
        if (!c.allFour)
            desc.sizes = {{192, 144}, {480, 360}};
        CaptureKit::AddSyntheticCamera(desc);
        WebCamTexture* texture = CameraTexture("Preset Cam", c.width);
        texture->Play();
        // Stops the test before the controller is used; it exists only while a capture is set up.
        ASSERT_NE(nullptr, texture->GetController());
        int width = 0, height = 0;
        texture->GetController()->GetCaptureSession()->GetCaptureSize(width, height);
        EXPECT_EQ(c.expectedWidth, width) << "requested " << c.width << (c.allFour ? "" : " (lower two)");
        EXPECT_EQ(c.expectedHeight, height) << "requested " << c.width;
        texture->Stop();
        // Stop gives up the controller, so a pointer taken from it must not be kept beyond that.
        EXPECT_EQ(nullptr, texture->GetController());
    }
}

TEST_F(WebCamTextureTest, RateTakesTheNearestRangesDurations)
{
    struct Case
    {
        float fps;
        int expectedRange;
    };
    // 24 fits the second range alone. 10 fits both and takes the first, 60 lies above both and
    // takes the one reaching 30, and 0 lies below both and takes the first.
    const Case cases[] = {{24.0f, 1}, {10.0f, 0}, {60.0f, 1}, {0.0f, 0}};
    // A duration is a count over a timescale, so {1, 30} is a thirtieth of a second. The fastest
    // rate gives the shortest duration, which is why the rate of 30 belongs to the minimum.
    const std::vector<CaptureKit::FrameRateRange> ranges = {{2.0, 15.0, {1, 15}, {1, 2}}, {2.0, 30.0, {1, 30}, {1, 3}}};
    for (const Case& c : cases)
    {
        CaptureKit::RemoveSyntheticCameras();
        SyntheticCameraDesc desc;
        desc.name = "Rate Cam";
        desc.rateRanges = ranges;
        CaptureKit::AddSyntheticCamera(desc);
        WebCamTexture* texture = CameraTexture("Rate Cam", 0, c.fps);
        texture->Play();
        ASSERT_NE(nullptr, texture->GetController());
        const CaptureKit::Device* device = texture->GetController()->GetCaptureDevice();
        const CaptureKit::FrameRateRange& range = ranges[size_t(c.expectedRange)];
        // Every count is 1, so the timescales are enough to tell the ranges apart: 15 against 30
        // for the minimum and 2 against 3 for the maximum.
        EXPECT_EQ(range.minFrameDuration.timescale, device->GetActiveVideoMinFrameDuration().timescale) << c.fps;
        EXPECT_EQ(range.maxFrameDuration.timescale, device->GetActiveVideoMaxFrameDuration().timescale) << c.fps;
        texture->Stop();
    }
    // Ranges 2-30 and 2-60 for 60 take the second.
    EXPECT_EQ(1, ChooseFrameRateRange({{2.0, 30.0, {1, 30}, {1, 2}}, {2.0, 60.0, {1, 60}, {1, 2}}}, 60.0f));
    // With no ranges there is nothing to choose, and -1 says so instead of index 0.
    EXPECT_EQ(-1, ChooseFrameRateRange({}, 30.0f));
}

TEST_F(WebCamTextureTest, RotationFollowsOrientationAndFacing)
{
    SyntheticCameraDesc front;
    front.name = "Front";
    front.position = CaptureKit::kPositionFront;
    CaptureKit::AddSyntheticCamera(front);
    SyntheticCameraDesc back;
    back.name = "Back";
    CaptureKit::AddSyntheticCamera(back);

    WebCamTexture* frontTexture = CameraTexture("Front");
    WebCamTexture* backTexture = CameraTexture("Back");
    // Never played, so it has no controller to ask about the camera's facing, although it names
    // the front one.
    WebCamTexture* idle = CameraTexture("Front");
    // Both have to be playing, because the facing is known through the running capture.
    frontTexture->Play();
    backTexture->Play();

    // The host's screen takes its orientation from the view, as on a device.
    ScreenManagerIPhone* screen = dynamic_cast<ScreenManagerIPhone*>(&GetScreenManager());
    ASSERT_NE(nullptr, screen);
    // The screen is shared with other tests, so orientation and size are saved and put back after
    // the loop.
    const int saved = screen->GetScreenOrientation();
    const int savedWidth = screen->GetWidth(), savedHeight = screen->GetHeight();
    struct Case
    {
        int orientation, front, back;
    };
    // In orientations 1 and 2 both cameras turn alike. In 3 and 4 front and back are half a turn
    // apart, 180 against 0 and the reverse. Values outside 1 to 4 give no rotation.
    const Case cases[] = {{1, 90, 90}, {2, 270, 270}, {3, 180, 0}, {4, 0, 180}, {0, 0, 0}, {5, 0, 0}};
    for (const Case& c : cases)
    {
        // Width and height are swapped along with the orientation, so the screen's size agrees
        // with it.
        const bool landscape = c.orientation == 3 || c.orientation == 4;
        screen->UpdateScreenFromView(landscape ? 480 : 320, landscape ? 320 : 480, c.orientation);
        ASSERT_EQ(c.orientation, screen->GetScreenOrientation());
        EXPECT_EQ(c.front, frontTexture->GetVideoRotationAngle()) << c.orientation;
        EXPECT_EQ(c.back, backTexture->GetVideoRotationAngle()) << c.orientation;
        // Without a controller the camera is not front-facing.
        EXPECT_EQ(c.back, idle->GetVideoRotationAngle()) << c.orientation;
    }
    screen->UpdateScreenFromView(savedWidth, savedHeight, saved);
    EXPECT_FALSE(frontTexture->IsVideoVerticallyMirrored());
    frontTexture->Stop();
    backTexture->Stop();
}

TEST_F(WebCamTextureTest, FramesReachTheBufferLowestRowFirstAndStopFreesIt)
{
    RecordingCaps caps;
    // Makes the texture 256 by 256 for a 192 by 144 video and adds the edge column, hence rows of
    // 193 below.
    caps.npotSupport = 0;
    RecordingGfxDevice device(caps);
    SyntheticCameraDesc desc;
    desc.name = "Pattern";
    desc.sizes = {{192, 144}};
    // At 100 to 200 frames a second a new frame is due every 5 to 10 ms, so the waits stay short.
    desc.rateRanges = {{100.0, 200.0, {1, 200}, {1, 100}}};
    CaptureKit::AddSyntheticCamera(desc);
    WebCamTexture* texture = CameraTexture("Pattern", 192);
    texture->Play();
    ASSERT_TRUE(WaitForFrame(*texture));
    EXPECT_EQ(192, texture->GetVideoWidth());
    EXPECT_EQ(144, texture->GetVideoHeight());
    EXPECT_EQ(256, texture->GetTextureWidth());
    EXPECT_EQ(256, texture->GetTextureHeight());
    EXPECT_EQ(193, texture->GetBufferRowWidth());
    // Wait for a frame copied into the buffer (the first only sizes it).
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Tells a finished comparison from a loop that ran out of time; without it a camera that never
    // delivered would pass.
    bool checked = false;
    while (!checked && std::chrono::steady_clock::now() < end)
    {
        BaseVideoTexture::UpdateVideoTextures();
        // The pixels as a script reads them: lowest row first.
        std::vector<uint32_t> pixels(192 * 144);
        // The target rows are 192 pixels, one less than the buffer's, so the edge column must not
        // end up in the image.
        ASSERT_TRUE(texture->ExtractImage(ImageView(192, 144, 192 * 4, 14, pixels.data()), 0));
        // The top row's first pixel holds the frame index; it is the image's
        // last row.
        const uint32_t frameIndex = pixels[143 * 192];
        // 255 is the value the buffer was filled with, so no frame has been copied yet. A real
        // frame with index 255 would be passed over as well, and the next one taken.
        if (frameIndex == 255u)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        checked = true;
        // Row y of the image is row 143 - y of the pattern. In row 143 the first pixel is left out
        // because it carries the index and not the pattern.
        for (int y = 0; y < 144; ++y)
            for (int x = (y == 143 ? 1 : 0); x < 192; ++x)
                ASSERT_EQ(CaptureKit::SyntheticPatternPixel(x, 143 - y, 192, frameIndex), pixels[y * 192 + x])
                    << x << ", " << y;
    }
    EXPECT_TRUE(checked);
    // The texture is made once and then filled in part, so the latest upload is a sub-rectangle.
    const RecordedUpload& last = device.uploads.back();
    EXPECT_EQ("SubRect", last.kind);
    EXPECT_EQ(14, last.format);

    texture->Stop();
    EXPECT_EQ(nullptr, texture->GetImageBuffer());
    EXPECT_FALSE(texture->IsCaptureInitialized());
    // A later Play starts over with a new controller.
    texture->Play();
    EXPECT_TRUE(texture->IsCaptureInitialized());
    // The pass over all textures must end the capture too, and not just clear the playing state.
    GetIAudio()->StopVideoTextures();
    EXPECT_FALSE(texture->IsCaptureInitialized());
}

TEST_F(WebCamTextureTest, StartAndStopWhileFramesArrive)
{
    RecordingGfxDevice device;
    SyntheticCameraDesc desc;
    desc.name = "Busy";
    desc.sizes = {{192, 144}};
    // 500 to 1000 frames a second means one every 1 to 2 ms, about as long as the three short
    // passes of a cycle, so Stop can meet the capture thread at different points of a delivery.
    desc.rateRanges = {{500.0, 1000.0, {1, 1000}, {1, 500}}};
    CaptureKit::AddSyntheticCamera(desc);
    WebCamTexture* texture = CameraTexture("Busy");
    for (int cycle = 0; cycle < 200; ++cycle)
    {
        texture->Play();
        for (int frame = 0; frame < 3; ++frame)
        {
            BaseVideoTexture::UpdateVideoTextures();
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        // Every other cycle stops from the paused state, so both ways into Stop are covered.
        if (cycle % 2 == 0)
            texture->Pause();
        texture->Stop();
        // The buffer has to be gone as soon as Stop returns, even if a frame was on its way.
        ASSERT_EQ(nullptr, texture->GetImageBuffer());
    }
}

TEST_F(WebCamTextureTest, V4L2CameraDeliversFrames)
{
    if (m_V4L2Count == 0)
        GTEST_SKIP() << "no V4L2 capture device on this machine";
    RecordingGfxDevice device;
    WebCamTexture* texture = New<WebCamTexture>();
    // With no name set the first camera is taken, and that is a real one because SetUp removed the
    // synthetic ones.
    texture->Play();
    ASSERT_TRUE(texture->IsCaptureInitialized());
    EXPECT_TRUE(WaitForFrame(*texture));
    EXPECT_GT(texture->GetVideoWidth(), 0);
    texture->Stop();
}

// The pattern pixel as GL reads a BGRA texel back in RGBA bytes.
uint32_t AsReadBack(uint32_t bgra)
{
    // Swaps red and blue and leaves green and alpha in place: 0xFF0A1420 becomes 0xFF20140A.
    return (bgra >> 16 & 0xFFu) | (bgra & 0xFF00u) | (bgra & 0xFFu) << 16 | (bgra & 0xFF000000u);
}

// The texture's pixels as GL holds them, first row first.
std::vector<uint32_t> ReadGLTexture(unsigned name, int width, int height)
{
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
    std::vector<uint32_t> pixels;
    // An incomplete framebuffer leaves the result empty, which the waiting loop takes as no frame
    // yet.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
    {
        pixels.resize(size_t(width) * size_t(height));
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    return pixels;
}

class WebCamTextureOnMesa : public WebCamTextureTest, public testing::WithParamInterface<int>
{
protected:
    // Runs the main queue and the per-frame pass until the texture's GL
    // texture shows a frame after the given index; its index, or -1 after 5 s.
    int WaitForCacheFrame(WebCamTexture& texture, int after, std::vector<uint32_t>& pixels)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < end)
        {
            // The queue runs before the pass, since frames of an unreadable texture are handed
            // over there and the pass can then pick them up.
            CaptureKit::RunMainQueue();
            BaseVideoTexture::UpdateVideoTextures();
            // Looked up in each round: the name is 0 as long as no GL texture stands behind the
            // ID.
            const unsigned name = GetGfxDevice().GetNativeTextureName(texture.GetTextureID());
            if (texture.DidUpdateThisFrame() && name != 0)
            {
                pixels = ReadGLTexture(name, 192, 144);
                // The first pixel carries the frame index in its lowest byte, which is blue in
                // BGRA and so comes back in bits 16 to 23. Just that byte is compared, so indices
                // run from 0 to 255.
                if (!pixels.empty() && int(pixels[0] >> 16 & 0xFFu) > after)
                    return int(pixels[0] >> 16 & 0xFFu);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Index 0 is a valid frame, which is why a timeout is reported as -1.
        return -1;
    }
};

TEST_P(WebCamTextureOnMesa, AnUnreadableTextureShowsEachFrameThroughTheCacheStoredFlipped)
{
    HeadlessGL gl(GetParam(), 8, 8);
    if (!gl.IsReady())
        GTEST_SKIP() << "no OpenGL ES context through EGL";
    SyntheticCameraDesc desc;
    desc.name = "Pattern";
    desc.sizes = {{192, 144}};
    desc.rateRanges = {{100.0, 200.0, {1, 200}, {1, 100}}};
    CaptureKit::AddSyntheticCamera(desc);
    WebCamTexture* texture = CameraTexture("Pattern", 192);
    // Asked before Play, because a texture that is playing refuses the change.
    ASSERT_TRUE(texture->CanSetReadable(false));
    texture->SetReadable(false);
    texture->Play();
    ASSERT_TRUE(texture->IsCaptureInitialized());

    // Frames of an unreadable texture wait on the main queue: without it
    // being run the texture gets none.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // After 50 ms at 100 frames a second or more several frames have arrived, so a missing update
    // is due to the queue not having run.
    BaseVideoTexture::UpdateVideoTextures();
    EXPECT_FALSE(texture->DidUpdateThisFrame());

    std::vector<uint32_t> pixels;
    // Passing -1 accepts any index, 0 included.
    const int first = WaitForCacheFrame(*texture, -1, pixels);
    ASSERT_GE(first, 0);
    // The image goes to GL by way of the cache, so no CPU copy exists that a script could read.
    EXPECT_EQ(nullptr, texture->GetImageBuffer());
    EXPECT_TRUE(texture->IsVideoVerticallyMirrored());
    EXPECT_EQ(192, texture->GetVideoWidth());
    // GL's first row holds the frame's top row: the image is stored upside
    // down, as the mirrored flag says.
    for (int y = 0; y < 144; ++y)
        for (int x = (y == 0 ? 1 : 0); x < 192; ++x)
            ASSERT_EQ(AsReadBack(CaptureKit::SyntheticPatternPixel(x, y, 192, uint32_t(first))),
                      pixels[size_t(y) * 192 + size_t(x)])
                << x << ", " << y;

    // Later frames reuse the cache's texture: the ID keeps its GL name.
    const unsigned name = GetGfxDevice().GetNativeTextureName(texture->GetTextureID());
    // Waits for a higher index than the first, so the unchanged name is checked against new
    // contents and not the same frame twice.
    const int second = WaitForCacheFrame(*texture, first, pixels);
    ASSERT_GT(second, first);
    EXPECT_EQ(name, GetGfxDevice().GetNativeTextureName(texture->GetTextureID()));
    // One pixel is enough here: the expected value is computed with the new index, and the full
    // layout was compared above.
    EXPECT_EQ(AsReadBack(CaptureKit::SyntheticPatternPixel(5, 7, 192, uint32_t(second))), pixels[7 * 192 + 5]);

    // Stop hands the name back to the cache, which deletes it; the ID names
    // nothing, so the texture's own deletion cannot touch another texture.
    texture->Stop();
    EXPECT_EQ(0u, GetGfxDevice().GetNativeTextureName(texture->GetTextureID()));
    EXPECT_FALSE(texture->IsVideoVerticallyMirrored());
    // Asks GL itself, so the context must still be current. The name was read before Stop, as the
    // ID no longer leads to it.
    EXPECT_EQ(GL_FALSE, glIsTexture(name));
    // Runs whatever was still queued when the texture stopped; such a late frame must not bring
    // the texture back to life.
    CaptureKit::RunMainQueue();
    BaseVideoTexture::UpdateVideoTextures();
    EXPECT_FALSE(texture->DidUpdateThisFrame());
}

INSTANTIATE_TEST_SUITE_P(BothAPIs, WebCamTextureOnMesa, testing::Values(2, 3),
                         [](const testing::TestParamInfo<int>& info) { return info.param == 2 ? "GLES20" : "GLES30"; });

TEST_F(WebCamTextureTest, WithoutAGLContextTheCacheFailsAndEachFrameTriesAgain)
{
    // A recording device makes no GL context, and creating the cache needs one.
    RecordingGfxDevice device;
    SyntheticCameraDesc desc;
    desc.name = "Pattern";
    desc.sizes = {{192, 144}};
    desc.rateRanges = {{100.0, 200.0, {1, 200}, {1, 100}}};
    CaptureKit::AddSyntheticCamera(desc);
    WebCamTexture* texture = CameraTexture("Pattern", 192);
    texture->SetReadable(false);
    texture->Play();
    CapturedLog log;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Waits for the message twice: once would show that creating the cache failed, and the second
    // shows that a later frame tried again. The time limit keeps the test from hanging.
    while (log.Count("Error at CVOpenGLESTextureCacheCreate: -6660") < 2 && std::chrono::steady_clock::now() < end)
    {
        CaptureKit::RunMainQueue();
        BaseVideoTexture::UpdateVideoTextures();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // At least two and not exactly two, because several frames can be handled in one run of the
    // queue.
    EXPECT_GE(log.Count("Error at CVOpenGLESTextureCacheCreate: -6660"), 2);
    // The flag stays off because no frame was shown through the cache; the failure must not leave
    // the texture marked as flipped.
    EXPECT_FALSE(texture->IsVideoVerticallyMirrored());
    EXPECT_EQ(nullptr, texture->GetImageBuffer());
    texture->Stop();
}
} // namespace

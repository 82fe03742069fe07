/*
 * Drives screenshot capture from request to PNG file against fakes for the graphics device and the
 * scene. The fake framebuffer writes a tile number and pixel position into its colours, so a
 * decoded file shows which read and which pixel each output pixel came from. The fake scene
 * records the projections, texture biases and filtering limits in force at each render, which
 * shows both the temporary changes and their removal. A request is only noted;
 * CaptureRequestedScreenshot reads the pixels, and a writer stores the file in the background. A
 * test therefore calls WaitForScreenshotWriter before it looks for a file.
 */
#include "Runtime/Player/ScreenCapture.h"

#include "Runtime/Core/Files/ApplicationPaths.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ScreenCaptureScene.h"
#include "Tests/Core/CapturedLog.h"

#include <gtest/gtest.h>

#include <png.h>

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// A framebuffer whose every read is one tile: pixel (row r, column c) of read
// number t holds R = t, G = c, B = r, A = 0x7F. Rows count from the bottom.
struct FakeFramebuffer : GfxDevice
{
    // Doubles as the number of the next tile. A test that captures more than once sets it back to
    // 0 when it counts reads or compares read numbers.
    int reads = 0;
    int failAtRead = -1; // read number that fails, -1 = none
    std::vector<std::vector<int>> readRects;

    bool ReadPixelsRGBA(int x, int y, int width, int height, uint8_t* buffer) override
    {
        // Recorded and counted before the failure check, so a read that fails still shows up in
        // both.
        readRects.push_back({x, y, width, height});
        const int tile = reads++;
        if (tile == failAtRead)
            return false;
        for (int r = 0; r < height; ++r)
            for (int c = 0; c < width; ++c)
            {
                uint8_t* p = buffer + ((size_t)r * width + c) * 4;
                // A byte is enough for the tile number: the largest capture, 16 by 16, numbers its
                // reads 0 to 255.
                p[0] = (uint8_t)tile;
                p[1] = (uint8_t)c;
                p[2] = (uint8_t)r;
                p[3] = 0x7F;
            }
        return true;
    }
};

// Holds one camera's settings together with a log of the projections it was rendered with.
// implicitProjection decides whether the matrix comes from SettingsProjection or from the one that
// was set explicitly.
struct FakeCamera
{
    bool alive = true;
    bool orthographic = false;
    bool implicitProjection = true;
    Rectf viewport = Rectf(0, 0, 1, 1);
    Rectf pixelRect = Rectf(0, 0, 4, 2);
    Matrix4x4f explicitProjection;
    std::vector<Matrix4x4f> projectionsRendered;
};

// Keeps the current bias apart from the biases seen at render time, so a test can tell a temporary
// change from the restored value.
struct FakeTexture
{
    bool alive = true;
    bool hasMipMap = true;
    float bias = 0;
    int applied = 0;
    std::vector<float> biasesRendered;
};

// The matrix a camera has while its projection is implicit. The four offsets are non-zero and
// differ from each other, so code that overwrites an entry instead of adding to it, or picks the
// wrong one, gives a visible difference.
Matrix4x4f SettingsProjection()
{
    Matrix4x4f m;
    m.SetIdentity();
    m.Get(0, 2) = 0.25f;
    m.Get(1, 2) = -0.125f;
    m.Get(0, 3) = 0.5f;
    m.Get(1, 3) = 0.75f;
    return m;
}

// Keeps cameras and textures in maps by ID and lets tests fill them directly. The on-screen list
// is separate from the cameras, so a test can list a camera that is no longer alive.
struct FakeScene : ScreenCaptureScene
{
    Rectf window = Rectf(0, 0, 4, 2);
    std::map<int, FakeCamera> cameras;
    std::vector<int> onScreen;
    std::map<int, FakeTexture> textures;
    int minAniso = 2, maxAniso = 9;
    std::vector<std::pair<int, int>> anisoRendered;
    int renders = 0, repaints = 0;
    int killCameraAfterRender = 0; // camera ID that goes away after the first render

    Rectf GetWindowRect() override { return window; }
    void GetOnScreenCameras(dynamic_array<int>& ids) override
    {
        for (int id : onScreen)
            ids.push_back(id);
    }
    // count comes first because operator[] would insert a new camera, alive by default, for an
    // unknown ID.
    bool IsCameraAlive(int id) override { return cameras.count(id) && cameras[id].alive; }
    Rectf GetNormalizedViewportRect(int id) override { return cameras[id].viewport; }
    void SetNormalizedViewportRect(int id, const Rectf& rect) override { cameras[id].viewport = rect; }
    void ResetToImplicitProjection(int id) override { cameras[id].implicitProjection = true; }
    Rectf GetPixelRect(int id) override { return cameras[id].pixelRect; }
    bool IsOrthographic(int id) override { return cameras[id].orthographic; }
    Matrix4x4f GetProjectionMatrix(int id) override
    {
        return cameras[id].implicitProjection ? SettingsProjection() : cameras[id].explicitProjection;
    }
    // Setting a matrix ends the implicit state, and it stays ended until
    // ResetToImplicitProjection. That is how a test notices a camera that was not restored.
    void SetProjectionMatrix(int id, const Matrix4x4f& m) override
    {
        cameras[id].implicitProjection = false;
        cameras[id].explicitProjection = m;
    }
    // Takes a snapshot of the state that the capture has set up for this tile. The camera is
    // marked dead after the snapshot, so it still has the first render in its log.
    void RenderOnScreenCameras() override
    {
        ++renders;
        for (auto& [id, camera] : cameras)
            if (camera.alive)
                camera.projectionsRendered.push_back(GetProjectionMatrix(id));
        for (auto& [id, texture] : textures)
            texture.biasesRendered.push_back(texture.bias);
        anisoRendered.push_back({minAniso, maxAniso});
        if (killCameraAfterRender != 0)
            cameras[killCameraAfterRender].alive = false;
    }
    void RepaintGUI() override { ++repaints; }
    void FindAllTextures(dynamic_array<int>& ids) override
    {
        for (auto& [id, texture] : textures)
            ids.push_back(id);
    }
    bool IsTextureAlive(int id) override { return textures.count(id) && textures[id].alive; }
    bool HasMipMap(int id) override { return textures[id].hasMipMap; }
    float GetMipBias(int id) override { return textures[id].bias; }
    void SetMipBias(int id, float bias) override { textures[id].bias = bias; }
    void ApplySettings(int id) override { ++textures[id].applied; }
    void GetAnisoLimits(int& minimum, int& maximum) override
    {
        minimum = minAniso;
        maximum = maxAniso;
    }
    void SetAnisoLimits(int minimum, int maximum) override
    {
        minAniso = minimum;
        maxAniso = maximum;
    }
};

// ok stays false when the file cannot be opened or decoded, so tests assert it before they index
// into the pixels.
struct PngImage
{
    bool ok = false;
    int width = 0, height = 0, colorType = -1, bitDepth = 0;
    std::vector<uint8_t> rgb; // rows in file order
};

// Decodes with libpng and asks for no conversions, so colour type, depth and row order are those
// stored in the file.
PngImage ReadPng(const std::string& path)
{
    PngImage image;
    FILE* file = fopen(path.c_str(), "rb");
    if (file == nullptr)
        return image;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // With no error handlers given, libpng reports a failure by jumping back to this point. The
    // jump target must be set before the first read call, and this branch releases the reader and
    // the file.
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_read_struct(&png, &info, nullptr);
        fclose(file);
        image.ok = false;
        return image;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    image.width = (int)png_get_image_width(png, info);
    image.height = (int)png_get_image_height(png, info);
    image.colorType = png_get_color_type(png, info);
    image.bitDepth = png_get_bit_depth(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    // Rows are packed without padding, which is why the tests can find a pixel at (row * width +
    // column) * 3.
    image.rgb.resize(rowBytes * image.height);
    for (int y = 0; y < image.height; ++y)
        png_read_row(png, image.rgb.data() + y * rowBytes, nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    fclose(file);
    image.ok = true;
    return image;
}

// Owns the fakes and a temporary folder. The device and scene are registered as plain pointers to
// members, so TearDown has to unregister them before the fixture is destroyed.
class ScreenCaptureTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
        // pointer to a literal.
        char folder[] = "/tmp/ardyn-capture-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(folder));
        m_Root = folder;
        // This fixture does not create the Documents folder. One test relies on the path being
        // free and puts a regular file there.
        m_Documents = m_Root + "/Documents";
        SetApplicationFoldersOverride(m_Root, m_Documents, m_Root);
        SetGfxDevice(&framebuffer);
        SetScreenCaptureScene(&scene);
    }
    void TearDown() override
    {
        // Comes first because a writer may still be storing a file in the folder that is removed
        // at the end.
        WaitForScreenshotWriter();
        SetGfxDevice(nullptr);
        SetScreenCaptureScene(nullptr);
        ClearApplicationFoldersOverride();
        std::system(("rm -rf '" + m_Root + "'").c_str());
    }

    // Captures a request and waits for its file.
    PngImage Capture(const char* name, int superSize)
    {
        RequestScreenshot(name, superSize);
        EXPECT_TRUE(IsScreenshotRequested());
        CaptureRequestedScreenshot();
        // The request is cleared by the capture itself, before the writer has necessarily
        // finished.
        EXPECT_FALSE(IsScreenshotRequested());
        // Without this wait the file could be missing or half written when it is read.
        WaitForScreenshotWriter();
        return ReadPng(m_Documents + "/" + name);
    }

    bool FileExists(const char* name) { return access((m_Documents + "/" + name).c_str(), F_OK) == 0; }

    FakeFramebuffer framebuffer;
    FakeScene scene;
    std::string m_Root, m_Documents;
};

TEST_F(ScreenCaptureTest, SuperSizeIsClampedToZeroToSixteen)
{
    struct Case
    {
        int requested, factor;
    };
    // The window is 4 by 2, so the image size shows the factor used. Requests of 0 and -3 act as
    // factor 1; 17 is cut to 16, which gives a 64 by 32 image from 16 * 16 = 256 reads.
    const Case cases[] = {{0, 1}, {1, 1}, {2, 2}, {17, 16}, {-3, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.requested);
        framebuffer.reads = 0;
        const PngImage png = Capture("clamp.png", c.requested);
        ASSERT_TRUE(png.ok);
        EXPECT_EQ(4 * c.factor, png.width);
        EXPECT_EQ(2 * c.factor, png.height);
        EXPECT_EQ(c.factor * c.factor, framebuffer.reads);
    }
}

TEST_F(ScreenCaptureTest, FileIsAnRGBPngWithTheFramesTopRowFirst)
{
    scene.window = Rectf(1.9f, 2.5f, 4.7f, 2.2f); // truncated to (1, 2, 4, 2)
    const PngImage png = Capture("frame.png", 0);
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(PNG_COLOR_TYPE_RGB, png.colorType);
    EXPECT_EQ(8, png.bitDepth);
    ASSERT_EQ(4, png.width);
    ASSERT_EQ(2, png.height);
    EXPECT_EQ((std::vector<int>{1, 2, 4, 2}), framebuffer.readRects.at(0));
    // File row 0 is the framebuffer's top row (row 1 counted from the bottom).
    for (int fileRow = 0; fileRow < 2; ++fileRow)
        for (int column = 0; column < 4; ++column)
        {
            // The framebuffer has four bytes per pixel and the file three, so the 0x7F alpha must
            // be gone. Blue holds the framebuffer row, which runs from 1 down to 0 as the file row
            // goes up.
            const uint8_t* p = &png.rgb[(fileRow * 4 + column) * 3];
            EXPECT_EQ(0, p[0]);
            EXPECT_EQ(column, p[1]);
            EXPECT_EQ(1 - fileRow, p[2]);
        }
    EXPECT_EQ(0, scene.renders) << "a plain capture reads the frame as rendered";
}

TEST_F(ScreenCaptureTest, SuperSizeTwoRendersFourSubPixelOffsetsAndInterleavesTheTiles)
{
    // Camera 10 is 4 by 2 pixels, so half its size is 2 and 1; camera 12 is 8 by 8, with a half
    // size of 4. These are the divisors in the checks below.
    scene.cameras[10].pixelRect = Rectf(0, 0, 4, 2);
    scene.cameras[12].orthographic = true;
    scene.cameras[12].pixelRect = Rectf(0, 0, 8, 8);
    scene.onScreen = {10, 12};

    const PngImage png = Capture("big.png", 2);
    ASSERT_TRUE(png.ok);
    ASSERT_EQ(8, png.width);
    ASSERT_EQ(4, png.height);
    EXPECT_EQ(4, scene.renders);
    EXPECT_EQ(4, scene.repaints);

    // Renders in the order (i, j) = (0, 0), (0, 1), (1, 0), (1, 1).
    const float offsets[4][2] = {{-0.5f, -0.5f}, {0, -0.5f}, {-0.5f, 0}, {0, 0}};
    const Matrix4x4f base = SettingsProjection();
    ASSERT_EQ(4u, scene.cameras[10].projectionsRendered.size());
    ASSERT_EQ(4u, scene.cameras[12].projectionsRendered.size());
    for (int t = 0; t < 4; ++t)
    {
        SCOPED_TRACE(t);
        const float dx = offsets[t][0], dy = offsets[t][1];
        const Matrix4x4f& perspective = scene.cameras[10].projectionsRendered[t];
        // A perspective camera is shifted through the third column. In render 0 the offset is -0.5
        // both ways: 0.25 - 0.5 / 2 = 0 for x, and -0.125 - 0.5 / 1 = -0.625 for y.
        EXPECT_FLOAT_EQ(base.Get(0, 2) + dx / 2.0f, perspective.Get(0, 2));
        EXPECT_FLOAT_EQ(base.Get(1, 2) + dy / 1.0f, perspective.Get(1, 2));
        EXPECT_FLOAT_EQ(base.Get(0, 3), perspective.Get(0, 3));
        const Matrix4x4f& ortho = scene.cameras[12].projectionsRendered[t];
        // An orthographic camera is shifted through the fourth column and with the opposite sign.
        // In render 0 that is 0.5 + 0.5 / 4 = 0.625 for x and 0.75 + 0.5 / 4 = 0.875 for y, while
        // the third column stays as it was.
        EXPECT_FLOAT_EQ(base.Get(0, 3) - dx / 4.0f, ortho.Get(0, 3));
        EXPECT_FLOAT_EQ(base.Get(1, 3) - dy / 4.0f, ortho.Get(1, 3));
        EXPECT_FLOAT_EQ(base.Get(0, 2), ortho.Get(0, 2));
    }

    // Result pixel (row k*2 + i, column l*2 + j) is tile pixel (k, l) of the
    // render i*2 + j; the file holds the rows top first.
    for (int fileRow = 0; fileRow < 4; ++fileRow)
        for (int column = 0; column < 8; ++column)
        {
            // Turns the file row back into a row counted from the bottom. File row 0 is row 3; at
            // column 5 its pixel comes from tile 1 * 2 + 1 = 3, tile column 2 and tile row 1.
            const int row = 3 - fileRow;
            const uint8_t* p = &png.rgb[(fileRow * 8 + column) * 3];
            EXPECT_EQ((row % 2) * 2 + column % 2, p[0]) << row << "," << column;
            EXPECT_EQ(column / 2, p[1]);
            EXPECT_EQ(row / 2, p[2]);
        }
    // Row 1, column 0 comes from the render with i = 1, j = 0.
    EXPECT_EQ(2, png.rgb[(2 * 8 + 0) * 3]);
}

// Captures twice with the same scene, so state left over from the first run would make the
// expected values of the second wrong.
TEST_F(ScreenCaptureTest, SuperSizeRestoresCamerasTexturesAndFilteringLimits)
{
    scene.cameras[10].viewport = Rectf(0.1f, 0.2f, 0.5f, 0.6f);
    scene.cameras[12].viewport = Rectf(0, 0, 0.5f, 1);
    scene.cameras[14].alive = false; // listed but gone: skipped
    scene.onScreen = {10, 12, 14};
    scene.textures[30].bias = 0.5f;
    scene.textures[32].bias = -0.25f;
    // A texture without mip maps must keep its bias during the renders, yet its settings are still
    // applied.
    scene.textures[32].hasMipMap = false;

    for (int n : {2, 4})
    {
        SCOPED_TRACE(n);
        // Logs are emptied per factor because the checks below expect n * n entries from this
        // capture alone. Camera 12's log is not cleared, as its entries are not examined here.
        scene.cameras[10].projectionsRendered.clear();
        scene.textures[30].biasesRendered.clear();
        scene.textures[32].biasesRendered.clear();
        scene.anisoRendered.clear();
        ASSERT_TRUE(Capture("restore.png", n).ok);

        // The bias drops by 1 and by a further log2 of the factor. From 0.5 that gives -1.5 at
        // factor 2 and -2.5 at factor 4.
        for (float bias : scene.textures[30].biasesRendered)
            EXPECT_FLOAT_EQ(0.5f - 1.0f - std::log2((float)n), bias);
        EXPECT_EQ((std::vector<float>(n * n, -0.25f)), scene.textures[32].biasesRendered);
        // Both filtering limits are held at 16 through all n * n renders, then go back to 2 and 9
        // below.
        EXPECT_EQ((std::vector<std::pair<int, int>>(n * n, {16, 16})), scene.anisoRendered);

        EXPECT_FLOAT_EQ(0.5f, scene.textures[30].bias);
        EXPECT_FLOAT_EQ(-0.25f, scene.textures[32].bias);
        EXPECT_EQ(2, scene.minAniso);
        EXPECT_EQ(9, scene.maxAniso);
        for (int id : {10, 12})
            EXPECT_TRUE(scene.cameras[id].implicitProjection) << id;
        EXPECT_EQ(Rectf(0.1f, 0.2f, 0.5f, 0.6f), scene.cameras[10].viewport);
        EXPECT_EQ(Rectf(0, 0, 0.5f, 1), scene.cameras[12].viewport);
        EXPECT_TRUE(scene.cameras[14].projectionsRendered.empty());
    }
    // Each capture applies every texture's settings once with the new bias and
    // once with the restored one.
    EXPECT_EQ(4, scene.textures[30].applied);
    EXPECT_EQ(4, scene.textures[32].applied);
}

// Camera 12 goes away after the first of four renders. Camera 10 must still get all four and be
// restored, while camera 12 keeps the explicit projection it was last given.
TEST_F(ScreenCaptureTest, CamerasThatGoAwayDuringTheCaptureAreSkipped)
{
    scene.cameras[10].viewport = Rectf(0.25f, 0, 0.5f, 1);
    scene.cameras[12].viewport = Rectf(0, 0, 1, 1);
    scene.onScreen = {10, 12};
    scene.killCameraAfterRender = 12;

    ASSERT_TRUE(Capture("gone.png", 2).ok);
    EXPECT_EQ(4u, scene.cameras[10].projectionsRendered.size());
    EXPECT_EQ(1u, scene.cameras[12].projectionsRendered.size());
    EXPECT_FALSE(scene.cameras[12].implicitProjection) << "a camera that went away is not restored";
    EXPECT_TRUE(scene.cameras[10].implicitProjection);
}

TEST_F(ScreenCaptureTest, UnreadableFramesFailWithoutWritingAFile)
{
    struct Case
    {
        int superSize;
        int failAtRead;
        int expectedReads;
    };
    // A plain capture's only read, and the third tile of a super-size capture.
    const Case cases[] = {{0, 0, 1}, {2, 2, 3}};
    // A failed read ends the capture at once: with the third of four tiles failing, three reads
    // are made and the fourth is not attempted.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.superSize);
        // A new log per case keeps the message of the case before out of the count of 1.
        CapturedLog log;
        framebuffer.reads = 0;
        framebuffer.failAtRead = c.failAtRead;
        scene.textures[30].bias = 0.5f;
        RequestScreenshot("broken.png", c.superSize);
        CaptureRequestedScreenshot();
        WaitForScreenshotWriter();
        EXPECT_FALSE(IsScreenshotRequested());
        EXPECT_EQ(c.expectedReads, framebuffer.reads);
        EXPECT_EQ(1, log.Count("Failed to capture screen shot"));
        EXPECT_FALSE(FileExists("broken.png"));
        // Bias and filtering limits were changed for the super-size case, so these checks show
        // that a failure also goes through the restoring steps.
        EXPECT_FLOAT_EQ(0.5f, scene.textures[30].bias);
        EXPECT_EQ(2, scene.minAniso);
    }
}

TEST_F(ScreenCaptureTest, WindowsOutOfRangeFailWithoutReading)
{
    const float nan = std::nanf("");
    struct Case
    {
        Rectf window;
        int superSize;
    };
    // A height of 0.5 truncates to 0 and 3e9 does not fit an int, so neither gives a usable size.
    // The last two are valid integers but too long: 70000 * 16 = 1120000 and 1000001 both exceed
    // libpng's default limit of one million per side.
    const Case cases[] = {
        {Rectf(0, 0, 0, 2), 0},
        {Rectf(0, 0, 4, 0.5f), 2},
        {Rectf(0, 0, -4, 2), 0},
        {Rectf(0, 0, nan, 2), 0},
        {Rectf(nan, 0, 4, 2), 0},
        {Rectf(0, 0, 3e9f, 2), 0},
        // Sides the PNG file could not hold.
        {Rectf(0, 0, 70000, 2), 16},
        {Rectf(0, 0, 2, 1000001), 0},
    };
    for (const Case& c : cases)
    {
        CapturedLog log;
        framebuffer.reads = 0;
        scene.window = c.window;
        RequestScreenshot("range.png", c.superSize);
        CaptureRequestedScreenshot();
        EXPECT_FALSE(IsScreenshotRequested());
        EXPECT_EQ(0, framebuffer.reads);
        // Rejection has to happen before the first render, or cameras and textures would be
        // altered for a capture that cannot succeed.
        EXPECT_EQ(0, scene.renders);
        EXPECT_EQ(1, log.Count("Failed to capture screen shot"));
    }
    // One wait after the loop is enough, since the cases share a file name and none of them may
    // create it.
    WaitForScreenshotWriter();
    EXPECT_FALSE(FileExists("range.png"));
}

// Clears what SetUp registered. The request must still be used up, or it would stay pending for a
// later frame.
TEST_F(ScreenCaptureTest, WithoutAGraphicsDeviceTheCaptureFails)
{
    SetGfxDevice(nullptr);
    SetScreenCaptureScene(nullptr);
    CapturedLog log;
    RequestScreenshot("none.png", 0);
    CaptureRequestedScreenshot();
    EXPECT_EQ(1, log.Count("Failed to capture screen shot"));
    EXPECT_FALSE(IsScreenshotRequested());
    WaitForScreenshotWriter();
    EXPECT_FALSE(FileExists("none.png"));
}

TEST_F(ScreenCaptureTest, ALaterRequestReplacesAPendingOne)
{
    CaptureRequestedScreenshot(); // nothing requested: nothing happens
    EXPECT_EQ(0, framebuffer.reads);

    RequestScreenshot("first.png", 4);
    RequestScreenshot("second.png", 0);
    CaptureRequestedScreenshot();
    WaitForScreenshotWriter();
    // One read and a width of 4 show that the later request replaced the factor along with the
    // name: the first request, at factor 4, would have needed 16 reads and given a width of 16.
    EXPECT_EQ(1, framebuffer.reads);
    EXPECT_FALSE(FileExists("first.png"));
    const PngImage png = ReadPng(m_Documents + "/second.png");
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(4, png.width);
}

// Starts three captures with no wait between them. Each file must be complete, so a capture may
// not overwrite the pixels or the name that an earlier writer is still using.
TEST_F(ScreenCaptureTest, ANewCaptureWaitsForThePreviousWriter)
{
    for (int i = 0; i < 3; ++i)
    {
        const std::string name = "shot" + std::to_string(i) + ".png";
        RequestScreenshot(name.c_str(), 2);
        CaptureRequestedScreenshot();
    }
    WaitForScreenshotWriter();
    for (int i = 0; i < 3; ++i)
    {
        const PngImage png = ReadPng(m_Documents + "/shot" + std::to_string(i) + ".png");
        ASSERT_TRUE(png.ok) << i;
        EXPECT_EQ(8, png.width);
    }
}

TEST_F(ScreenCaptureTest, AFileThatCannotBeWrittenIsReportedByTheWriter)
{
    // The documents folder is taken by a regular file.
    FILE* blocker = fopen(m_Documents.c_str(), "wb");
    ASSERT_NE(nullptr, blocker);
    // Closed at once, as the empty file is needed just for its name: no folder can exist at that
    // path, so the screenshot has nowhere to go.
    fclose(blocker);
    CapturedLog log;
    RequestScreenshot("blocked.png", 0);
    CaptureRequestedScreenshot();
    WaitForScreenshotWriter();
    // The two messages mark different stages. Reading the pixels worked, so the capture reports
    // nothing, and the failure appears when the writer tries to store the file.
    EXPECT_EQ(1, log.Count("Failed to store screen shot"));
    EXPECT_EQ(0, log.Count("Failed to capture screen shot"));
}
} // namespace

/*
 * Texture uploads run on a headless GL context and are judged by the pixels read back, the GL
 * calls recorded, the log text and the memory booked for each texture. The TextureUpload fixture
 * repeats its tests with API 2 and 3 and prepares context, view and draw state before each body,
 * while the TextureUploadES30 tests build their own context. A test creates an id, uploads into
 * it, checks the result and deletes the texture. Captures and recorders have to exist before the
 * call they watch. The capability table steers whether data goes up as it is, is decoded first or
 * is refused.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Tests/GfxDevice/GLCallRecorder.h"
#include "Tests/GfxDevice/DrawState.h"
#include "Tests/GfxDevice/HeadlessGL.h"
#include "Tests/Support/EngineLogCapture.h"

namespace
{
const int kUploadSize = 8;

// Uploads through the device, then samples the texture over the whole
// screen (point filtering, no tint) and reads the pixels back.
class TextureUpload : public testing::TestWithParam<int>
{
protected:
    // A fatal assertion here keeps the test body from running, so no test draws with a context
    // that failed to start. The draw state has to let the sampled alpha through unblended, because
    // the 16-bit luminance-alpha test compares the alpha it reads back.
    void SetUp() override
    {
        m_GL = std::make_unique<HeadlessGL>(GetParam(), kUploadSize, kUploadSize);
        ASSERT_TRUE(m_GL->IsReady());
        SetFullScreenView(Device(), kUploadSize, kUploadSize);
        SetOpaqueWithoutDepth(Device());
    }
    // The cast is unchecked, so it holds only while HeadlessGL creates a GfxDeviceGLES for both
    // API values.
    GfxDeviceGLES& Device() { return static_cast<GfxDeviceGLES&>(m_GL->Device()); }

    std::vector<uint8_t> DrawTexture(TextureID texture) { return DrawTextureFullScreen(Device(), texture, kUploadSize); }

    std::unique_ptr<HeadlessGL> m_GL;
};

// Walks the pixels four bytes at a time and compares each with the single expected colour, channel
// by channel. The first mismatch ends this function only, not the test that called it. An empty
// vector makes no comparison.
void ExpectEveryUploadedPixel(const std::vector<uint8_t>& pixels, const std::vector<int>& rgba, int tolerance = 1)
{
    for (size_t i = 0; i < pixels.size(); i += 4)
        for (int c = 0; c < 4; ++c)
            ASSERT_NEAR(rgba[c], pixels[i + c], tolerance) << "pixel " << i / 4 << " channel " << c;
}

// Four PVRTC 4-bit blocks (8x8) whose two colours are both pure green.
std::vector<uint8_t> GreenPvrtc()
{
    // Each half is 0x8000 | 0x3E0 = 0x83E0: opaque, green at its 5-bit maximum of 31, red and blue
    // 0. Together they give 0x83E083E0. As both colours are equal, the modulation word 0xE4E4E4E4
    // can mix them in any ratio and still yield green.
    const uint32_t colors = (0x8000u | (31u << 5)) << 16 | (0x8000u | (31u << 5));
    std::vector<uint8_t> data;
    // Modulation word first, then colours, each low byte first, so the colours go out as E0 83 E0
    // 83. Four blocks of 8 bytes make the 32 bytes of the 8x8 image.
    for (int block = 0; block < 4; ++block)
        for (uint32_t word : {0xE4E4E4E4u, colors})
            for (int b = 0; b < 4; ++b)
                data.push_back(uint8_t(word >> (8 * b)));
    return data;
}
} // namespace

TEST_P(TextureUpload, CompressedFormatTheGpuLacksIsDecodedAndSampled)
{
    // Decoding happens only for a format the capability table lacks. With native support the test
    // would no longer reach that path, so it stops here.
    ASSERT_FALSE(GetGpuCaps().supportsTextureFormat[32]) << "Mesa has no PVRTC";
    const std::vector<uint8_t> data = GreenPvrtc();
    const TextureID texture = GfxDevice::CreateTextureID();
    BeginConsoleCapture();
    Device().UploadTexture2D(texture, kTexDim2D, data.data(), int(data.size()), 8, 8, 32, 1, 0, 0, 0, 0);
    const std::string console = EndConsoleCapture();
    // The two devices word the warning differently, so the expected text follows the API. Finding
    // it shows that the data took the decoding path, which the pixels alone could not tell.
    EXPECT_NE(std::string::npos, console.find(GetParam() == 3
                                                   ? "WARNING: PVRTC compressed texture format not supported, decompressing!"
                                                   : "WARNING: PVRTC texture format is not supported, decompressing texture"))
        << console;
    EXPECT_EQ(GLenum(GL_NO_ERROR), gGL.GetError());
    ExpectEveryUploadedPixel(DrawTexture(texture), {0, 255, 0, 255});
    Device().DeleteTexture(texture);
}

TEST_P(TextureUpload, LevelsNarrowerThanABlockKeepTheirRows)
{
    // A 2x1 PVRTC level decodes from four white blocks (the format's
    // minimum); only its own row and columns are uploaded.
    const uint32_t white = 0xFFFFFFFFu;
    std::vector<uint8_t> data;
    // Both colours have all their bits set, so modulation 0 gives opaque white. The 32 bytes
    // describe 8x8 texels, of which this level keeps two.
    for (int block = 0; block < 4; ++block)
        for (uint32_t word : {0u, white})
            for (int b = 0; b < 4; ++b)
                data.push_back(uint8_t(word >> (8 * b)));
    const TextureID texture = GfxDevice::CreateTextureID();
    BeginConsoleCapture();
    Device().UploadTexture2D(texture, kTexDim2D, data.data(), int(data.size()), 2, 1, 32, 1, 0, 0, 0, 0);
    EndConsoleCapture();
    EXPECT_EQ(GLenum(GL_NO_ERROR), gGL.GetError());
    // Stretched over the 8x8 screen, each of the two texels covers 4 columns and all 8 rows.
    ExpectEveryUploadedPixel(DrawTexture(texture), {255, 255, 255, 255});
    Device().DeleteTexture(texture);
}

TEST_P(TextureUpload, SubRectangleReplacesOnlyItsTexels)
{
    std::vector<uint8_t> red(2 * 2 * 4);
    for (size_t i = 0; i < red.size(); i += 4)
        red[i] = 255, red[i + 3] = 255;
    const TextureID texture = GfxDevice::CreateTextureID();
    Device().UploadTexture2D(texture, kTexDim2D, red.data(), int(red.size()), 2, 2, 4, 1, 0, 0, 0, 0);
    // One blue texel at (1, 1).
    const uint8_t blue[4] = {0, 0, 255, 255};
    // A sub-rectangle can only replace texels of a level that already has storage, so the full 2x2
    // upload has to come first.
    Device().UploadTextureSubRect(texture, 0, 1, 1, 1, 1, blue, 4, 4, 0);
    EXPECT_EQ(GLenum(GL_NO_ERROR), gGL.GetError());
    const std::vector<uint8_t> pixels = DrawTexture(texture);
    for (int y = 0; y < kUploadSize; ++y)
        for (int x = 0; x < kUploadSize; ++x)
        {
            const uint8_t* p = pixels.data() + (y * kUploadSize + x) * 4;
            // Each texel of the 2x2 texture covers 4x4 pixels, so texel (1, 1) fills x and y from
            // 4 to 7: pixel (5, 6) is blue and (5, 3) still red.
            const bool isBlue = x >= kUploadSize / 2 && y >= kUploadSize / 2;
            ASSERT_EQ(isBlue ? 0 : 255, p[0]) << x << "," << y;
            ASSERT_EQ(isBlue ? 255 : 0, p[2]) << x << "," << y;
        }
    Device().DeleteTexture(texture);
}

TEST_P(TextureUpload, CubeFacesReachTheirOwnFace)
{
    // Face n of a 4x4 cube filled with the grey value 40 * (n + 1).
    const int faceBytes = 4 * 4 * 4;
    std::vector<uint8_t> data(6 * faceBytes);
    // Faces lie one after another, 64 bytes each, so texel 5 of face 2 starts at 2 * 64 + 5 * 4 =
    // 148. The greys run from 40 to 240, which fits a byte and differs for each face, so swapped
    // faces would show.
    for (int face = 0; face < 6; ++face)
        for (int i = 0; i < 16; ++i)
            for (int c = 0; c < 4; ++c)
                data[face * faceBytes + i * 4 + c] = uint8_t(c == 3 ? 255 : 40 * (face + 1));
    const TextureID texture = GfxDevice::CreateTextureID();
    // The size given is that of one face, 64 bytes, not the 384 of the whole array.
    Device().UploadTextureCube(texture, data.data(), faceBytes, 4, 4, 1, 0);
    ASSERT_EQ(GLenum(GL_NO_ERROR), gGL.GetError());
    // Each face read back through a framebuffer of the test's own.
    GLint previous = 0;
    // These calls go straight to GL and not through the device, so the binding it had is kept and
    // put back after the loop.
    gGL.GetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint framebuffer = 0;
    gGL.GenFramebuffers(1, &framebuffer);
    gGL.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    for (int face = 0; face < 6; ++face)
    {
        // The six face targets are consecutive GL constants starting at positive X, so adding the
        // index selects the face. GL needs its own texture name here, hence the lookup from the
        // device's id.
        gGL.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_CUBE_MAP_POSITIVE_X + face,
                                 TextureIdMap::QueryNativeTexture(texture), 0);
        uint8_t pixel[4] = {};
        // A face has one grey throughout, so a single pixel from inside it is enough.
        gGL.ReadPixels(2, 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        EXPECT_EQ(40 * (face + 1), pixel[0]) << "face " << face;
    }
    gGL.BindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    gGL.DeleteFramebuffers(1, &framebuffer);
    Device().DeleteTexture(texture);
}

TEST_P(TextureUpload, TheDeviceCountsEachTexturesMemoryAsItsLastUpload)
{
    // total is a reference and shows the live counter at each check below; before is a copy and
    // stays at the starting value. Working with differences keeps textures the device already owns
    // out of the sums.
    const int64_t& total = Device().GetFrameStats().TextureBytes();
    const int64_t before = total;
    // 1024 + 256 = 1280 bytes, enough for both levels of the first upload. The later, smaller
    // uploads read from the start of the same buffer.
    std::vector<uint8_t> pixels(16 * 16 * 4 + 8 * 8 * 4, 200);
    const TextureID plain = GfxDevice::CreateTextureID();
    const TextureID cube = GfxDevice::CreateTextureID();
    // 16x16 and its 8x8 level, 4 bytes a texel.
    Device().UploadTexture2D(plain, kTexDim2D, pixels.data(), int(pixels.size()), 16, 16, kTexFormatRGBA32, 2, 0, 0,
                             0, 0);
    EXPECT_EQ(before + 1280, total);
    // Uploaded again smaller: the new size replaces the old.
    Device().UploadTexture2D(plain, kTexDim2D, pixels.data(), 8 * 8 * 4, 8, 8, kTexFormatRGBA32, 1, 0, 0, 0, 0);
    EXPECT_EQ(before + 256, total);
    Device().UploadTextureCube(cube, pixels.data(), 4 * 4 * 4, 4, kTexFormatRGBA32, 1, 0);
    // Six faces of 4 * 4 * 4 = 64 bytes add 384 to the 256 the plain texture still holds.
    EXPECT_EQ(before + 256 + 6 * 64, total);
    // Only the latest size is taken off: 256, not the 1280 of the first upload.
    Device().DeleteTexture(plain);
    EXPECT_EQ(before + 6 * 64, total);
    Device().DeleteTexture(cube);
    EXPECT_EQ(before, total);
}

// The 16-bit attenuation curve the built-in textures make wherever the
// device takes it: the ES 2.0 device (which does not) keeps its high byte as
// alpha, the ES 3.0 device samples it as luminance-alpha, so both show the
// same alpha.
TEST_P(TextureUpload, SixteenBitLuminanceAlphaIsSampledWithItsHighByteAsAlpha)
{
    std::vector<uint8_t> texels(4 * 4 * 2);
    // The low byte comes first, so the texel is 0xC010. The two bytes differ so that alpha taken
    // from the wrong one would read 0x10 and fail.
    for (size_t i = 0; i < texels.size(); i += 2)
        texels[i] = 0x10, texels[i + 1] = 0xC0;
    const TextureID texture = GfxDevice::CreateTextureID();
    EngineLogCapture log;
    Device().UploadTexture2D(texture, kTexDim2D, texels.data(), int(texels.size()), 4, 4, kTexFormatAlphaLum16, 1, 0,
                             0, 0, 0);
    EXPECT_EQ(0, log.Count("Format not supported"));
    EXPECT_EQ(GLenum(GL_NO_ERROR), gGL.GetError());
    const std::vector<uint8_t> pixels = DrawTexture(texture);
    // Without this an empty readback would skip the loop and pass.
    ASSERT_FALSE(pixels.empty());
    for (size_t i = 0; i < pixels.size(); i += 4)
        ASSERT_NEAR(0xC0, pixels[i + 3], 1) << "pixel " << i / 4;
    Device().DeleteTexture(texture);
}

TEST_P(TextureUpload, FormatsWithoutADecoderAreNotUploaded)
{
    if (GetParam() == 3)
        GTEST_SKIP() << "the ES 3.0 device takes ASTC natively here";
    const std::vector<uint8_t> block(16, 0);
    const TextureID texture = GfxDevice::CreateTextureID();
    EngineLogCapture log;
    // Made after the id and just before the upload, so the counts below cover the upload and
    // nothing earlier.
    GLCallRecorder recorder;
    Device().UploadTexture2D(texture, kTexDim2D, block.data(), 16, 4, 4, 48, 1, 0, 0, 0, 0);
    EXPECT_EQ(0, recorder.Count("glTexImage2D") + recorder.Count("glCompressedTexImage2D"));
    EXPECT_EQ(1, log.Count("Decompressing texture format 48 failed"));
    Device().DeleteTexture(texture);
}

TEST_P(TextureUpload, CompressedFormatsTheCpuDoesNotDecodeAreNotUploadedWithoutGpuSupport)
{
    // DXT, ETC1 and ATC are decoded by the GPU or not at all.
    const std::vector<uint8_t> block(16, 0);
    // caps refers to the live table the device consults, so the flag cleared for one format is put
    // back right after its upload, before the next format is tried.
    GpuCaps& caps = GetGpuCaps();
    for (int format : {10, 12, 34, 35})
    {
        const bool supported = caps.supportsTextureFormat[format];
        caps.supportsTextureFormat[format] = false;
        const TextureID texture = GfxDevice::CreateTextureID();
        EngineLogCapture log;
        GLCallRecorder recorder;
        BeginConsoleCapture();
        Device().UploadTexture2D(texture, kTexDim2D, block.data(), 16, 4, 4, format, 1, 0, 0, 0, 0);
        EndConsoleCapture();
        caps.supportsTextureFormat[format] = supported;
        EXPECT_EQ(0, recorder.Count("glTexImage2D") + recorder.Count("glCompressedTexImage2D")) << format;
        EXPECT_EQ(1, log.Count("Decompressing")) << format;
        Device().DeleteTexture(texture);
    }
}

// The values reach the fixture through GetParam() as the API to create. The lambda makes the
// suffix of each test name, which has to be unique and limited to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(BothAPIs, TextureUpload, testing::Values(2, 3),
                         [](const testing::TestParamInfo<int>& info)
                         { return info.param == 3 ? "ES30" : "ES20"; });

TEST(TextureUploadES30, EtcOneGoesUpAsEtcTwoAndDxtNatively)
{
    HeadlessGL gl(3, 8, 8);
    ASSERT_TRUE(gl.IsReady());
    // One 4x4 block each: 8 bytes for ETC, 16 for DXT5. ETC2 decoders accept ETC1 blocks
    // unchanged, so no conversion is needed on ES 3.0.
    const uint8_t etc[8] = {0xAA, 0x55, 0x00, 0x00, 0, 0, 0, 0};
    const uint8_t dxt5[16] = {0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0x1F, 0x00, 0x1F, 0x00, 0, 0, 0, 0};
    const TextureID a = GfxDevice::CreateTextureID(), b = GfxDevice::CreateTextureID();
    BeginConsoleCapture();
    GLCallRecorder recorder;
    gl.Device().UploadTexture2D(a, kTexDim2D, etc, 8, 4, 4, 34, 1, 0, 0, 0, 0);
    gl.Device().UploadTexture2D(b, kTexDim2D, dxt5, 16, 4, 4, 12, 1, 0, 0, 0, 0);
    const std::string console = EndConsoleCapture();
    EXPECT_EQ(std::string::npos, console.find("WARNING")) << console;
    // Two compressed uploads and no plain one show that neither texture was decoded on the way.
    EXPECT_EQ(2, recorder.Count("glCompressedTexImage2D"));
    EXPECT_EQ(0, recorder.Count("glTexImage2D"));
    EXPECT_EQ(GLenum(GL_NO_ERROR), gGL.GetError());
    gl.Device().DeleteTexture(a);
    gl.Device().DeleteTexture(b);
}

TEST(TextureUploadES30, UploadsRecordTheirGpuMemoryUnderTheTextureIdUntilDeleted)
{
    HeadlessGL gl(3, 8, 8);
    ASSERT_TRUE(gl.IsReady());
    GfxDevice& device = gl.Device();
    // Large enough for the greediest case, the cube, whose faces are handed over as 512 bytes
    // each: 6 * 512 = 3072.
    std::vector<uint8_t> data(4096, 0x80);
    struct Case
    {
        const char* what;
        int kind; // 0 2D, 1 cube, 2 3D
        int size, format, mipCount;
        bool haveDxt;
        size_t bytes;
    };
    // The first four cases share one texture, so their order matters: the second must leave 16
    // bytes, not 84 + 16. DXT1 takes 8 bytes per 4x4 block, so 8x8 needs 4 * 8 = 32. The cube
    // counts 2 * 2 * 3 = 12 bytes a face, whatever face size was passed in. The volume halves in
    // depth too, so its second level is a single texel of 4 bytes.
    const Case cases[] = {
        {"4x4 RGBA with three levels", 0, 4, 4, 3, true, 64 + 16 + 4},
        {"the same texture again at 2x2, one level", 0, 2, 4, 1, true, 16},
        {"DXT1 8x8 uploaded as it is", 0, 8, 10, 1, true, 32},
        {"PVRTC 2x2 decoded into a padded 4x4 RGBA scratch", 0, 2, 32, 1, true, 64},
        {"RGB 2x2 cube, six faces", 1, 2, 3, 1, true, 6 * 12},
        {"RGBA 2x2x2 volume with two levels", 2, 2, 4, 2, true, 32 + 4},
    };
    // One texture of each kind: a GL name keeps the target it was made for.
    const TextureID textures[3] = {GfxDevice::CreateTextureID(), GfxDevice::CreateTextureID(),
                                   GfxDevice::CreateTextureID()};
    for (const Case& c : cases)
    {
        const TextureID texture = textures[c.kind];
        GetGpuCaps().supportsTextureFormat[10] = c.haveDxt;
        BeginConsoleCapture();
        if (c.kind == 0)
            device.UploadTexture2D(texture, kTexDim2D, data.data(), int(data.size()), c.size, c.size,
                                   c.format, c.mipCount, 0, 0, 0, 0);
        else if (c.kind == 1)
            device.UploadTextureCube(texture, data.data(), 512, c.size, c.format, c.mipCount, 0);
        else
            device.UploadTexture3D(texture, data.data(), c.size, c.size, c.size, c.format, c.mipCount);
        EndConsoleCapture();
        // The record is keyed by the device's texture id, not by the GL name, and holds one size
        // per id.
        EXPECT_EQ(c.bytes, GetRegisteredAllocationSize(uintptr_t(texture))) << c.what;
        EXPECT_EQ(GLenum(GL_NO_ERROR), gGL.GetError()) << c.what;
    }
    for (TextureID texture : textures)
    {
        device.DeleteTexture(texture);
        EXPECT_EQ(0u, GetRegisteredAllocationSize(uintptr_t(texture)));
    }
}

TEST(TextureUploadES30, OnTheEmulatorDeletingATextureTakesOneNameThatIsNeverUsed)
{
    HeadlessGL gl(3, 8, 8);
    ASSERT_TRUE(gl.IsReady());
    const uint8_t texel[4] = {1, 2, 3, 4};
    for (bool emulator : {false, true})
    {
        GetGpuCaps().isEmulator = emulator;
        const TextureID texture = GfxDevice::CreateTextureID();
        gl.Device().UploadTexture2D(texture, kTexDim2D, texel, 4, 1, 1, 4, 1, 0, 0, 0, 0);
        // Started after the upload, so its text holds only the calls made by the deletion, in
        // order.
        GLCallRecorder recorder;
        gl.Device().DeleteTexture(texture);
        EXPECT_EQ(emulator ? "glDeleteTextures glGenTextures" : "glDeleteTextures", recorder.Text());
        // In both modes the id no longer leads to a GL name; the extra name generated on the
        // emulator is not attached to it.
        EXPECT_EQ(0u, gl.Device().GetNativeTextureName(texture));
    }
}

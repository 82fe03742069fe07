/*
 * Creates real devices on a headless Mesa context, once for ES 3 and once for ES 2, and checks the
 * printed report, the recorded capabilities and a cleared screen read back. HeadlessGL sets up the
 * context and the device for these runs, and the tests then reach the device through it or through
 * the global getters. The last two tests use GLContextEGL directly and check the cases in which
 * creation must fail and leave no device present.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <new>

#include "Platform/GL/HostGfxDevice.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Tests/GfxDevice/HeadlessGL.h"

namespace
{
// The parameter is the major ES version that each test passes to HeadlessGL.
class DeviceCreation : public testing::TestWithParam<int>
{
};

// Gives the readable end of each test's name. Those names must be unique within the suite, so a
// third version would need its own branch here.
std::string ApiName(const testing::TestParamInfo<int>& info)
{
    return info.param == 3 ? "ES30" : "ES20";
}
} // namespace

TEST_P(DeviceCreation, MesaDeviceReportsItsDriverAndLimits)
{
    HeadlessGL gl(GetParam());
    ASSERT_TRUE(gl.IsReady());
    const GpuCaps& caps = GetGpuCaps();
    const std::string& output = gl.CreationOutput();

    EXPECT_NE(std::string::npos, output.find(GetParam() == 3 ? "Creating OpenGL ES 3.0 graphics device\n"
                                                             : "Creating OpenGLES2.0 graphics device\n"))
        << output;
    EXPECT_NE(std::string::npos, output.find("Renderer: " + caps.renderer + "\n"));
    EXPECT_NE(std::string::npos, output.find("Vendor:   " + caps.vendor + "\n"));
    EXPECT_NE(std::string::npos, output.find("Version:  " + caps.version + "\n"));
    EXPECT_NE(std::string::npos, output.find("GL_EXT_blend_minmax")) << "the extension list is printed";

    std::printf(
        "Mesa reports: renderer \"%s\", vendor \"%s\", version \"%s\", driver \"%s\", %d texture units, "
        "max texture %d, max render texture %d\n",
        caps.renderer.c_str(), caps.vendor.c_str(), caps.version.c_str(), caps.driverVersion.c_str(),
        caps.maxTexUnits, caps.maxTextureSize, caps.maxRenderTextureSize);

    // "OpenGL ES 3.2 Mesa 22.3.6": the driver part follows the API number.
    EXPECT_EQ(0u, caps.version.find("OpenGL ES "));
    // "OpenGL ES " is 10 characters long, so the search starts at the API number. In "OpenGL ES
    // 3.2 Mesa 22.3.6" it finds the space at 13, and the text from 14 on is "Mesa 22.3.6".
    EXPECT_EQ(caps.version.substr(caps.version.find(' ', 10) + 1), caps.driverVersion);
    EXPECT_EQ(0u, caps.driverVersion.find("Mesa "));
    EXPECT_EQ(caps.version, caps.versionForReports);

    // Mesa has 32 combined units: the record keeps at most 16, the same in
    // all three limits.
    GLint combined = 0;
    gGL.GetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &combined);
    // The count is held between 1 and 16: 32 units become 16, 8 stay 8, and a failed query that
    // left 0 would become 1.
    EXPECT_EQ(std::min(std::max(combined, 1), 16), caps.maxTexUnits);
    EXPECT_EQ(caps.maxTexUnits, caps.maxTexCoords);
    EXPECT_EQ(caps.maxTexUnits, caps.maxTexImageUnits);

    // llvmpipe is none of the named vendors, but the platform counts every
    // GPU as PowerVR.
    EXPECT_TRUE(caps.isPvrGpu);
    EXPECT_FALSE(caps.isMaliGpu);
    EXPECT_FALSE(caps.isAdrenoGpu);
    EXPECT_FALSE(caps.isTegraGpu);
    EXPECT_EQ(30, caps.shaderLevel);
    EXPECT_EQ(4, caps.maxLights);
    EXPECT_TRUE(caps.clearDiscardedContents);

    EXPECT_EQ(GetParam() == 3 ? 11 : 8, GetGfxDevice().GetRenderer());
    EXPECT_TRUE(GetGfxDevice().IsThreadable());
    EXPECT_TRUE(GetGfxDevice().UsesOpenGLTextureCoords());
    EXPECT_FALSE(GetGfxDevice().UsesHalfTexelOffset());
    EXPECT_TRUE(IsGfxDevicePresent());
}

TEST_P(DeviceCreation, ScreenIsClearedToAColourThroughTheDeviceAndReadBack)
{
    HeadlessGL gl(GetParam(), 32, 16);
    ASSERT_TRUE(gl.IsReady());
    GfxDevice& device = gl.Device();
    device.BeginFrame();
    const float color[4] = {1.0f, 0.5f, 0.25f, 1.0f};
    device.Clear(kGfxClearAll, color, 1.0f, 0);
    device.EndFrame();
    device.PresentFrame();

    // Four bytes for each pixel, 2048 in all, which is what the read below fills.
    std::vector<uint8_t> pixels(32 * 16 * 4);
    ASSERT_TRUE(device.ReadPixelsRGBA(0, 0, 32, 16, pixels.data()));
    for (int i = 0; i < 32 * 16; ++i)
    {
        ASSERT_EQ(255, pixels[i * 4 + 0]) << i;
        // 0.5 * 255 is 127.5 and 0.25 * 255 is 63.75, which may be rounded either way, so one step
        // of difference is allowed. The channels at 1.0 must be exactly 255.
        ASSERT_NEAR(128, pixels[i * 4 + 1], 1) << i;
        ASSERT_NEAR(64, pixels[i * 4 + 2], 1) << i;
        ASSERT_EQ(255, pixels[i * 4 + 3]) << i;
    }
    EXPECT_EQ(GLenum(GL_NO_ERROR), gGL.GetError());
}

INSTANTIATE_TEST_SUITE_P(BothAPIs, DeviceCreation, testing::Values(3, 2), ApiName);

TEST(DeviceCreation, NoDeviceWithoutAHostOrForAnotherAPI)
{
    // No host installed: creation fails and the null device stays.
    EXPECT_FALSE(CreateGfxDevice());
    EXPECT_FALSE(IsGfxDevicePresent());

    GLContextEGL context;
    // Version 1 is refused at a valid size, and on the next line version 3 is refused because its
    // width is zero.
    EXPECT_FALSE(context.CreateHeadless(1, 8, 8));
    EXPECT_FALSE(context.CreateHeadless(3, 0, 8));
}

// A host whose context has gone creates no device, even when another
// context, never installed, now lives where the old one did.
TEST(DeviceCreation, AHostWhoseContextHasGoneCreatesNoDevice)
{
    // Both contexts are built in this one buffer, so the second has the same address as the first.
    // A host that recognised its context by the pointer alone would take the second for the
    // installed one.
    alignas(GLContextEGL) unsigned char storage[sizeof(GLContextEGL)];
    GLContextEGL* installed = new (storage) GLContextEGL();
    ASSERT_TRUE(installed->CreateHeadless(3, 8, 8) || installed->CreateHeadless(2, 8, 8));
    InstallGLHost(*installed);
    // Objects made by placement new are ended by calling the destructor; the memory belongs to the
    // array and must not be deleted.
    installed->~GLContextEGL();
    GLContextEGL* other = new (storage) GLContextEGL();
    ASSERT_TRUE(other->CreateHeadless(3, 8, 8) || other->CreateHeadless(2, 8, 8));
    EXPECT_FALSE(CreateGfxDevice());
    EXPECT_FALSE(IsGfxDevicePresent());
    other->~GLContextEGL();
}

/*
 * Draws through a real OpenGL ES device in a headless context and compares the pixels read back.
 * The tests run for each API version in the list at the end and are skipped where no context can
 * be made. A PNG encoded in memory goes through the image loader into a texture and onto the
 * screen, and a render texture is cleared, read and sampled. The last test replaces the context
 * under a living device and expects both kinds of texture to work again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <png.h>

#include "Platform/GL/HostGfxDevice.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/Graphics/ImageLoading.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Tests/GfxDevice/DrawState.h"
#include "Tests/GfxDevice/HeadlessGL.h"
#include "Tests/Graphics/TextureTestSupport.h"

using namespace TextureTests;

namespace
{
// Image and screen share this size, so each screen pixel shows one texel and exact comparison
// works. With steps of 32 the largest channel value is 7 * 32 = 224, which still fits a byte.
const int kSize = 8;

// libpng calls this repeatedly with pieces of the file, so each piece is appended. The pointer it
// hands back is the vector registered by png_set_write_fn.
void AppendBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// An 8x8 RGBA PNG, rows top first: red rises along x, green along y.
std::vector<uint8_t> PatternPng()
{
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, AppendBytes, nullptr);
    png_set_IHDR(png, info, kSize, kSize, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < kSize; ++y)
    {
        uint8_t row[kSize * 4];
        for (int x = 0; x < kSize; ++x)
        {
            // The pixel at x 3, y 5 becomes (96, 160, 200, 255). Red and green together identify
            // the position, so a flipped or shifted image is noticed, and the constant blue
            // exposes swapped channels.
            row[x * 4 + 0] = uint8_t(x * 32);
            row[x * 4 + 1] = uint8_t(y * 32);
            row[x * 4 + 2] = 200;
            row[x * 4 + 3] = 255;
        }
        png_write_row(png, row);
    }
    // Writes the closing chunk, without which the PNG would be incomplete.
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// The pattern drawn over the whole screen: the screen's lowest row shows the
// image's last row.
void ExpectPattern(const std::vector<uint8_t>& screen, const char* when)
{
    // The size is checked before the loop indexes the buffer. A failed ASSERT leaves only this
    // helper, not the test that called it, and the label tells which draw went wrong.
    ASSERT_EQ(size_t(kSize * kSize * 4), screen.size()) << when;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            const uint8_t* p = &screen[(y * kSize + x) * 4];
            ASSERT_EQ(x * 32, p[0]) << x << "," << y << " " << when;
            // Screen row 0 must hold green (8 - 1 - 0) * 32 = 224, the image's last row, and
            // screen row 7 must hold 0. Only the rows are flipped; red still follows x.
            ASSERT_EQ((kSize - 1 - y) * 32, p[1]) << x << "," << y << " " << when;
        }
}

// The parameter is the major version of OpenGL ES to create the context with.
class TextureDraw : public testing::TestWithParam<int>
{
};
} // namespace

TEST_P(TextureDraw, APngLoadedIntoATextureDrawsItsPixels)
{
    HeadlessGL gl(GetParam(), kSize, kSize);
    if (!gl.IsReady())
        GTEST_SKIP() << "no OpenGL ES context through EGL";
    // The cast is unchecked and relies on HeadlessGL running a GLES device.
    GfxDeviceGLES& device = static_cast<GfxDeviceGLES&>(gl.Device());
    SetFullScreenView(device, kSize, kSize);
    SetOpaqueWithoutDepth(device);
    ObjectPtr<Texture2D> texture = MakeTexture2D();
    const std::vector<uint8_t> png = PatternPng();
    ASSERT_TRUE(LoadImageIntoTexture(*texture, png.data(), png.size(), false, false));
    // Nothing is applied by hand in between, so the loader itself must have uploaded the texture.
    ASSERT_TRUE(texture->IsUploaded());
    const std::vector<uint8_t> screen = DrawTextureFullScreen(device, texture->GetTextureID(), kSize);
    ASSERT_EQ(size_t(kSize * kSize * 4), screen.size());
    // The screen's lowest row shows the image's last row.
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            const uint8_t* p = &screen[(y * kSize + x) * 4];
            ASSERT_EQ(x * 32, p[0]) << x << "," << y;
            ASSERT_EQ((kSize - 1 - y) * 32, p[1]) << x << "," << y;
            ASSERT_EQ(200, p[2]) << x << "," << y;
        }
    // The texture is released while the context that holds its native copy still exists.
    texture.reset();
}

TEST_P(TextureDraw, ARenderTextureHoldsWhatWasDrawnIntoItAndTheScreenComesBack)
{
    HeadlessGL gl(GetParam(), kSize, kSize);
    if (!gl.IsReady())
        GTEST_SKIP() << "no OpenGL ES context through EGL";
    GfxDeviceGLES& device = static_cast<GfxDeviceGLES&>(gl.Device());
    ASSERT_TRUE(RenderTexture::IsEnabled());
    ObjectPtr<RenderTexture> target = MakeObject<RenderTexture>();
    // 16x16 differs from the 8x8 screen, so a readback of that size has to come from the render
    // texture.
    target->SetWidth(16);
    target->SetHeight(16);
    target->OnLoaded(kOnLoadedCreatedOrCloned);
    // Create isn't called first: activating the texture has to be enough. From here on, clears and
    // readbacks go to it instead of the screen.
    ASSERT_TRUE(RenderTexture::SetActive(target.get()));
    const float red[4] = {1, 0, 0, 1};
    device.Clear(kGfxClearAll, red, 1.0f, 0);
    const std::vector<uint8_t> inside = ReadScreen(device, 16, 16);
    ASSERT_EQ(size_t(16 * 16 * 4), inside.size());
    // The inner parentheses keep the commas of the braced list from being taken as separators of
    // macro arguments.
    for (size_t i = 0; i < inside.size(); i += 4)
        ASSERT_EQ((std::vector<uint8_t>{255, 0, 0, 255}), std::vector<uint8_t>(&inside[i], &inside[i + 4])) << i / 4;

    // Null selects the screen again. Blue is used next so that a clear still landing in the render
    // texture would show in the checks below.
    ASSERT_TRUE(RenderTexture::SetActive(nullptr));
    const float blue[4] = {0, 0, 1, 1};
    device.Clear(kGfxClearAll, blue, 1.0f, 0);
    const std::vector<uint8_t> screen = ReadScreen(device, kSize, kSize);
    for (size_t i = 0; i < screen.size(); i += 4)
        ASSERT_EQ((std::vector<uint8_t>{0, 0, 255, 255}), std::vector<uint8_t>(&screen[i], &screen[i + 4])) << i / 4;

    // The texture samples as what was cleared into it.
    SetFullScreenView(device, kSize, kSize);
    SetOpaqueWithoutDepth(device);
    // The screen was just cleared to blue, so red pixels can only come from sampling the render
    // texture.
    const std::vector<uint8_t> drawn = DrawTextureFullScreen(device, target->GetTextureID(), kSize);
    ASSERT_EQ(size_t(kSize * kSize * 4), drawn.size());
    for (size_t i = 0; i < drawn.size(); i += 4)
        ASSERT_EQ((std::vector<uint8_t>{255, 0, 0, 255}), std::vector<uint8_t>(&drawn[i], &drawn[i + 4])) << i / 4;
    target.reset();
}

// The context is destroyed and a new one made in its place, so the new one
// hands out the old names again: the texture draws its pixels after the
// device's reload, and the render texture was released and can be made again.
TEST_P(TextureDraw, ANewContextReleasesRenderTexturesAndUploadsTexturesAgain)
{
    HeadlessGL gl(GetParam(), kSize, kSize);
    if (!gl.IsReady())
        GTEST_SKIP() << "no OpenGL ES context through EGL";
    GfxDeviceGLES& device = static_cast<GfxDeviceGLES&>(gl.Device());
    ObjectPtr<RenderTexture> target = MakeObject<RenderTexture>();
    target->SetWidth(16);
    target->SetHeight(16);
    target->OnLoaded(kOnLoadedCreatedOrCloned);
    ASSERT_TRUE(target->Create());
    ASSERT_TRUE(RenderTexture::SetActive(target.get()));
    ObjectPtr<Texture2D> texture = MakeTexture2D();
    const std::vector<uint8_t> png = PatternPng();
    ASSERT_TRUE(LoadImageIntoTexture(*texture, png.data(), png.size(), false, false));

    // A draw before the loss leaves the device's uniform buffers and its
    // loaded entry points behind for the new context to replace or keep.
    ASSERT_TRUE(RenderTexture::SetActive(nullptr));
    SetFullScreenView(device, kSize, kSize);
    SetOpaqueWithoutDepth(device);
    ExpectPattern(DrawTextureFullScreen(device, texture->GetTextureID(), kSize), "before the loss");
    // The render texture is made active again so that the context is lost while it is the current
    // target. The null check on the active texture below depends on this.
    ASSERT_TRUE(RenderTexture::SetActive(target.get()));
    // The order matters: the new context must exist and be installed as the host before the device
    // rebuilds its resources, because that work creates objects in the current context.
    gl.Context().Destroy();
    ASSERT_TRUE(gl.Context().CreateHeadless(GetParam(), kSize, kSize));
    InstallGLHost(gl.Context());
    device.RecreateContextResources();

    // The render texture's contents went with the old context, so it counts as not created and is
    // no longer active. The ordinary texture is expected to have a native texture again without
    // being loaded anew.
    EXPECT_FALSE(target->IsCreated());
    EXPECT_EQ(nullptr, RenderTexture::GetActive());
    EXPECT_NE(0u, TextureIdMap::QueryNativeTexture(texture->GetTextureID()));
    // Activating the released render texture creates it again, without a call to Create.
    ASSERT_TRUE(RenderTexture::SetActive(target.get()));
    EXPECT_TRUE(target->IsCreated());
    const float green[4] = {0, 1, 0, 1};
    device.Clear(kGfxClearAll, green, 1.0f, 0);
    const std::vector<uint8_t> inside = ReadScreen(device, 16, 16);
    ASSERT_EQ(size_t(16 * 16 * 4), inside.size());
    EXPECT_EQ((std::vector<uint8_t>{0, 255, 0, 255}), std::vector<uint8_t>(&inside[0], &inside[4]));
    ASSERT_TRUE(RenderTexture::SetActive(nullptr));
    // A new context starts with default state, so the view and the draw state are set again before
    // drawing.
    SetFullScreenView(device, kSize, kSize);
    SetOpaqueWithoutDepth(device);
    ExpectPattern(DrawTextureFullScreen(device, texture->GetTextureID(), kSize), "in the new context");

    target.reset();
    texture.reset();
}

// The generator gives each version a readable test name suffix, ES20 or ES30, in place of a bare
// index.
INSTANTIATE_TEST_SUITE_P(BothAPIs, TextureDraw, testing::Values(2, 3),
                         [](const testing::TestParamInfo<int>& info) { return info.param == 3 ? "ES30" : "ES20"; });

// A text-mesh generator drawn on Mesa: "Ag" in DejaVu Sans streamed through
// the device's dynamic vertex buffer with the font texture's alpha modulated
// by the vertex colour (what the font's pass does), read back: each glyph's
// coverage lands in its quad, between its cursor position and the next, and
// nothing lands anywhere else.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Tests/GfxDevice/DrawState.h"
#include "Tests/GfxDevice/HeadlessGL.h"
#include "Tests/Text/TextTestSupport.h"

using namespace TextTests;

namespace
{
const int kSize = 128;
// Where the text's origin goes on the screen.
const float kOriginX = 20, kOriginY = 30;
} // namespace

TEST(TextMeshOnMesa, RenderRawDrawsTheGlyphsWhereTheCursorPositionsSay)
{
    HeadlessGL gl(3, kSize, kSize);
    if (!gl.IsReady())
        GTEST_SKIP() << "no OpenGL ES context through EGL";
    GfxDeviceGLES& device = static_cast<GfxDeviceGLES&>(gl.Device());
    ObjectPtr<Texture2D> texture(static_cast<Texture2D*>(
        Object::CreateObjectByClassID(ClassID::Texture2D, 0, kMemBaseObject, kCreateObjectDefault)));
    texture->Reset();
    ObjectPtr<Font> font = MakeFont();
    font->m_Texture = PPtr<Texture>(texture.get());
    font->m_ConvertCase = Font::kDynamicFont;
    font->m_FontSize = 24;
    std::vector<char> bytes = ReadFileBytes(DejaVuPath("DejaVuSans.ttf"));
    font->m_FontData.assign(bytes.begin(), bytes.end());
    font->m_FontNames.push_back("DejaVu Sans");
    font->OnLoaded(0);

    ClearTextMeshGenerators();
    TextMeshGenerator* generator = GetTextMeshGenerator(UTF16String("Ag"), font.get(), kUpperLeft, 0, 0, 16, 1, false,
                                                        true, ColorRGBA32(255, 255, 255, 255), 0, 0);
    ASSERT_NE(nullptr, generator);
    ASSERT_EQ(12u, generator->m_Vertices.size());
    ASSERT_EQ(12u, generator->m_Indices.size());

    // Screen pixels, y down from the top, the text's origin at (20, 30).
    device.SetViewport(0, 0, kSize, kSize);
    Matrix4x4f projection;
    projection.SetOrtho(0, float(kSize), float(kSize), 0, -1, 1);
    device.SetProjectionMatrix(projection);
    Matrix4x4f view;
    view.SetTranslate(Vector3f(kOriginX, kOriginY, 0));
    device.SetViewMatrix(view);
    SetOpaqueWithoutDepth(device);
    UseModulatedTexture(device, texture->GetTextureID());
    const float clear[4] = {0, 0, 0, 0};
    device.Clear(kGfxClearAll, clear, 1.0f, 0);
    ChannelBindings channels;
    channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    channels.Bind(kShaderChannelColor, kVertexCompColor);
    channels.Bind(kShaderChannelTexCoord0, kVertexCompTexCoord0);
    generator->RenderRaw(channels);
    const std::vector<uint8_t> screen = ReadScreen(device, kSize, kSize);
    ASSERT_EQ(size_t(kSize * kSize * 4), screen.size());
    // Read-back rows go up from the bottom.
    auto alpha = [&](int x, int y) { return screen[(size_t(kSize - 1 - y) * kSize + size_t(x)) * 4 + 3]; };

    const Rectf whole(0, 0, float(kSize), float(kSize));
    const Vector2f cursors[3] = {generator->GetCursorPosition(whole, 0), generator->GetCursorPosition(whole, 1),
                                 generator->GetCursorPosition(whole, 2)};
    EXPECT_LT(cursors[0].x, cursors[1].x);
    EXPECT_LT(cursors[1].x, cursors[2].x);
    EXPECT_EQ(cursors[0].y, cursors[1].y);
    const uint16_t codes[2] = {'A', 'g'};
    for (int c = 0; c < 2; ++c)
    {
        SCOPED_TRACE(char(codes[c]));
        // The quad of the character, in screen pixels.
        const UIVertex* quad = &generator->m_Vertices[4 * size_t(c)];
        const int left = int(std::lround(quad[0].position.x + kOriginX));
        const int right = int(std::lround(quad[1].position.x + kOriginX));
        const int top = int(std::lround(std::min(quad[0].position.y, quad[2].position.y) + kOriginY));
        const int bottom = int(std::lround(std::max(quad[0].position.y, quad[2].position.y) + kOriginY));
        ASSERT_LT(left, right);
        ASSERT_LT(top, bottom);
        // The glyph lies between its cursor and the next (a pixel of bearing
        // either side).
        EXPECT_GE(left + 1, int(cursors[c].x + kOriginX));
        EXPECT_LE(right - 1, int(cursors[c + 1].x + kOriginX));
        // All of the glyph's coverage, and nothing but it, inside the quad.
        uint32_t width = 0, rows = 0, pitch = 0;
        Rectf vert;
        float advance = 0;
        const uint8_t* glyph = font->RenderGlyph(width, rows, pitch, vert, advance, codes[c], 24, 0);
        ASSERT_NE(nullptr, glyph);
        uint64_t glyphSum = 0;
        for (uint32_t y = 0; y < rows; ++y)
            for (uint32_t x = 0; x < width; ++x)
                glyphSum += glyph[size_t(y) * pitch + x];
        uint64_t drawnSum = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                drawnSum += alpha(x, y);
        EXPECT_GT(glyphSum, 0u);
        EXPECT_EQ(glyphSum, drawnSum);
    }
    // 'g' reaches below the baseline that 'A' stands on.
    EXPECT_GT(std::max(generator->m_Vertices[4].position.y, generator->m_Vertices[6].position.y),
              std::max(generator->m_Vertices[0].position.y, generator->m_Vertices[2].position.y));
    // Outside the two quads the screen stays clear.
    uint64_t outside = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            bool inQuad = false;
            for (int c = 0; c < 2; ++c)
            {
                const UIVertex* quad = &generator->m_Vertices[4 * size_t(c)];
                const float qx0 = quad[0].position.x + kOriginX, qx1 = quad[1].position.x + kOriginX;
                const float qy0 = std::min(quad[0].position.y, quad[2].position.y) + kOriginY;
                const float qy1 = std::max(quad[0].position.y, quad[2].position.y) + kOriginY;
                inQuad = inQuad || (x >= qx0 && x < qx1 && y >= qy0 && y < qy1);
            }
            if (!inQuad)
                outside += alpha(x, y);
        }
    EXPECT_EQ(0u, outside);
    ClearTextMeshGenerators();
}

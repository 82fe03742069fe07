// GUI texture drawing on Mesa through the data folder's built-in GUI shaders,
// on ES 2.0 and ES 3.0: the plain and nine-sliced screen rectangles, pixel
// snapping, the clip texture cutting a clipped draw to the GUI clip, and a
// GUI text in the built-in font (DejaVu Sans) drawn by a camera's GUI layer.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraGUILayerStep.h"
#include "Runtime/Camera/CameraList.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/GUIElements/GUIText.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/GUIElements/GUITextureDrawing.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceStats.h"
#include "Runtime/Graphics/ContextResourcesReload.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureGenerators.h"
#include "Runtime/IMGUI/GUIClipTexture.h"
#include "Runtime/IMGUI/GUIDrawingMaterials.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Player/InputEvent.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Serialize/BuiltinResources.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Quorvane.h"
#include "Tests/GfxDevice/HeadlessGL.h"
#include "Tests/Support/EngineLogCapture.h"

namespace
{
const int kSize = 64;

// 8 x 8: a two-texel red frame around a green interior.
void FramePixel(Texture2D&, uint8_t* pixel, int x, int y, int width, int height)
{
    const bool frame = x < 2 || y < 2 || x >= width - 2 || y >= height - 2;
    pixel[0] = frame ? 255 : 0;
    pixel[1] = frame ? 0 : 255;
    pixel[2] = 0;
    pixel[3] = 255;
}

// 2 x 1: red on the left, green on the right.
void HalvesPixel(Texture2D&, uint8_t* pixel, int x, int, int, int)
{
    pixel[0] = x == 0 ? 255 : 0;
    pixel[1] = x == 0 ? 0 : 255;
    pixel[2] = 0;
    pixel[3] = 255;
}

// Two red texels and a green one.
void RedRedGreenPixel(Texture2D&, uint8_t* pixel, int x, int, int, int)
{
    pixel[0] = x < 2 ? 255 : 0;
    pixel[1] = x < 2 ? 0 : 255;
    pixel[2] = 0;
    pixel[3] = 255;
}

void OpaqueWhitePixel(Texture2D&, uint8_t* pixel, int, int, int, int)
{
    pixel[0] = pixel[1] = pixel[2] = pixel[3] = 255;
}

enum Colour
{
    kBlack,
    kRed,
    kGreen,
    kWhite,
    kOther
};

class GUITextureOnMesa : public testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        if (!m_GL.IsReady())
            GTEST_SKIP() << "no OpenGL ES context through EGL";
        InitQuorvane();
        GetPersistentManager().SetPathRemap("library/ardyn default resources",
                                            JoinPath(ARDYN_DATA_FOLDER, "ardyn default resources"));
        BuildBuiltinResourceTable();
        // The GUI's shaders, materials and clip texture live for the run:
        // what an earlier test's context made of them is made again in
        // this one, as after any new context.
        ReloadResourcesForNewContext();
        GfxDevice& device = m_GL.Device();
        device.SetViewport(0, 0, kSize, kSize);
        // GUI pixels: y grows downwards from the top-left corner.
        Matrix4x4f projection;
        projection.SetOrtho(0, float(kSize), float(kSize), 0, -1, 100);
        Matrix4x4f identity;
        identity.SetIdentity();
        device.SetProjectionMatrix(projection);
        device.SetViewMatrix(identity);
        device.SetWorldMatrix(identity);
        const float clear[4] = {0, 0, 0, 1};
        device.Clear(kGfxClearAll, clear, 1.0f, 0);
    }
    void TearDown() override
    {
        for (Texture2D* texture : m_Textures)
            DestroyObjectImmediate(texture);
        SetGUIClipRect(Rectf(0, 0, 0, 0));
    }

    Texture2D* Make(int width, int height, Texture2DGenerator pixels)
    {
        Texture2D* texture = CreateTexture2DWithGenerator(width, height, kTexFormatRGBA32, pixels, false);
        EXPECT_NE(nullptr, texture);
        if (texture == nullptr)
            return nullptr;
        texture->SetFilterMode(0);
        texture->SetWrapMode(1);
        m_Textures.push_back(texture);
        return texture;
    }

    void Read() { m_Screen = ReadScreen(m_GL.Device(), kSize, kSize); }
    // (x, y) in GUI pixels; read-back rows go up from the bottom.
    Colour At(int x, int y) const
    {
        const uint8_t* p = &m_Screen[(size_t(kSize - 1 - y) * kSize + size_t(x)) * 4];
        const bool r = p[0] > 200, g = p[1] > 200, b = p[2] > 200;
        const bool none = p[0] < 50 && p[1] < 50 && p[2] < 50;
        if (none)
            return kBlack;
        if (r && g && b)
            return kWhite;
        if (r && p[1] < 50 && p[2] < 50)
            return kRed;
        if (g && p[0] < 50 && p[2] < 50)
            return kGreen;
        return kOther;
    }

    struct Probe
    {
        int x, y;
        Colour colour;
    };
    void ExpectProbes(const std::vector<Probe>& probes, const char* what) const
    {
        for (const Probe& probe : probes)
            EXPECT_EQ(probe.colour, At(probe.x, probe.y)) << what << " at (" << probe.x << ", " << probe.y << ")";
    }

    HeadlessGL m_GL{GetParam(), kSize, kSize};
    std::vector<Texture2D*> m_Textures;
    std::vector<uint8_t> m_Screen;
};

TEST_P(GUITextureOnMesa, ANineSliceKeepsItsBordersWhileAPlainQuadStretchesThem)
{
    ASSERT_NE(nullptr, GetGUITextureMaterial()) << "the built-in \"Internal-GUITexture.shader\"";
    Texture2D* frame = Make(8, 8, FramePixel);
    ASSERT_NE(nullptr, frame);
    const ColorRGBA32 white(255, 255, 255, 255);
    // Triangles and vertices of one draw, from the device's counts.
    auto drawn = [&](const std::function<void()>& draw) {
        m_GL.Device().ResetFrameStats();
        draw();
        const GfxDeviceStats::DrawStats& stats = m_GL.Device().GetFrameStats().GetDrawStats();
        return std::make_pair(stats.triangles, stats.vertices);
    };

    // Borders of two texels stay two pixels wide on a 40 x 20 rectangle:
    // 16 vertices, 54 indices.
    EXPECT_EQ(std::make_pair(18, 16),
              drawn([&] { DrawGUITexture(Rectf(4, 4, 40, 20), frame, 2, 2, 2, 2, white, nullptr); }));
    // Stretched, the same texture's frame is ten pixels wide across and
    // five down: 4 vertices, 6 indices.
    EXPECT_EQ(std::make_pair(2, 4), drawn([&] { DrawGUITexture(Rectf(4, 34, 40, 20), frame, white, nullptr); }));
    Read();
    ExpectProbes({{4, 14, kRed},
                  {5, 14, kRed},
                  {6, 14, kGreen},
                  {42, 14, kRed},
                  {41, 14, kGreen},
                  {24, 4, kRed},
                  {24, 5, kRed},
                  {24, 6, kGreen},
                  {24, 21, kGreen},
                  {24, 22, kRed},
                  {24, 23, kRed},
                  {44, 14, kBlack},
                  {3, 14, kBlack}},
                 "nine-slice");
    ExpectProbes({{4, 44, kRed}, {13, 44, kRed}, {14, 44, kGreen}, {24, 34, kRed}, {24, 38, kRed}, {24, 39, kGreen}}, "plain");

    // Only the lower border: still the nine-slice.
    EXPECT_EQ(std::make_pair(18, 16),
              drawn([&] { DrawGUITexture(Rectf(0, 0, 10, 10), frame, 0, 0, 0, 1, white, nullptr); }));
}

TEST_P(GUITextureOnMesa, RectanglesSnapToWholePixelsRoundingHalfUp)
{
    Texture2D* halves = Make(2, 1, HalvesPixel);
    ASSERT_NE(nullptr, halves);
    const ColorRGBA32 white(255, 255, 255, 255);
    // x = -0.6 snaps to -1 (not 0), so (-1 .. 5) splits at 2: pixel 2 is the
    // right half's. x = 20.25 snaps to 20 and its end 30.5 to 31.
    DrawGUITexture(Rectf(-0.6f, 0, 5.6f, 10), halves, white, nullptr);
    DrawGUITexture(Rectf(20.25f, 0, 10.25f, 10), halves, white, nullptr);
    Read();
    ExpectProbes({{0, 5, kRed}, {1, 5, kRed}, {2, 5, kGreen}, {4, 5, kGreen}, {5, 5, kBlack}}, "from -0.6");
    ExpectProbes({{19, 5, kBlack}, {20, 5, kRed}, {30, 5, kGreen}, {31, 5, kBlack}}, "from 20.25");
}

// On a device without textures of any size, a 3-texel texture is stored 4
// texels wide: the rectangle shows its three texels, not the padding.
TEST_P(GUITextureOnMesa, ATexturePaddedToAPowerOfTwoShowsOnlyItsData)
{
    const int savedNPOT = GetGpuCaps().npotSupport;
    GetGpuCaps().npotSupport = 0;
    Texture2D* texture = Make(3, 1, RedRedGreenPixel);
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(4, texture->GetGLWidth());
    DrawGUITexture(Rectf(0, 0, 12, 10), texture, ColorRGBA32(255, 255, 255, 255), nullptr);
    GetGpuCaps().npotSupport = savedNPOT;
    Read();
    ExpectProbes({{0, 5, kRed}, {7, 5, kRed}, {8, 5, kGreen}, {11, 5, kGreen}, {12, 5, kBlack}}, "12 pixels wide");
}

TEST_P(GUITextureOnMesa, ANullTextureIsAnErrorAndDrawsNothing)
{
    EngineLogCapture log;
    DrawGUITexture(Rectf(0, 0, 10, 10), nullptr, ColorRGBA32(255, 255, 255, 255), nullptr);
    EXPECT_EQ(1, log.Count("DrawGUITexture: texture is null"));
    Read();
    EXPECT_EQ(kBlack, At(5, 5));
}

TEST_P(GUITextureOnMesa, AClippedTextureShowsOnlyInsideTheGUIClip)
{
    ASSERT_NE(nullptr, GetGUIBlendMaterial()) << "the built-in \"Internal-GUITextureClip.shader\"";
    Texture2D* white = Make(4, 4, OpaqueWhitePixel);
    ASSERT_NE(nullptr, white);
    SetGUIClipRect(Rectf(10, 20, 30, 16));
    DrawClippedGUITexture(Rectf(0, 0, kSize, kSize), white, ColorRGBAf(1, 1, 1, 1), 0, 0, 0, 0);
    Read();
    ExpectProbes({{10, 20, kWhite},
                  {39, 35, kWhite},
                  {25, 28, kWhite},
                  {9, 28, kBlack},
                  {40, 28, kBlack},
                  {25, 19, kBlack},
                  {25, 36, kBlack},
                  {60, 60, kBlack}},
                 "clip (10, 20, 30, 16)");

    // A clip without area hides everything.
    const float clear[4] = {0, 0, 0, 1};
    m_GL.Device().Clear(kGfxClearAll, clear, 1.0f, 0);
    SetGUIClipRect(Rectf(10, 20, 0, 16));
    DrawClippedGUITexture(Rectf(0, 0, kSize, kSize), white, ColorRGBAf(1, 1, 1, 1), 0, 0, 0, 0);
    Read();
    ExpectProbes({{10, 20, kBlack}, {25, 28, kBlack}}, "empty clip");
}

// A camera with a GUI layer and a GUI text "HI" of size 24 anchored at
// (0.25, 0.5) of the screen, drawn in the built-in font through the layer.
class GUITextOnMesa : public GUITextureOnMesa
{
protected:
    void TearDown() override
    {
        for (auto it = m_Created.rbegin(); it != m_Created.rend(); ++it)
            if (Object* object = FindObjectForInstanceID(*it))
                DestroyObjectImmediate(object);
        GUITextureOnMesa::TearDown();
    }
    GUIText* MakeText()
    {
        if (GetCameraListPtr() == nullptr)
            CreateCameraList();
        GetCameraList().SetWindowRect(Rectf(0, 0, kSize, kSize));
        ClearTextMeshGenerators();
        Ardyn::GameObject* cameraObject = CreateGameObject("camera", "Transform", nullptr);
        m_Created.push_back(cameraObject->GetInstanceID());
        m_Camera = static_cast<Camera*>(AddComponentFromScript(*cameraObject, "Camera"));
        EXPECT_NE(nullptr, m_Camera);
        EXPECT_NE(nullptr, AddComponentFromScript(*cameraObject, "GUILayer"));
        Ardyn::GameObject* textObject = CreateGameObject("score", "Transform", nullptr);
        m_Created.push_back(textObject->GetInstanceID());
        textObject->GetTransform()->SetLocalPosition(Vector3f(0.25f, 0.5f, 0));
        GUIText* text = static_cast<GUIText*>(AddComponentFromScript(*textObject, "GUIText"));
        EXPECT_NE(nullptr, text);
        if (text != nullptr)
        {
            text->m_Text = "HI";
            text->m_FontSize = 24;
        }
        return text;
    }
    // Draws the layer and checks the text's pixels: pixel-correct, the
    // block's upper-left corner at (16, 32) (rows up from the bottom as the
    // read-back's are), every lit pixel inside it, and the two letters apart
    // (two runs of lit columns).
    void ExpectTextDrawn(GUIText& text)
    {
        const Rectf rect = text.GetScreenRect(Rectf(0, 0, kSize, kSize));
        EXPECT_EQ(16.0f, rect.x);
        EXPECT_EQ(32.0f, rect.y + rect.height);
        ASSERT_GT(rect.width, 10.0f);
        ASSERT_GT(rect.height, 10.0f);
        ASSERT_NE(nullptr, m_Camera);
        RenderCameraGUILayer(*m_Camera);
        // The element joins the layer at its first render and draws at the next.
        RenderCameraGUILayer(*m_Camera);
        Read();
        int inside = 0, outside = 0;
        std::vector<int> litColumns(kSize, 0);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
            {
                const uint8_t* p = &m_Screen[(size_t(y) * kSize + size_t(x)) * 4];
                if (p[0] < 128)
                    continue;
                const bool within = x >= rect.x - 1 && x <= rect.x + rect.width + 1 && y >= rect.y - 1 &&
                                    y <= rect.y + rect.height + 1;
                ++(within ? inside : outside);
                ++litColumns[size_t(x)];
            }
        EXPECT_GT(inside, 20) << "the glyphs' pixels";
        EXPECT_EQ(0, outside) << "pixels outside the text's screen rectangle";
        int runs = 0;
        for (int x = 0; x < kSize; ++x)
            if (litColumns[size_t(x)] > 0 && (x == 0 || litColumns[size_t(x) - 1] == 0))
                ++runs;
        EXPECT_EQ(2, runs) << "runs of lit columns";
    }

    std::vector<int> m_Created;
    Camera* m_Camera = nullptr;
};

TEST_P(GUITextOnMesa, AGUITextInTheBuiltinFontDrawsThroughTheCamerasGUILayer)
{
    Font* arial = static_cast<Font*>(GetBuiltinResources().Get(ClassID::Font, "Arial.ttf"));
    ASSERT_NE(nullptr, arial) << "the built-in \"Arial.ttf\" (DejaVu Sans)";
    GUIText* text = MakeText();
    ASSERT_NE(nullptr, text);
    // Its own material: the GUI's clipping text material over the font's
    // glyph texture, the clip the whole screen.
    Material* material = GetGUIClipTextMaterial();
    ASSERT_NE(nullptr, material);
    ASSERT_NE(nullptr, arial->m_Texture.Resolve());
    material->SetTexture(FastPropertyName("_MainTex"), arial->m_Texture.Resolve());
    material->SetColor(FastPropertyName("_Color"), ColorRGBAf(1, 1, 1, 1));
    SetGUIClipRect(Rectf(0, 0, kSize, kSize));
    text->m_Material = PPtr<Material>(material);
    ExpectTextDrawn(*text);
}

TEST_P(GUITextOnMesa, AGUITextWithoutFontOrMaterialDrawsInTheBuiltinArialWithItsOwnMaterial)
{
    Font* arial = static_cast<Font*>(GetBuiltinResources().Get(ClassID::Font, "Arial.ttf"));
    ASSERT_NE(nullptr, arial);
    // The data folder gives the font its glyph texture, which its material
    // shows, and the face's line metrics at its size 16.
    Texture* glyphs = arial->m_Texture.Resolve();
    ASSERT_NE(nullptr, glyphs);
    EXPECT_EQ(glyphs, GetBuiltinResources().Get(ClassID::Texture2D, "Arial.ttf"));
    Material* arialMaterial = static_cast<Material*>(GetBuiltinResources().Get(ClassID::Material, "Arial.ttf"));
    ASSERT_NE(nullptr, arialMaterial);
    EXPECT_EQ(glyphs, arialMaterial->GetTexture(FastPropertyName("_MainTex")));
    EXPECT_FLOAT_EQ(14.8515625f, arial->m_Ascent);
    EXPECT_FLOAT_EQ(18.625f, arial->m_LineSpacing);

    GUIText* text = MakeText();
    ASSERT_NE(nullptr, text);
    text->m_Font = PPtr<Font>();
    text->m_Material = PPtr<Material>();
    Font* font = nullptr;
    Material* material = nullptr;
    ASSERT_TRUE(text->GetFontAndMaterial(font, material));
    EXPECT_EQ(arial, font);
    EXPECT_EQ(arialMaterial, material);
    ExpectTextDrawn(*text);
}

TEST_P(GUITextOnMesa, AStyleWithoutAFontDrawsItsTextInTheBuiltinArial)
{
    ASSERT_NE(nullptr, GetBuiltinResources().Get(ClassID::Font, "Arial.ttf"));
    InitializeGUIState();
    GUIStyle style;
    style.m_Normal.m_TextColor = ColorRGBAf(1, 1, 1, 1);
    ASSERT_EQ(nullptr, style.m_Font.Resolve());
    GUIContentNative content;
    content.m_Text = UTF16String("HI");
    // One repaint of an OnGUI scope over the whole screen.
    GUIState& state = GetCurrentGUIState();
    InputEvent event;
    event.type = InputEvent::kRepaint;
    state.SetEvent(event);
    GUIOwnerState owner;
    state.m_ClipState.BeginOnGUI(state.GetCurrentEvent());
    state.BeginOnGUI(owner);
    const Rectf rect(16, 16, 64, 32);
    style.Draw(state, rect, content, false, false, false, false);
    state.EndOnGUI();
    state.m_ClipState.EndOnGUI(state.GetCurrentEvent());
    Read();
    CleanupGUIState();
    // GUI rows run down from the top; every lit pixel inside the rectangle,
    // and some.
    int inside = 0, outside = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            if (m_Screen[(size_t(kSize - 1 - y) * kSize + size_t(x)) * 4] < 128)
                continue;
            ++(x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height ? inside : outside);
        }
    EXPECT_GT(inside, 20) << "the glyphs' pixels";
    EXPECT_EQ(0, outside) << "pixels outside the style's rectangle";
}

INSTANTIATE_TEST_SUITE_P(ES, GUITextOnMesa, testing::Values(2, 3),
                         [](const testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param) + "0"; });

INSTANTIATE_TEST_SUITE_P(ES, GUITextureOnMesa, testing::Values(2, 3),
                         [](const testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param) + "0"; });

TEST(GUIClipTexture, IsMadeOnceForEveryMaterialWithAOneTexelTransparentBorder)
{
    InitQuorvane();
    GetPersistentManager().SetPathRemap("library/ardyn default resources",
                                        JoinPath(ARDYN_DATA_FOLDER, "ardyn default resources"));
    BuildBuiltinResourceTable();
    InitializeGUIClipTexture();
    Texture2D* clip = GetGUIClipTexture();
    ASSERT_NE(nullptr, clip);
    EXPECT_NE(nullptr, GetGUIBlitMaterial());
    EXPECT_NE(nullptr, GetGUIBlendMaterial());
    EXPECT_NE(nullptr, GetGUIClipTextMaterial());
    EXPECT_EQ(clip, GetGUIClipTexture());
    EXPECT_EQ(16, clip->GetDataWidth());
    EXPECT_EQ(16, clip->GetDataHeight());
    EXPECT_EQ(kTexFormatAlpha8, clip->GetTextureFormat());
    EXPECT_FALSE(clip->HasMipMap());
    EXPECT_EQ(13, clip->GetHideFlags());
    const uint8_t* texels = clip->GetRawImageData();
    struct Case
    {
        int x, y;
        uint8_t value;
    } cases[] = {{0, 0, 0}, {0, 7, 0}, {15, 7, 0}, {7, 15, 0}, {7, 0, 0}, {1, 1, 255}, {14, 14, 255}, {7, 7, 255}};
    for (const Case& c : cases)
        EXPECT_EQ(c.value, texels[c.y * 16 + c.x]) << c.x << ", " << c.y;
}

TEST(GUIBuiltinSkin, OnlySlotZeroIsEverFilled)
{
    EXPECT_EQ(nullptr, GetBuiltinSkin(1));
    EXPECT_EQ(nullptr, GetBuiltinSkin(2));
    EXPECT_EQ(nullptr, GetBuiltinSkin(3));
    EXPECT_EQ(nullptr, GetBuiltinSkin(-1));
}
} // namespace

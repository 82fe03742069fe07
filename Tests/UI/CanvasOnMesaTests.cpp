// Canvases drawn on Mesa through a depth-and-stencil target, on ES 2.0 and
// ES 3.0: a mask with two children shows the children only inside the mask,
// of two overlay canvases the nearer one is drawn last, a world canvas is
// drawn by the camera that sees it, and renderers sharing a material show
// their own textures.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraList.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureGenerators.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/ScreenManager.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Tests/GfxDevice/HeadlessGL.h"
#include "Tests/Support/RegisteredShader.h"
#include "Tests/UI/UITestSupport.h"

namespace UITests
{
namespace
{
const int kSize = 64;

// The vertex colour, with the stencil test and colour mask of the
// material's properties.
std::string StencilShader(int api)
{
    std::string program;
    if (api == 2)
        program =
            "Program \"vp\" { SubProgram \"gles \" { \"!!GLES\n#ifdef VERTEX\nattribute vec4 _glesVertex;\n"
            "attribute vec4 _glesColor;\nuniform highp mat4 glstate_matrix_mvp;\nvarying lowp vec4 v_color;\n"
            "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; v_color = _glesColor; }\n#endif\n"
            "#ifdef FRAGMENT\nvarying lowp vec4 v_color;\nvoid main() { gl_FragColor = v_color; "
            "}\n#endif\n\" } }";
    else
        program =
            "Program \"vp\" { SubProgram \"gles3 \" { \"!!GLES3\n#ifdef VERTEX\n#version 300 es\n"
            "in vec4 _glesVertex;\nin vec4 _glesColor;\nuniform highp mat4 glstate_matrix_mvp;\n"
            "out lowp vec4 v_color;\n"
            "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; v_color = _glesColor; }\n#endif\n"
            "#ifdef FRAGMENT\n#version 300 es\nin lowp vec4 v_color;\nout lowp vec4 _glesFragData;\n"
            "void main() { _glesFragData = v_color; }\n#endif\n\" } }";
    return "Shader \"Tests/UI Mesa Stencil\" { Properties { _Stencil (\"Stencil\", Float) = 0 "
           "_StencilComp (\"Stencil comparison\", Float) = 8 _StencilOp (\"Stencil operation\", Float) = 0 "
           "_ColorMask (\"Colour mask\", Float) = 15 } SubShader { Pass { Cull Off ZWrite Off ZTest Always "
           "Stencil { Ref [_Stencil] Comp [_StencilComp] Pass [_StencilOp] } ColorMask [_ColorMask] " +
           program + " } } }";
}

// The texture at the vertex's coordinates, by a program or by a
// fixed-function stage.
std::string TexturedShader(int api, bool program)
{
    std::string pass = "SetTexture [_MainTex] { combine texture }";
    if (program)
    {
        const std::string head = api == 2 ? "" : "#version 300 es\n";
        const std::string in = api == 2 ? "attribute" : "in";
        const std::string out = api == 2 ? "varying" : "out";
        const std::string vertex = head + in + " vec4 _glesVertex;\n" + in + " vec4 _glesMultiTexCoord0;\n" +
                                   out +
                                   " mediump vec2 uv;\nuniform highp mat4 glstate_matrix_mvp;\n"
                                   "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; "
                                   "uv = _glesMultiTexCoord0.xy; }\n";
        const std::string fragment =
            head + (api == 2 ? "varying" : "in") + " mediump vec2 uv;\nuniform sampler2D _MainTex;\n" +
            (api == 2
                 ? "void main() { gl_FragColor = texture2D(_MainTex, uv); }\n"
                 : "out lowp vec4 _glesFragData;\nvoid main() { _glesFragData = texture(_MainTex, uv); }\n");
        pass = std::string("Program \"vp\" { SubProgram \"") + (api == 2 ? "gles " : "gles3 ") + "\" { \"" +
               (api == 2 ? "!!GLES" : "!!GLES3") + "\n#ifdef VERTEX\n" + vertex +
               "#endif\n#ifdef FRAGMENT\n" + fragment + "#endif\n\" } }";
    }
    return "Shader \"Tests/UI Mesa Textured\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} } "
           "SubShader { Pass { Cull Off ZWrite Off ZTest Always " +
           pass + " } } }";
}

template <uint8_t R, uint8_t G, uint8_t B> void SolidPixel(Texture2D&, uint8_t* pixel, int, int, int, int)
{
    pixel[0] = R, pixel[1] = G, pixel[2] = B, pixel[3] = 255;
}

enum Colour
{
    kBlack,
    kRed,
    kGreen,
    kBlue,
    kOther
};
} // namespace

class CanvasOnMesa : public UITest, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        if (!m_GL.IsReady())
            GTEST_SKIP() << "no OpenGL ES context through EGL";
        UITest::SetUp();
        GetScreenManager().SetScreenSize(kSize, kSize);
        GfxDevice& device = m_GL.Device();
        device.SetViewport(0, 0, kSize, kSize);
        const float clear[4] = {0, 0, 0, 1};
        device.Clear(kGfxClearAll, clear, 1.0f, 0);
    }

    Colour At(int x, int y) const
    {
        // Read-back rows go up from the bottom, as the canvas's y does.
        const uint8_t* p = &m_Screen[(size_t(y) * kSize + size_t(x)) * 4];
        const bool none = p[0] < 50 && p[1] < 50 && p[2] < 50;
        if (none)
            return kBlack;
        if (p[0] > 200 && p[1] < 50 && p[2] < 50)
            return kRed;
        if (p[1] > 200 && p[0] < 50 && p[2] < 50)
            return kGreen;
        if (p[2] > 200 && p[0] < 50 && p[1] < 50)
            return kBlue;
        return kOther;
    }
    // A canvas covering the screen: canvas (0, 0) is the screen's centre.
    Canvas& Overlay(const char* name, float z)
    {
        Canvas& canvas = MakeCanvas(name, kCanvasScreenOverlay);
        canvas.GetGameObject()->GetTransform()->SetPosition(Vector3f(0, 0, z));
        return canvas;
    }
    void DrawFrame()
    {
        CanvasManager::UpdateOverlayRects();
        CanvasManager::DrawOverlayCanvases();
        m_Screen = ReadScreen(m_GL.Device(), kSize, kSize);
    }

    // An orthographic camera 10 in front of the origin, one unit a pixel,
    // clearing to black.
    void MakeWorldCamera()
    {
        Ardyn::GameObject& eye = *CreateGameObject("camera", "Transform", nullptr);
        m_Created.push_back(eye.GetInstanceID());
        eye.GetTransform()->SetPosition(Vector3f(0, 0, -10));
        Camera& camera = *static_cast<Camera*>(AddComponentFromScript(eye, "Camera"));
        camera.SetOrthographic(true);
        camera.SetOrthographicSize(kSize / 2);
        camera.SetClearFlags(Camera::kSolidColor);
        camera.SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
        GetCameraList().SetWindowRect(Rectf(0, 0, kSize, kSize));
    }
    // The cameras' frame, world canvases collected first.
    void DrawWorldFrame()
    {
        CanvasManager::CollectWorldCanvases();
        GfxDevice& device = m_GL.Device();
        device.BeginFrame();
        GetCameraList().RenderOnScreenCameras();
        device.EndFrame();
        m_Screen = ReadScreen(device, kSize, kSize);
    }

    void TearDown() override
    {
        UITest::TearDown();
        for (Texture2D* texture : m_Textures)
            DestroyObjectImmediate(texture);
    }

    Texture2D* Solid(Texture2DGenerator pixels)
    {
        Texture2D* texture = CreateTexture2DWithGenerator(2, 2, kTexFormatRGBA32, pixels, false);
        EXPECT_NE(nullptr, texture);
        if (texture != nullptr)
            m_Textures.push_back(texture);
        return texture;
    }

    // Two renderers of one material whose own texture is blue, one with a
    // red texture on the left, one with a green texture on the right, and
    // one without a texture over the green one's top right corner, drawn
    // after it. Checked for each pass kind in turn.
    void ExpectTheirOwnTextures(Canvas& canvas, const std::function<void()>& draw)
    {
        Texture2D* blue = Solid(SolidPixel<0, 0, 255>);
        Texture2D* red = Solid(SolidPixel<255, 0, 0>);
        Texture2D* green = Solid(SolidPixel<0, 255, 0>);
        ASSERT_TRUE(blue != nullptr && red != nullptr && green != nullptr);
        Ardyn::GameObject& root = *canvas.GetGameObject();
        UIRenderer& left = MakeQuad(root, "left", -24, -8, 16, 16);
        UIRenderer& right = MakeQuad(root, "right", 8, -8, 16, 16);
        UIRenderer& plain = MakeQuad(root, "plain", 20, 4, 8, 8);
        static const FastPropertyName mainTex("_MainTex");
        for (const bool program : {true, false})
        {
            SCOPED_TRACE(program ? "program" : "fixed function");
            RegisteredShader shader(TexturedShader(GetParam(), program).c_str());
            ASSERT_TRUE(shader.Parsed());
            Material* material = Material::CreateMaterial(shader.Get(), 0);
            material->SetTexture(mainTex, blue);
            left.SetMaterial(material, red);
            right.SetMaterial(material, green);
            plain.SetMaterial(material, nullptr);
            const float clear[4] = {0, 0, 0, 1};
            m_GL.Device().Clear(kGfxClearAll, clear, 1.0f, 0);
            draw();
            EXPECT_EQ(kRed, At(16, 32));
            EXPECT_EQ(kGreen, At(44, 30));
            // The renderer without a texture has the material's, also where
            // it covers the green one.
            EXPECT_EQ(kBlue, At(58, 42));
            EXPECT_EQ(kBlue, At(54, 38));
            EXPECT_EQ(kBlack, At(32, 32));
            // The shared material itself never changed.
            EXPECT_EQ(blue, material->GetTexture(mainTex));
            DestroyObjectImmediate(material);
        }
    }

    HeadlessGL m_GL{GetParam(), kSize, kSize};
    std::vector<uint8_t> m_Screen;
    std::vector<Texture2D*> m_Textures;
};

TEST_P(CanvasOnMesa, AMaskShowsItsTwoChildrenOnlyInsideIt)
{
    RegisteredShader shader(StencilShader(GetParam()).c_str());
    ASSERT_TRUE(shader.Parsed());
    Material* maskSource = Material::CreateMaterial(shader.Get(), 0);
    Material* inside = Material::CreateMaterial(shader.Get(), 0);
    // Children draw where the mask raised the stencil to 1.
    inside->SetFloat(FastPropertyName("_Stencil"), 1.0f);
    inside->SetFloat(FastPropertyName("_StencilComp"), 3.0f);

    Canvas& canvas = Overlay("canvas", 0);
    Ardyn::GameObject& root = *canvas.GetGameObject();
    // The mask: the 32 x 32 square in the middle, drawn blue.
    UIRenderer& mask = MakeQuad(root, "mask", -16, -16, 32, 32, ColorRGBA32(0, 0, 255, 255));
    mask.SetMaterial(maskSource, nullptr);
    mask.SetIsMask(true);
    // Children larger than the mask: the left and the right halves of the
    // screen.
    UIRenderer& left = MakeQuad(*mask.GetGameObject(), "left", -32, -32, 32, 64, ColorRGBA32(255, 0, 0, 255));
    UIRenderer& right = MakeQuad(*mask.GetGameObject(), "right", 0, -32, 32, 64, ColorRGBA32(0, 255, 0, 255));
    left.SetMaterial(inside, nullptr);
    right.SetMaterial(inside, nullptr);
    // After the mask closed, a renderer outside it draws anywhere.
    UIRenderer& after = MakeQuad(root, "after", -32, 24, 8, 8, ColorRGBA32(0, 0, 255, 255));
    after.SetMaterial(maskSource, nullptr);

    // The mask's copies: raise the stencil, and lower it again without
    // colour, one above the material's reference.
    Material* maskCopy = PPtr<Material>::FromInstanceID(mask.GetMaskMaterialID()).Resolve();
    Material* unmaskCopy = PPtr<Material>::FromInstanceID(mask.GetUnmaskMaterialID()).Resolve();
    ASSERT_NE(nullptr, maskCopy);
    ASSERT_NE(nullptr, unmaskCopy);
    EXPECT_FLOAT_EQ(3.0f, maskCopy->GetFloat(FastPropertyName("_StencilOp")));
    EXPECT_FLOAT_EQ(0.0f, maskCopy->GetFloat(FastPropertyName("_Stencil")));
    EXPECT_FLOAT_EQ(4.0f, unmaskCopy->GetFloat(FastPropertyName("_StencilOp")));
    EXPECT_FLOAT_EQ(0.0f, unmaskCopy->GetFloat(FastPropertyName("_ColorMask")));
    EXPECT_FLOAT_EQ(1.0f, unmaskCopy->GetFloat(FastPropertyName("_Stencil")));
    EXPECT_EQ(13, unmaskCopy->GetHideFlags());

    DrawFrame();
    const dynamic_array<CanvasEntry>& entries = canvas.GetRegistry().GetEntries();
    ASSERT_EQ(5u, entries.size());
    // Inside the mask: red on the left, green on the right.
    EXPECT_EQ(kRed, At(20, 32));
    EXPECT_EQ(kRed, At(17, 17));
    EXPECT_EQ(kGreen, At(44, 32));
    EXPECT_EQ(kGreen, At(46, 46));
    // Outside it the children leave nothing.
    EXPECT_EQ(kBlack, At(8, 32));
    EXPECT_EQ(kBlack, At(56, 32));
    EXPECT_EQ(kBlack, At(32, 8));
    EXPECT_EQ(kBlack, At(32, 56));
    // The renderer after the mask, top left, outside the mask.
    EXPECT_EQ(kBlue, At(3, 60));

    // The mask closed itself: a second frame draws the same.
    const float clear[4] = {0, 0, 0, 1};
    m_GL.Device().Clear(kGfxClearAll, clear, 1.0f, 0);
    DrawFrame();
    EXPECT_EQ(kRed, At(20, 32));
    EXPECT_EQ(kBlack, At(8, 32));
}

TEST_P(CanvasOnMesa, TheNearerOverlayIsDrawnOverTheDeeperOne)
{
    RegisteredShader shader(StencilShader(GetParam()).c_str());
    ASSERT_TRUE(shader.Parsed());
    Material* material = Material::CreateMaterial(shader.Get(), 0);
    Canvas& near = Overlay("near", 1);
    Canvas& far = Overlay("far", 5);
    MakeQuad(*near.GetGameObject(), "red", -8, -8, 16, 16, ColorRGBA32(255, 0, 0, 255))
        .SetMaterial(material, nullptr);
    MakeQuad(*far.GetGameObject(), "green", -16, -16, 32, 32, ColorRGBA32(0, 255, 0, 255))
        .SetMaterial(material, nullptr);
    DrawFrame();
    EXPECT_EQ(kRed, At(32, 32));
    EXPECT_EQ(kGreen, At(20, 20));
    EXPECT_EQ(kBlack, At(4, 4));
}

// The last camera of a frame may have drawn into a part of the screen only
// (its viewport rectangle); the overlay still covers the whole screen.
TEST_P(CanvasOnMesa, AnOverlayCoversTheScreenWhateverViewportTheLastCameraLeft)
{
    RegisteredShader shader(StencilShader(GetParam()).c_str());
    ASSERT_TRUE(shader.Parsed());
    Material* material = Material::CreateMaterial(shader.Get(), 0);
    Canvas& canvas = Overlay("canvas", 0);
    MakeQuad(*canvas.GetGameObject(), "red", -24, 8, 16, 16, ColorRGBA32(255, 0, 0, 255))
        .SetMaterial(material, nullptr);
    m_GL.Device().SetViewport(32, 0, 32, 16);
    DrawFrame();
    EXPECT_EQ(kRed, At(16, 48));
    EXPECT_EQ(kRed, At(9, 41));
    EXPECT_EQ(kBlack, At(28, 48));
    EXPECT_EQ(kBlack, At(44, 4));
    DestroyObjectImmediate(material);
}

TEST_P(CanvasOnMesa, AWorldCanvasIsDrawnByTheCameraThatSeesIt)
{
    RegisteredShader shader(StencilShader(GetParam()).c_str());
    ASSERT_TRUE(shader.Parsed());
    Material* material = Material::CreateMaterial(shader.Get(), 0);
    MakeWorldCamera();

    // A red square right of the middle on a world canvas at the origin.
    Canvas& canvas = MakeCanvas("world", kCanvasWorldSpace);
    MakeQuad(*canvas.GetGameObject(), "red", 8, -8, 16, 16, ColorRGBA32(255, 0, 0, 255))
        .SetMaterial(material, nullptr);
    DrawWorldFrame();
    EXPECT_EQ(kRed, At(48, 32));
    EXPECT_EQ(kRed, At(41, 25));
    EXPECT_EQ(kBlack, At(16, 32));
    EXPECT_EQ(kBlack, At(48, 50));
}

TEST_P(CanvasOnMesa, OverlayRenderersSharingAMaterialShowTheirOwnTextures)
{
    ExpectTheirOwnTextures(Overlay("canvas", 0), [this] { DrawFrame(); });
}

TEST_P(CanvasOnMesa, WorldRenderersSharingAMaterialShowTheirOwnTextures)
{
    MakeWorldCamera();
    ExpectTheirOwnTextures(MakeCanvas("world", kCanvasWorldSpace), [this] { DrawWorldFrame(); });
}

INSTANTIATE_TEST_SUITE_P(ES, CanvasOnMesa, testing::Values(2, 3),
                         [](const testing::TestParamInfo<int>& info)
                         { return "ES" + std::to_string(info.param) + "0"; });
} // namespace UITests

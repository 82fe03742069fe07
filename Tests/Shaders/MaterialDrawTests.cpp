/*
 * Draws a full-screen quad through real materials on headless GLES 2 and GLES 3 contexts and
 * compares the centre pixel with the expected colour. Shader texts are put together for the API
 * under test, turned into shaders and materials by the asset fixture, and drawn with or without a
 * renderer's property block. The tests follow a colour or texture from the material to the screen,
 * the fallback for a broken shader, overrides that last for one draw, and the rebuilding of
 * programs after the context is replaced.
 */
#include <gtest/gtest.h>


#include <string>
#include <vector>

#include "Platform/GL/HostGfxDevice.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureGenerators.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/RendererPropertyBlock.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/GfxDevice/HeadlessGL.h"
#include "Tests/Shaders/ShaderAssetSupport.h"
#include "Tests/Support/EngineLogCapture.h"

using namespace ShaderAssetTests;

namespace
{
const int kSize = 8;

// One "vp" program text for the API: the position as given, the fragment
// from the expression.
std::string GlslPass(int api, const std::string& uniforms, const std::string& fragment)
{
    // The two texts differ in more than their tags: GLES 3 declares its inputs with "in", needs an
    // output variable of its own and repeats #version within both stage blocks.
    if (api == 2)
        return "Program \"vp\" { SubProgram \"gles \" { \"!!GLES\n#ifdef VERTEX\nattribute vec4 _glesVertex;\n"
               "void main() { gl_Position = _glesVertex; }\n#endif\n#ifdef FRAGMENT\n" +
               uniforms + "void main() { gl_FragColor = " + fragment + "; }\n#endif\n\" } }";
    return "Program \"vp\" { SubProgram \"gles3 \" { \"!!GLES3\n#ifdef VERTEX\n#version 300 es\nin vec4 "
           "_glesVertex;\nvoid main() { gl_Position = _glesVertex; }\n#endif\n#ifdef FRAGMENT\n#version 300 "
           "es\n" +
           uniforms + "out lowp vec4 _glesFragData;\nvoid main() { _glesFragData = " + fragment +
           "; }\n#endif\n\" } }";
}

std::string ColourShaderText(int api)
{
    // Depth test, depth writes and culling are switched off so that neither an earlier draw nor
    // the quad's winding can decide the pixel.
    return "Shader \"Tinted\" { Properties { _Color (\"Colour\", Color) = (1, 1, 1, 1) } "
           "SubShader { Pass { ZTest Always ZWrite Off Cull Off " +
           GlslPass(api, "uniform lowp vec4 _Color;\n", "_Color") + " } } }";
}

class MaterialDraw : public testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        // The context has to be ready before the assets start, because shaders made from then on
        // compile their programs in it.
        ASSERT_TRUE(m_GL.IsReady());
        m_GL.Device().SetViewport(0, 0, kSize, kSize);
        m_Assets.Start(ContentErrorShaderText());
        // The error shader needs a subshader that runs on this device; otherwise the magenta
        // checks for broken shaders would have nothing to draw.
        ASSERT_EQ(1, Shader::GetErrorShaderRuntime()->GetSubShaderCount());
    }
    void TearDown() override { m_Assets.Stop(); }

    // The centre pixel of the full-screen quad drawn with the material's
    // first pass and, when given, a renderer's properties.
    std::vector<int> Draw(Material& material, const RendererPropertyBlock* properties = nullptr)
    {
        const std::vector<uint8_t> pixels = m_Quad.Draw(m_GL.Device(), material, kSize, kSize, properties);
        // An empty result is passed on as an empty pixel, which ExpectPixel reports through its
        // size check.
        if (pixels.empty())
            return {};
        // In the 8 by 8 image the centre is pixel 4 * 8 + 4 = 36, which starts at byte 144.
        const uint8_t* centre = &pixels[size_t((kSize / 2 * kSize + kSize / 2) * 4)];
        return {centre[0], centre[1], centre[2], centre[3]};
    }

    // Declared ahead of the assets and the quad, so the context is destroyed after them and still
    // exists while they are torn down.
    HeadlessGL m_GL{GetParam(), kSize, kSize};
    ShaderAssetFixture m_Assets;
    FullScreenQuad m_Quad;
};

// The colour is a template argument because the generator is handed over as a plain function and
// has no other way to receive it. A single colour also makes filtering and texture coordinates
// irrelevant to the result.
template <uint8_t R, uint8_t G, uint8_t B> void SolidPixel(Texture2D&, uint8_t* pixel, int, int, int, int)
{
    pixel[0] = R, pixel[1] = G, pixel[2] = B, pixel[3] = 255;
}

// The material's texture, read at the centre, by a program of the shader or
// by a fixed-function stage.
std::string TextureShaderText(int api, bool program)
{
    const std::string pass =
        program ? GlslPass(api, "uniform sampler2D _MainTex;\n",
                           api == 2 ? "texture2D(_MainTex, vec2(0.5))" : "texture(_MainTex, vec2(0.5))")
                : "SetTexture [_MainTex] { combine texture }";
    return "Shader \"Textured\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} } "
           "SubShader { Pass { ZTest Always ZWrite Off Cull Off " +
           pass + " } } }";
}

void ExpectPixel(const std::vector<int>& expected, const std::vector<int>& pixel)
{
    // This returns from the helper only, so the test goes on after a bad pixel; it is needed
    // before the loop indexes four channels.
    ASSERT_EQ(4u, pixel.size());
    // One step of tolerance absorbs rounding: 0.5 * 255 is 127.5 and may be stored as 127 or 128.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(expected[i], pixel[i], 1) << "channel " << i;
}
} // namespace

TEST_P(MaterialDraw, AMaterialDrawsItsColourAndABrokenShaderDrawsTheErrorShader)
{
    Shader& tinted = m_Assets.MakeShader(ColourShaderText(GetParam()));
    ASSERT_TRUE(tinted.IsSupported());
    Material& material = m_Assets.MakeMaterial(&tinted);
    ExpectPixel({255, 255, 255, 255}, Draw(material));
    material.SetColor(FastPropertyName("_Color"), ColorRGBAf(0, 0.5f, 1, 1));
    ExpectPixel({0, 128, 255, 255}, Draw(material));
    // The same material has already been drawn twice, so a value left over from an earlier draw
    // would show up here.
    material.SetColor(FastPropertyName("_Color"), ColorRGBAf(1, 0, 0, 1));
    ExpectPixel({255, 0, 0, 255}, Draw(material));

    // Capturing starts before the broken shader is made, since the message is logged while it is
    // being created.
    EngineLogCapture log;
    Shader& broken = m_Assets.MakeShader("Shader \"Broken\" { SubShader { Pass { ZTest Sideways } } }");
    EXPECT_EQ(1, log.ConsoleCount("Unsupported: 'Broken' - Setting to default shader."));
    Material& fallback = m_Assets.MakeMaterial(&broken);
    ExpectPixel({255, 0, 255, 255}, Draw(fallback));
}

TEST_P(MaterialDraw, ARenderersPropertiesOverTheMaterialLastOneDraw)
{
    const FastPropertyName mainTex("_MainTex");
    const FastPropertyName colour("_Color");
    // Hands the new texture to the asset fixture, so the test doesn't delete it itself. On failure
    // it returns null, which the assertion after both calls catches.
    auto texture = [&](Texture2DGenerator pixels)
    {
        Texture2D* made = CreateTexture2DWithGenerator(2, 2, kTexFormatRGBA32, pixels, false);
        EXPECT_NE(nullptr, made);
        if (made != nullptr)
            m_Assets.Adopt(*made);
        return made;
    };
    Texture2D* blue = texture(SolidPixel<0, 0, 255>);
    Texture2D* red = texture(SolidPixel<255, 0, 0>);
    ASSERT_TRUE(blue != nullptr && red != nullptr);
    RendererPropertyBlock redTexture;
    // Blue's dimension is valid for red because both are made by the same call with the same size
    // and format; the ID is what selects the red one.
    redTexture.AddTexture(mainTex.index, blue->GetDimension(), int(red->GetTextureID()));

    // A program's sampler and a fixed-function stage both read the
    // renderer's texture; the next draw without properties has the
    // material's own again.
    for (const bool program : {true, false})
    {
        SCOPED_TRACE(program ? "program" : "fixed function");
        Shader& shader = m_Assets.MakeShader(TextureShaderText(GetParam(), program));
        ASSERT_TRUE(shader.IsSupported());
        Material& material = m_Assets.MakeMaterial(&shader);
        material.SetTexture(mainTex, blue);
        ExpectPixel({0, 0, 255, 255}, Draw(material));
        ExpectPixel({255, 0, 0, 255}, Draw(material, &redTexture));
        ExpectPixel({0, 0, 255, 255}, Draw(material));
        // The override must not be written into the material: it still names its own texture after
        // being drawn with another.
        EXPECT_EQ(blue, material.GetTexture(mainTex));
    }

    // A value: the uniform of the same name takes the renderer's, and the
    // material's is sent again after it; a name the program lacks and a
    // matrix for a vector change nothing.
    Shader& tinted = m_Assets.MakeShader(ColourShaderText(GetParam()));
    Material& material = m_Assets.MakeMaterial(&tinted);
    material.SetColor(colour, ColorRGBAf(1, 1, 1, 1));
    RendererPropertyBlock green;
    const float greenValue[4] = {0, 1, 0, 1};
    green.AddVector(colour.index, greenValue);
    ExpectPixel({0, 255, 0, 255}, Draw(material, &green));
    ExpectPixel({255, 255, 255, 255}, Draw(material));
    // Both entries must be passed over: one name isn't in the program, and the other matches
    // _Color but has the wrong kind of value. White shows that the material's colour got through.
    RendererPropertyBlock unrelated;
    unrelated.AddVector(FastPropertyName("_Absent").index, greenValue);
    Matrix4x4f matrix;
    matrix.SetIdentity();
    unrelated.AddMatrix(colour.index, matrix);
    ExpectPixel({255, 255, 255, 255}, Draw(material, &unrelated));
}

// A new context hands out the old names again: what was made in the old one
// (the fixed-function programs, every shader's programs, the error shader's
// among them) is made again, and nothing of the old context deletes a name
// the new one has given to something else.
TEST_P(MaterialDraw, EveryProgramIsMadeAgainForANewContextAndKeepsItsNewNames)
{
    const FastPropertyName mainTex("_MainTex");
    Texture2D* blue = CreateTexture2DWithGenerator(2, 2, kTexFormatRGBA32, SolidPixel<0, 0, 255>, false);
    ASSERT_NE(nullptr, blue);
    m_Assets.Adopt(*blue);
    Shader& staged = m_Assets.MakeShader(TextureShaderText(GetParam(), false));
    Material& fixedFunction = m_Assets.MakeMaterial(&staged);
    fixedFunction.SetTexture(mainTex, blue);
    // Drawing before the context is replaced makes sure that programs exist in the old one, which
    // is what gives the later checks their meaning.
    ExpectPixel({0, 0, 255, 255}, Draw(fixedFunction));
    Shader& tinted = m_Assets.MakeShader(ColourShaderText(GetParam()));
    Material& program = m_Assets.MakeMaterial(&tinted);
    program.SetColor(FastPropertyName("_Color"), ColorRGBAf(0, 1, 0, 1));
    ExpectPixel({0, 255, 0, 255}, Draw(program));

    // The order matters: the old context goes first, the new one is created and installed as the
    // host, and only then does the device make its resources again, as those calls need a live
    // context.
    m_GL.Context().Destroy();
    ASSERT_TRUE(m_GL.Context().CreateHeadless(GetParam(), kSize, kSize));
    InstallGLHost(m_GL.Context());
    static_cast<GfxDeviceGLES&>(m_GL.Device()).RecreateContextResources();
    // The viewport belongs to the context, so the one from SetUp is gone and has to be set again.
    m_GL.Device().SetViewport(0, 0, kSize, kSize);
    // Made only now, so that it relies on the error shader's programs as rebuilt for the new
    // context.
    Shader& broken = m_Assets.MakeShader("Shader \"Broken\" { SubShader { Pass { ZTest Sideways } } }");
    Material& fallback = m_Assets.MakeMaterial(&broken);
    // The second frame repeats the draws to catch a program that was deleted or overwritten while
    // the others were made or drawn in the first.
    for (int frame = 0; frame < 2; ++frame)
    {
        ExpectPixel({0, 255, 0, 255}, Draw(program));
        ExpectPixel({0, 0, 255, 255}, Draw(fixedFunction));
        ExpectPixel({255, 0, 255, 255}, Draw(fallback));
    }
}

// The parameter is the API number that chooses both the context and the GLSL form of the shader
// texts; the lambda turns it into a readable suffix for the test names.
INSTANTIATE_TEST_SUITE_P(Devices, MaterialDraw, testing::Values(2, 3),
                         [](const testing::TestParamInfo<int>& info) {
                             return info.param == 2 ? "GLES20" : "GLES30";
                         });

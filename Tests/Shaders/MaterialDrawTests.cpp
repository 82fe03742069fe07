#include <gtest/gtest.h>


#include <string>
#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Shaders/Material.h"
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
    return "Shader \"Tinted\" { Properties { _Color (\"Colour\", Color) = (1, 1, 1, 1) } "
           "SubShader { Pass { ZTest Always ZWrite Off Cull Off " +
           GlslPass(api, "uniform lowp vec4 _Color;\n", "_Color") + " } } }";
}

class MaterialDraw : public testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_GL.IsReady());
        m_GL.Device().SetViewport(0, 0, kSize, kSize);
        m_Assets.Start(ContentErrorShaderText());
        ASSERT_EQ(1, Shader::GetErrorShaderRuntime()->GetSubShaderCount());
    }
    void TearDown() override { m_Assets.Stop(); }

    // The centre pixel of the full-screen quad.
    std::vector<int> Draw(Material& material)
    {
        const std::vector<uint8_t> pixels = m_Quad.Draw(m_GL.Device(), material, kSize, kSize);
        if (pixels.empty())
            return {};
        const uint8_t* centre = &pixels[size_t((kSize / 2 * kSize + kSize / 2) * 4)];
        return {centre[0], centre[1], centre[2], centre[3]};
    }

    HeadlessGL m_GL{GetParam(), kSize, kSize};
    ShaderAssetFixture m_Assets;
    FullScreenQuad m_Quad;
};

void ExpectPixel(const std::vector<int>& expected, const std::vector<int>& pixel)
{
    ASSERT_EQ(4u, pixel.size());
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
    material.SetColor(FastPropertyName("_Color"), ColorRGBAf(1, 0, 0, 1));
    ExpectPixel({255, 0, 0, 255}, Draw(material));

    EngineLogCapture log;
    Shader& broken = m_Assets.MakeShader("Shader \"Broken\" { SubShader { Pass { ZTest Sideways } } }");
    EXPECT_EQ(1, log.ConsoleCount("Unsupported: 'Broken' - Setting to default shader."));
    Material& fallback = m_Assets.MakeMaterial(&broken);
    ExpectPixel({255, 0, 255, 255}, Draw(fallback));
}

INSTANTIATE_TEST_SUITE_P(Devices, MaterialDraw, testing::Values(2, 3),
                         [](const testing::TestParamInfo<int>& info) {
                             return info.param == 2 ? "GLES20" : "GLES30";
                         });

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <string>
#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Mesh.h"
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

// The data folder's error shader, as the content holds it.
std::string ErrorShaderText()
{
    std::ifstream in(std::string(ARDYN_CONTENT_FOLDER) + "/Shaders/Internal-ErrorShader.shader", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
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
        m_Assets.Start(ErrorShaderText());
        ASSERT_EQ(1, Shader::GetErrorShaderRuntime()->GetSubShaderCount());
    }
    void TearDown() override
    {
        if (m_Mesh != nullptr)
            DestroyObjectImmediate(m_Mesh);
        m_Assets.Stop();
    }

    // The full-screen quad of a mesh, from its shared buffer, with the
    // material's first pass; the centre pixel.
    std::vector<int> Draw(Material& material)
    {
        if (m_Mesh == nullptr)
        {
            Object* object = Object::CreateObjectByClassID(ClassID::Mesh, 0, kMemBaseObject, kCreateObjectDefault);
            object->Reset();
            m_Mesh = static_cast<Mesh*>(object);
            const Vector3f positions[4] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
            // Both windings: the error shader culls back faces, and which
            // faces are back depends on the target's flip.
            const uint32_t indices[12] = {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2};
            m_Mesh->SetVertices(positions, 4);
            EXPECT_TRUE(m_Mesh->SetIndices(indices, 12, 0, kPrimitiveTriangles));
        }
        GfxDevice& device = m_GL.Device();
        const float black[4] = {0, 0, 0, 1};
        device.Clear(kGfxClearAll, black, 1.0f, 0);
        // The error shader goes through the model-view-projection matrix.
        Matrix4x4f identity;
        identity.SetIdentity();
        device.SetProjectionMatrix(identity);
        device.SetViewMatrix(identity);
        device.SetWorldMatrix(identity);
        Shader* shader = material.GetShader();
        const ChannelBindings* channels = material.SetPass(0, shader->GetActiveSubShaderIndex());
        EXPECT_NE(nullptr, channels);
        if (channels == nullptr)
            return {};
        VBO* vbo = m_Mesh->GetSharedVBO(channels->GetSourceMap());
        EXPECT_NE(nullptr, vbo);
        if (vbo == nullptr)
            return {};
        const SubMesh& sub = m_Mesh->GetSubMesh(0);
        vbo->DrawVBO(*channels, sub.firstByte, sub.indexCount, sub.topology, sub.firstVertex, sub.vertexCount);
        const std::vector<uint8_t> pixels = ReadScreen(device, kSize, kSize);
        const uint8_t* centre = &pixels[size_t((kSize / 2 * kSize + kSize / 2) * 4)];
        return {centre[0], centre[1], centre[2], centre[3]};
    }

    HeadlessGL m_GL{GetParam(), kSize, kSize};
    ShaderAssetFixture m_Assets;
    Mesh* m_Mesh = nullptr;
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

/*
 * Draws a two-texture shader on a full-screen quad and reads back one pixel from each half, to
 * show which textures a procedural material really uses. The source material is drawn first with
 * its placeholder textures. A renderer's clone of it then gets an input value, rebuilds its
 * textures through the installed queue and a worker, and is drawn with the generated results. A
 * final draw of the source shows that the clone did not disturb it. The test runs once for each
 * GLES renderer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Thread.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/GfxDevice/HeadlessGL.h"
#include "Tests/Shaders/ProceduralSupport.h"
#include "Tests/Shaders/ShaderAssetSupport.h"

using namespace ProceduralTests;
using namespace ShaderAssetTests;

namespace
{
// Small, but wide enough for each half to have a sample column away from the seam at x = 4.
const int kSize = 8;

// The left half of the screen shows _MainTex, the right half _Height.
std::string TwoTextureShader(int api)
{
    // The two renderers need different GLSL dialects. For 2 the shader uses attribute, varying,
    // texture2D and gl_FragColor; otherwise it uses the ES 3.00 forms, whose version line has to
    // come first in the source.
    const std::string head = api == 2 ? "" : "#version 300 es\n";
    const std::string in = api == 2 ? "attribute" : "in";
    const std::string out = api == 2 ? "varying" : "out";
    const std::string varyingIn = api == 2 ? "varying" : "in";
    const std::string sample = api == 2 ? "texture2D" : "texture";
    const std::string pick = "pos.x < 0.0 ? " + sample + "(_MainTex, vec2(0.5)) : " + sample + "(_Height, vec2(0.5))";
    const std::string vertex =
        head + in + " vec4 _glesVertex;\n" + out + " highp vec2 pos;\nvoid main() { gl_Position = _glesVertex; pos = _glesVertex.xy; }\n";
    const std::string fragment = head + varyingIn + " highp vec2 pos;\nuniform sampler2D _MainTex;\nuniform sampler2D _Height;\n" +
                                 (api == 2 ? "void main() { gl_FragColor = " + pick + "; }\n"
                                           : "out lowp vec4 _glesFragData;\nvoid main() { _glesFragData = " + pick + "; }\n");
    // Both stages share one program text and are separated by the VERTEX and FRAGMENT guards. The
    // trailing space in the "gles " label is part of what the parser matches, so it must stay.
    return std::string("Shader \"Procedural Quad\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} "
                       "_Height (\"Height\", 2D) = \"white\" {} } SubShader { Pass { ZTest Always ZWrite Off Cull Off "
                       "Program \"vp\" { SubProgram \"") +
           (api == 2 ? "gles " : "gles3 ") + "\" { \"" + (api == 2 ? "!!GLES" : "!!GLES3") + "\n#ifdef VERTEX\n" +
           vertex + "#endif\n#ifdef FRAGMENT\n" + fragment + "#endif\n\" } } } } }";
}

class ProceduralDraw : public testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_GL.IsReady());
        Thread::SetMainThreadID();
        m_GL.Device().SetViewport(0, 0, kSize, kSize);
        m_Assets.Start(ContentErrorShaderText());
    }
    void TearDown() override { m_Assets.Stop(); }

    // The pixels at the middle of the left and the right half of the
    // full-screen quad.
    std::vector<std::vector<int>> Draw(Material& material)
    {
        const std::vector<uint8_t> pixels = m_Quad.Draw(m_GL.Device(), material, kSize, kSize);
        // An empty result makes the size assertions in the test fail, instead of indexing into
        // missing pixels.
        if (pixels.empty())
            return {};
        std::vector<std::vector<int>> result;
        for (int x : {kSize / 4, kSize * 3 / 4})
        {
            // Four bytes per pixel in rows of kSize, sampled at row 4. For x = 2 the offset is (4
            // * 8 + 2) * 4 = 136, and for x = 6 it is 152.
            const uint8_t* p = &pixels[size_t((kSize / 2 * kSize + x) * 4)];
            result.push_back({p[0], p[1], p[2], p[3]});
        }
        return result;
    }

    // Declared first, so the GL context is destroyed after the other members.
    HeadlessGL m_GL{GetParam(), kSize, kSize};
    ShaderAssetFixture m_Assets;
    InstalledQueue m_Installed;
    FullScreenQuad m_Quad;
};
} // namespace

TEST_P(ProceduralDraw, AnInstancesGeneratedOutputsReplaceTheSourceTexturesOnTheQuad)
{
    Shader& shader = m_Assets.MakeShader(TwoTextureShader(GetParam()));
    ASSERT_TRUE(shader.IsSupported());
    ProceduralScene scene;
    ProceduralMaterial* source = scene.MakeMaterial("Bricks");
    source->SetShader(&shader);
    // The shader's property names are tied to the outputs here, with output 0 on the left half and
    // output 1 on the right.
    source->SetTexture(FastPropertyName("_MainTex"), source->GetTextures()[0]);
    source->SetTexture(FastPropertyName("_Height"), source->GetTextures()[1]);
    // The source's textures still show their placeholder: bytes ff 00 00 ff
    // of an ARGB pixel, opaque blue.
    const std::vector<std::vector<int>> placeholders = Draw(*source);
    ASSERT_EQ(2u, placeholders.size());
    EXPECT_EQ((std::vector<int>{0, 0, 255, 255}), placeholders[0]);
    EXPECT_EQ((std::vector<int>{0, 0, 255, 255}), placeholders[1]);

    // A renderer's own copy makes textures of its own on its first rebuild;
    // the worker links and generates them and the queue's steps upload them.
    ProceduralMaterial* renderer = MakeProceduralMaterial();
    ProceduralMaterial* clone = static_cast<ProceduralMaterial*>(Material::GetInstantiated(source, renderer));
    SubstanceValueChange colour;
    colour.scalar[0] = 0.2f;
    colour.scalar[1] = 0.4f;
    colour.scalar[2] = 0.6f;
    colour.scalar[3] = 1.0f;
    clone->SetInputValue("colour", colour);
    clone->RebuildTextures();
    {
        // The worker runs just inside this block, and the wait returns to the test thread before
        // any texture state is checked.
        TestWorker worker(m_Installed.queue);
        m_Installed.queue.WaitForLevelWork(nullptr);
    }
    ASSERT_EQ(2u, clone->GetTextures().size());
    for (ProceduralTexture* texture : clone->GetTextures())
    {
        ASSERT_NE(nullptr, texture);
        EXPECT_EQ(int(kProceduralTextureGenerated), texture->GetState());
    }
    const std::vector<std::vector<int>> drawn = Draw(*clone);
    ASSERT_EQ(2u, drawn.size());
    // Each channel is the input times 255: 0.2 gives 51, 0.4 gives 102 and 0.6 gives 153.
    EXPECT_EQ((std::vector<int>{51, 102, 153, 255}), drawn[0]) << "diffuse: the colour input";
    EXPECT_EQ((std::vector<int>{64, 128, 0, 255}), drawn[1]) << "height: a, b, 0, 1";
    EXPECT_EQ((std::vector<int>{0, 0, 255, 255}), Draw(*source)[0]) << "the source keeps its own";

    // The IDs are copied while the clone still exists, because its texture list cannot be read
    // once it is destroyed. The textures are then found again by ID.
    std::vector<int> own;
    for (ProceduralTexture* texture : clone->GetTextures())
        own.push_back(texture->GetInstanceID());
    DestroyObjectImmediate(clone);
    DestroyObjectImmediate(renderer);
    for (int instanceID : own)
        DestroyObjectImmediate(FindObjectForInstanceID(instanceID));
}

// The parameter is turned into a readable suffix, so a failure names the renderer it came from.
INSTANTIATE_TEST_SUITE_P(Devices, ProceduralDraw, testing::Values(2, 3),
                         [](const testing::TestParamInfo<int>& info) {
                             return info.param == 2 ? "GLES20" : "GLES30";
                         });

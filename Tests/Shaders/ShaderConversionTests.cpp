/*
 * Turns shader text into a parse tree and a runtime form and checks both the result and the
 * messages collected on the way. The first tests run on a recording device that accepts
 * fixed-function passes, and so need no graphics context. The others run once for each of two GL
 * renderers, compile real programs, and in one test draw a quad and compare its centre pixel. The
 * shader runtime is started before each test body and ended after it, so the forms built inside a
 * body are freed while it is still up.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/GfxDevice/VertexLayout.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ParserRecords.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/Quorvane.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ShaderConversion.h"
#include "Runtime/Shaders/ShaderParseErrors.h"
#include "Tests/GfxDevice/HeadlessGL.h"
#include "Tests/Support/EngineLogCapture.h"
#include "Tests/Support/RecordingGfxDevice.h"

using Quorvane::ParserShader;
using Quorvane::PropertySheet;
using Quorvane::RuntimeShader;

namespace
{
const int kSize = 8;

// The parse tree and runtime form of one text, both freed at the end.
struct Built
{
    Built(const std::string& text, int renderer,
          const Quorvane::ShaderLookup& lookup = Quorvane::ShaderLookup())
    {
        // Fills in tree and errors as well as returning the form. A null result means that no
        // usable shader came out, and errors then tells why.
        shader = BuildRuntimeShader(text.data(), text.size(), lookup, tree, errors, renderer);
    }
    ~Built()
    {
        // Either pointer may be null after a failed build, so each is freed on its own.
        if (shader != nullptr)
            ARDYN_DELETE(shader, kMemShader);
        if (tree != nullptr)
            DestroyParserShader(tree);
    }
    bool HasMessage(const std::string& text) const
    {
        // Matches any part of a message, so tests can leave out the text around it.
        for (const ShaderParseError& error : errors.GetErrors())
            if (error.message.find(text) != std::string::npos)
                return true;
        return false;
    }

    ShaderParseErrors errors;
    ParserShader* tree = nullptr;
    RuntimeShader* shader = nullptr;
};

// A program drawing the colour property, in the language of the renderer.
std::string ColourProgram(int api)
{
    // The two dialects differ in how they declare inputs and outputs: GLES 2 has attribute and
    // gl_FragColor, GLES 3 has in and a declared out. Both stages share one text, split by the
    // VERTEX and FRAGMENT macros.
    if (api == 2)
        return "!!GLES\n#ifdef VERTEX\nattribute vec4 _glesVertex;\nvoid main() { gl_Position = _glesVertex; "
               "}\n"
               "#endif\n#ifdef FRAGMENT\nuniform lowp vec4 _Color;\nvoid main() { gl_FragColor = _Color; }\n"
               "#endif\n";
    return "!!GLES3\n#ifdef VERTEX\n#version 300 es\nin vec4 _glesVertex;\n"
           "void main() { gl_Position = _glesVertex; }\n"
           "#endif\n#ifdef FRAGMENT\n#version 300 es\nuniform lowp vec4 _Color;\nout lowp vec4 "
           "_glesFragData;\n"
           "void main() { _glesFragData = _Color; }\n#endif\n";
}

std::string ProgramPass(int api, const std::string& keywords = "", const std::string& text = "")
{
    const std::string label = api == 2 ? "gles " : "gles3 ";
    // For api 2 and no further arguments this gives a vp program with one sub-program labelled
    // "gles " that holds ColourProgram(2). Keywords, if given, go before the program text.
    return "Program \"vp\" { SubProgram \"" + label + "\" { " + keywords + " \"" +
           (text.empty() ? ColourProgram(api) : text) + "\" } }";
}

// Takes every fixed-function pass.
class AcceptingDevice : public RecordingGfxDevice
{
public:
    CombinerSetup* CreateCombinerSetup(int stageCount, const TextureStageCombiners* stages) override
    {
        // A shared non-null handle that owns nothing, which is why deleting it only clears the
        // pointer.
        return reinterpret_cast<CombinerSetup*>(&m_Setup);
    }
    void DeleteCombinerSetup(CombinerSetup*& setup) override { setup = nullptr; }

private:
    int m_Setup = 0;
};

class ShaderConversionTest : public testing::Test
{
protected:
    void SetUp() override { InitQuorvane(); }
    void TearDown() override { CleanupQuorvane(); }

    AcceptingDevice m_Device;
};

// Draws a full-screen quad with the bindings and reads the centre pixel.
std::vector<int> DrawQuad(GfxDevice& device, const ChannelBindings& channels)
{
    // These corners already span the whole clip space, because ColourProgram passes positions
    // through unchanged.
    const float quad[4][3] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    DynamicVBO& vbo = device.GetDynamicVBO();
    void* vertexOut = nullptr;
    void* indexOut = nullptr;
    // Asks for positions only, with room for 4 vertices and 6 indices; the copies below must fill
    // exactly that.
    EXPECT_TRUE(vbo.GetChunk(1 << kShaderChannelVertex, 4, 6, kDrawIndexedTriangles, &vertexOut, &indexOut));
    if (vertexOut == nullptr)
        return {};
    std::memcpy(vertexOut, quad, sizeof(quad));
    std::memcpy(indexOut, indices, sizeof(indices));
    // Writing ends here with the counts in use, before the chunk is drawn.
    vbo.ReleaseChunk(4, 6);
    vbo.DrawChunk(channels);
    EXPECT_EQ(GLenum(GL_NO_ERROR), gGL.GetError());
    std::vector<uint8_t> pixels(kSize * kSize * 4);
    EXPECT_TRUE(device.ReadPixelsRGBA(0, 0, kSize, kSize, pixels.data()));
    // With kSize 8 this is row 4, column 4: pixel 36, starting at byte 144.
    const uint8_t* centre = &pixels[(kSize / 2 * kSize + kSize / 2) * 4];
    return {centre[0], centre[1], centre[2], centre[3]};
}
} // namespace

TEST_F(ShaderConversionTest, AByteOrderMarkIsSkipped)
{
    const std::string text = "Shader \"S\" { Properties { _Cutoff (\"Cut\", Range(0, 1)) = 0.25 "
                             "_Tint (\"Tint\", Color) = (1, 0.5, 0, 1) } SubShader { Pass { } } }";
    Built plain(text, 8);
    // The three bytes are the UTF-8 byte order mark. They stand in a literal of their own and are
    // joined at run time.
    Built marked("\xEF\xBB\xBF" + text, 8);
    ASSERT_NE(nullptr, plain.shader);
    ASSERT_NE(nullptr, marked.shader);
    EXPECT_EQ(plain.shader->GetSubShaderCount(), marked.shader->GetSubShaderCount());
    EXPECT_EQ(plain.errors.GetErrors().size(), marked.errors.GetErrors().size());
    const PropertySheet& sheet = marked.shader->GetDefaultSheet();
    // A range keeps only its default.
    ASSERT_NE(nullptr, sheet.FindFloat(FastPropertyName("_Cutoff")));
    EXPECT_EQ(0.25f, *sheet.FindFloat(FastPropertyName("_Cutoff")));
    // The bounds 0 and 1 are not stored as a vector beside the default.
    EXPECT_EQ(nullptr, sheet.FindVector(FastPropertyName("_Cutoff")));
    EXPECT_EQ(Vector4f(1, 0.5f, 0, 1), *sheet.FindVector(FastPropertyName("_Tint")));
}

TEST_F(ShaderConversionTest, UsedPassesSplitAtTheLastSlash)
{
    // The lookup below hands out this object's form, so it is declared first and outlives the
    // shaders built from it.
    Built used("Shader \"A/B\" { SubShader { Pass { Name \"Base\" } Pass { Name \"Other\" } } }", 8);
    ASSERT_NE(nullptr, used.shader);
    std::vector<std::string> asked;
    Quorvane::ShaderLookup lookup = [&](const std::string& name) -> RuntimeShader*
    {
        asked.push_back(name);
        return name == "A/B" ? used.shader : nullptr;
    };

    Built twoSlashes("Shader \"S\" { SubShader { UsePass \"A/B/BASE\" } }", 8, lookup);
    ASSERT_NE(nullptr, twoSlashes.shader);
    ASSERT_EQ(1, twoSlashes.shader->GetSubShaderCount());
    ASSERT_EQ(1, twoSlashes.shader->GetSubShader(0).GetPassCount());
    // The same pointer: a used pass is shared, not converted again. The reference says BASE and
    // the pass is named Base, so case does not matter here.
    EXPECT_EQ(used.shader->GetSubShader(0).GetPass(0), twoSlashes.shader->GetSubShader(0).GetPass(0));
    // Split at the last slash, the name gives A/B and BASE; split at the first, it would have
    // asked for A.
    EXPECT_EQ("A/B", asked.front());

    EngineLogCapture log;
    // The second subshader keeps the shader alive when the first is dropped, so the message can be
    // checked next to a usable result.
    Built noSlash("Shader \"S\" { SubShader { UsePass \"NoSlash\" } SubShader { Pass { } } }", 8, lookup);
    EXPECT_TRUE(noSlash.HasMessage("UsePass: unable to separate shader/passname part in 'NoSlash'"));
    // An error in the list after conversion is the caller's to report; the
    // subshader was dropped.
    ASSERT_NE(nullptr, noSlash.shader);
    EXPECT_EQ(1, noSlash.shader->GetSubShaderCount());

    // The shader is found but has no such pass. Its only subshader falls away, and with it the
    // whole form.
    Built missingPass("Shader \"S\" { SubShader { UsePass \"A/B/NONE\" } }", 8, lookup);
    EXPECT_EQ(nullptr, missingPass.shader);
    EXPECT_TRUE(missingPass.HasMessage("No subshaders can run on this graphics card"));
}

TEST_F(ShaderConversionTest, AFallbackToItselfIsRefused)
{
    Built self("Shader \"Same\" { SubShader { Pass { } } Fallback \"Same\" }", 8);
    ASSERT_NE(nullptr, self.shader);
    EXPECT_TRUE(self.HasMessage("can't fallback to the same shader name 'Same'"));
    // The refused name is cleared as well as reported, so nobody later follows it back to this
    // shader.
    EXPECT_TRUE(self.shader->GetFallbackName().empty());
    Built other("Shader \"Same\" { SubShader { Pass { } } Fallback \"Other\" }", 8);
    EXPECT_EQ("Other", other.shader->GetFallbackName());
}

TEST_F(ShaderConversionTest, TexturesStagesAndTheirPropertiesAreAccountedOnce)
{
    Built built("Shader \"S\" { SubShader { Pass { Color [_Tint] "
                "SetTexture [_MainTex] { constantColor (1, [_Fade], 0, 1) combine texture * constant } "
                "SetTexture [_MainTex] { combine previous * texture Matrix [_TexM] } "
                "SetTexture [_Detail] { constantColor [_Tint] combine texture * previous } } } }",
                8);
    ASSERT_NE(nullptr, built.shader);
    Quorvane::Pass* pass = built.shader->GetSubShader(0).GetPass(0);
    const GpuProgramParameters::PropertyUsage& usage = pass->GetPropertyUsage();
    // _Tint 16, _MainTex 80, _Fade 4, _TexM 64, _Detail 80.
    EXPECT_EQ(16 + 80 + 4 + 64 + 80, usage.byteCount);
    // _Tint and _MainTex are each used twice but counted once, giving 244 bytes; counting every
    // use would give 340.
    EXPECT_EQ(5u, usage.ids.size());
    ASSERT_EQ(3u, pass->GetTextureStages().size());
    const TextureStageCombiners& first = pass->GetTextureStages()[0];
    EXPECT_EQ(FastPropertyName::IDOf("_MainTex"), first.textureProperty);
    // -1 stands for no property. This colour was written by components, so each one holds either a
    // value or a property name of its own.
    EXPECT_EQ(-1, first.colorProperty);
    EXPECT_EQ(1.0f, first.color[0].val);
    EXPECT_EQ(FastPropertyName::IDOf("_Fade"), first.color[1].name);
    EXPECT_EQ(0.0f, first.color[1].val);
    EXPECT_EQ(-1, first.matrixProperty);
    EXPECT_EQ(FastPropertyName::IDOf("_TexM"), pass->GetTextureStages()[1].matrixProperty);
    const TextureStageCombiners& third = pass->GetTextureStages()[2];
    // Here the whole colour is one property, so the colour holds the name and its components hold
    // none.
    EXPECT_EQ(FastPropertyName::IDOf("_Tint"), third.colorProperty);
    EXPECT_EQ(-1, third.color[0].name);
}

class ShaderConversionOnMesa : public testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_GL.IsReady());
        InitQuorvane();
    }
    void TearDown() override { CleanupQuorvane(); }

    // Created with the test object, so the context is there before SetUp checks it and lasts until
    // after TearDown. The parameter is the GL version to ask for, 2 or 3.
    HeadlessGL m_GL{GetParam(), kSize, kSize};
};

TEST_P(ShaderConversionOnMesa, OnlyRunnableSubProgramsOfAKeywordSetAreKept)
{
    const int api = GetParam();
    const int renderer = m_GL.Device().GetRenderer();
    // The first program does not compile, and the driver says so.
    ExpectedGLErrors expected;
    const std::string broken = api == 2 ? "!!GLES\nthis is not GLSL" : "!!GLES3\nthis is not GLSL";
    const std::string label = api == 2 ? "gles " : "gles3 ";
    // Three candidates: one that does not compile, one that runs, and one whose keyword needs
    // native shadow maps, which the caps below deny. Only the middle one should be left.
    const std::string text = "Shader \"S\" { SubShader { Pass { Program \"vp\" { SubProgram \"" + label +
                             "\" { \"" + broken + "\" } SubProgram \"" + label + "\" { \"" +
                             ColourProgram(api) + "\" } SubProgram \"" + label +
                             "\" { Keywords { \"SHADOWS_NATIVE\" } \"" + ColourProgram(api) + "\" } } } } }";
    GetGpuCaps().hasNativeShadowMap = false;
    Built built(text, renderer);
    ASSERT_NE(nullptr, built.shader);
    // Index 1 holds the vp program; a later test finds fp at 2.
    Quorvane::Program* program = built.shader->GetSubShader(0).GetPass(0)->GetState().GetProgram(1);
    ASSERT_NE(nullptr, program);
    ASSERT_EQ(1, program->GetSubProgramCount());
    EXPECT_TRUE(program->GetSubProgramAt(0)->IsSupported());
    EXPECT_TRUE(program->IsUsable());
}

// A sub-program that names more textures than the device has units cannot
// run.
TEST_P(ShaderConversionOnMesa, ASubProgramWithMoreTexturesThanUnitsIsUnsupported)
{
    const int api = GetParam();
    const std::string label = api == 2 ? "gles " : "gles3 ";
    // The caps are shared by everything that runs after this, so the real limit is kept and put
    // back after the loop.
    const int savedUnits = GetGpuCaps().maxTexUnits;
    struct Case
    {
        int units;
        bool supported;
    };
    // Both textures fit in two units; with one unit the second has nowhere to go.
    for (const Case& c : {Case{2, true}, Case{1, false}})
    {
        // Set before the build, because the build is what decides whether the sub-program can run.
        GetGpuCaps().maxTexUnits = c.units;
        const std::string text = "Shader \"S\" { SubShader { Pass { Program \"vp\" { SubProgram \"" + label +
                                 "\" { SetTexture 0 [_MainTex] 2D 0 SetTexture 1 [_Detail] 2D 1 \"" +
                                 ColourProgram(api) + "\" } } } } }";
        Built built(text, m_GL.Device().GetRenderer());
        // The pass of a program that cannot run is removed, and with it the
        // only subshader.
        EXPECT_EQ(c.supported, built.shader != nullptr) << c.units;
        // Expected for the one-unit case, where there is no program to look at.
        if (built.shader == nullptr)
            continue;
        Quorvane::Program* program = built.shader->GetSubShader(0).GetPass(0)->GetState().GetProgram(1);
        ASSERT_NE(nullptr, program);
        ASSERT_EQ(1, program->GetSubProgramCount());
        EXPECT_TRUE(program->GetSubProgramAt(0)->IsSupported()) << c.units;
    }
    GetGpuCaps().maxTexUnits = savedUnits;
}

// A pass with a fragment program and fixed-function vertex processing feeds
// the program's textures the first UV set, as its stages would be fed.
TEST_P(ShaderConversionOnMesa, AFragmentProgramsTexturesBindTheirCoordinates)
{
    const int api = GetParam();
    const std::string label = api == 2 ? "gles " : "gles3 ";
    for (bool textured : {false, true})
    {
        // Both rounds use the same program text and differ only in the SetTexture line, so a
        // change in the channels can come only from that.
        const std::string text = "Shader \"S\" { SubShader { Pass { Program \"fp\" { SubProgram \"" + label +
                                 "\" { " + (textured ? "SetTexture 0 [_MainTex] 2D 0 " : "") + "\"" +
                                 ColourProgram(api) + "\" } } } } }";
        Built built(text, m_GL.Device().GetRenderer());
        ASSERT_NE(nullptr, built.shader) << textured;
        Quorvane::Pass* pass = built.shader->GetSubShader(0).GetPass(0);
        // No vertex program, so the vertices are handled by the fixed-function path.
        ASSERT_EQ(nullptr, pass->GetState().GetProgram(1));
        ASSERT_NE(nullptr, pass->GetState().GetProgram(2));
        Quorvane::PropertySheet sheet;
        const uint32_t channels = pass->ComputeChannelBindings(sheet);
        // One bit per channel: the first UV set must be asked for when the texture is there and
        // left out when it is not.
        EXPECT_EQ(textured, (channels & (1u << kShaderChannelTexCoord0)) != 0) << textured;
    }
}

TEST_P(ShaderConversionOnMesa, AnAppliedPassDrawsWithTheMaterialsValues)
{
    const int api = GetParam();
    GfxDevice& device = m_GL.Device();
    device.SetViewport(0, 0, kSize, kSize);
    // Depth test, depth writes and culling are out of the way, so the quad always reaches the
    // screen and only the colour decides the pixel.
    const std::string text = "Shader \"S\" { Properties { _Color (\"Colour\", Color) = (1, 0, 0, 1) } "
                             "SubShader { Pass { ZTest Always ZWrite Off Cull Off " +
                             ProgramPass(api) + " } } }";
    Built built(text, device.GetRenderer());
    ASSERT_NE(nullptr, built.shader) << (built.errors.GetErrors().empty()
                                             ? std::string()
                                             : built.errors.GetErrors().begin()->message);
    // The choice of subshader has to be made before asking which one serves a render path; -1
    // means none does.
    built.shader->SelectSubShaders();
    ASSERT_NE(-1, built.shader->GetSubShaderForPath(Quorvane::kRenderPathForward));

    struct Case
    {
        Vector4f colour;
        std::vector<int> pixel;
    };
    // 0.5 becomes 127.5 of 255, which may round either way, so the comparison below allows a
    // difference of 1.
    const Case cases[] = {
        {Vector4f(1, 0, 0, 1), {255, 0, 0, 255}},
        {Vector4f(0, 0.5f, 1, 1), {0, 128, 255, 255}},
    };
    for (const Case& c : cases)
    {
        // Each round gets a new sheet with the default red and then overwrites it, so the second
        // case proves that the material's value reaches the program.
        PropertySheet* material = built.shader->CreateDefaultSheet();
        material->SetVector(FastPropertyName("_Color"), c.colour);
        const float black[4] = {0, 0, 0, 1};
        // Clears away the last round's quad, so a draw that does nothing shows as black.
        device.Clear(kGfxClearAll, black, 1.0f, 0);
        Quorvane::Pass* pass = built.shader->GetSubShader(0).GetPass(0);
        ASSERT_TRUE(pass->IsSupported(*material));
        // Puts the pass and the sheet's values on the device and returns the bindings that the
        // draw needs, so it has to come right before DrawQuad.
        const ChannelBindings* channels = pass->ApplyPass(0, *material);
        ASSERT_NE(nullptr, channels);
        const std::vector<int> pixel = DrawQuad(device, *channels);
        ASSERT_EQ(4u, pixel.size());
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(c.pixel[size_t(i)], pixel[size_t(i)], 1) << "channel " << i;
        material->Release();
    }
}

// Every TEST_P above runs twice, and the value picks both the context and the shader dialect.
// ColourProgram takes anything but 2 as GLES 3, so another value would need a dialect of its own
// there.
INSTANTIATE_TEST_SUITE_P(BothRenderers, ShaderConversionOnMesa, testing::Values(2, 3));
